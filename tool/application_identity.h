#pragma once
// What the desktop program calls itself.

namespace tool {

inline constexpr const char* ApplicationTitle = "Images import for Vornique Reelbook";
inline constexpr const char* ApplicationName = "import_images";
inline constexpr const char* ApplicationVersion = "1.0.0.2";

// Name, display name (the title of the window and the boxes) and version
// of the running QApplication.
void InitApplicationIdentity();

}  // namespace tool
