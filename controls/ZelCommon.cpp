/*
 * Keeps one process-wide flag, worked out once from the application style's name, which controls
 * read while they are being built.
 */
#include "controls/ZelCommon.h"

#include <QApplication>
#include <QStyle>

namespace zel {

namespace {
bool themesActive = false;
bool themesActiveSet = false;
}  // namespace

// The whole name must match, in any case: "Windows" is classic, "windowsvista" is themed.
bool IsThemedStyle(const QString& styleName) {
  return styleName.compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

void InitThemesActive() {
  if (themesActiveSet) return;
  themesActive = IsThemedStyle(QApplication::style()->name());
  themesActiveSet = true;
}

bool ThemesActive() { return themesActive; }

}  // namespace zel
