#pragma once
// What the desktop program calls itself.

#include "project_version.h"

class QIcon;

namespace window {

// The sizes of the application icon, as PNG in the resources and in the
// hicolor theme; the SVG beside them is the scalable one.
inline constexpr int ApplicationIconSizes[] = {16, 32, 48, 64, 128, 256};

inline constexpr const char* ApplicationTitle = "Images import for Vornique Reelbook";
inline constexpr const char* ApplicationName = "import_images";
inline constexpr const char* ApplicationVersion = IMAGES_IMPORT_VERSION;
// The folder of the settings file under the user's configuration folder.
inline constexpr const char* SettingsOrganization = "images-import";

// Name and version of the running QApplication. The window and the error
// box take ApplicationTitle themselves: a display name would be appended to
// every window title under X11, the "Information" box's too.
void InitApplicationIdentity();

// The window's icon, in every size of ApplicationIconSizes.
QIcon ApplicationIcon();

}  // namespace window
