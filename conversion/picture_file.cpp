#include "conversion/picture_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "runtime/filenames.h"

namespace conversion {

std::string ResolvePicturePath(const std::string& picture, const std::string& sourceFolder, const TCodePage& codePage) {
  return rt::ExpandFileName(codePage.SlashSeparated(picture), sourceFolder);
}

bool IsMissingPicture(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

TPictureFile::TPictureFile(const std::string& path) : Reader(path) { CheckSize(); }

TPictureFile::TPictureFile(int handle, std::int64_t size) : Reader(handle, size) { CheckSize(); }

void TPictureFile::CheckSize() const {
  // An empty file would be stored with size 0 and read back as a link to
  // its bare extension, so it counts as a failure.
  if (Reader.Size() == 0) throw EPictureFileError(rt::Translated(PictureFileEmptyText));
  if (Reader.Size() > MaxPictureSize) throw EPictureFileError(rt::Translated(PictureFileTooLargeText));
}

void TPictureFile::ReadStart() {
  std::array<std::uint8_t, ReadStartSize> scratch;
  Reader.ReadAll(scratch.data(), std::min(Size(), scratch.size()));
}

}  // namespace conversion
