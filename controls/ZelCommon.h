#pragma once
// The start-up flag that decides how the controls look.

#include <QString>

namespace zel {

// True for every themed style; false for the classic "Windows" style,
// whose raised buttons the controls keep.
bool IsThemedStyle(const QString& styleName);

// Takes the application's style once, after QApplication exists and
// before the first control is created; later calls change nothing.
void InitThemesActive();

// Whether themes are in use; false until InitThemesActive ran.
bool ThemesActive();

}  // namespace zel
