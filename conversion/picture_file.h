#pragma once
// A movie's linked picture file, found and opened exactly as a conversion
// reads it. Examining a picture without keeping its bytes uses the same
// class, so both see the same paths, failures and messages.

#include <cstdint>
#include <string>

#include "conversion/code_page.h"
#include "runtime/exceptions.h"
#include "runtime/translation.h"
#include "runtime/whole_file_reader.h"

namespace conversion {

inline constexpr const char* PictureFileEmptyText = N_("Picture file is empty");
inline constexpr const char* PictureFileTooLargeText = N_("Picture file is too large");

// A movie record stores the picture size as a signed 32-bit number.
inline constexpr std::int64_t MaxPictureSize = 0x7FFFFFFF;

class EPictureFileError : public rt::Exception {
  using Exception::Exception;
};

// `picture` as a catalog holds it, made absolute against `sourceFolder` (the
// source catalog's folder); backslashes count as folder separators, since
// catalogs made on Windows write them, except where `codePage` makes one
// the second byte of a character. The path as written, before any rule of
// the picture lookup.
std::string ResolvePicturePath(const std::string& picture, const std::string& sourceFolder, const TCodePage& codePage);

// Nothing at all at `path`: anything else, even a folder or a file that may
// not be read, is what the path names, and opening it tells why it cannot
// be used.
bool IsMissingPicture(const std::string& path);

class TPictureFile {
public:
  // Opens the picture at `path` (absolute, as the lookup found it); fails
  // with the reader's "Cannot open file ..." or, from the size alone, with
  // PictureFileEmptyText or PictureFileTooLargeText.
  explicit TPictureFile(const std::string& path);
  // Takes over `handle`, open for reading on a regular file that has `size`
  // bytes now; fails from the size as above (the handle is then closed).
  TPictureFile(int handle, std::int64_t size);

  std::size_t Size() const { return static_cast<std::size_t>(Reader.Size()); }
  // The picture's bytes from the start, to be read or copied in chunks.
  rt::TWholeFileReader& Content() { return Reader; }
  // The first bytes, up to ReadStartSize, into a scratch buffer that is
  // dropped again: fails as a whole read would on a file that opens but cannot
  // be read, without keeping the picture in memory.
  void ReadStart();

  static constexpr std::size_t ReadStartSize = 4096;

private:
  void CheckSize() const;

  rt::TWholeFileReader Reader;
};

}  // namespace conversion
