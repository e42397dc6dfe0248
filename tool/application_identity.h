#pragma once
// What the desktop program calls itself.

namespace tool {

inline constexpr const char* ApplicationTitle = "Images import for Vornique Reelbook";
inline constexpr const char* ApplicationName = "import_images";
inline constexpr const char* ApplicationVersion = "1.0.0.2";

// Name and version of the running QApplication. The window and the error
// box take ApplicationTitle themselves: a display name would be appended to
// every window title under X11, the "Information" box's too.
void InitApplicationIdentity();

}  // namespace tool
