#pragma once
// A catalog's code page, through the C library's iconv: catalogs keep their
// texts byte for byte, and only names being opened and texts being shown
// are converted.

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/exceptions.h"

namespace conversion {

// "Unknown code page \"%s\" (iconv --list names the known ones)"
class EUnknownCodePage : public rt::Exception {
public:
  explicit EUnknownCodePage(const std::string& name);
};

// One direction of conversion between two character sets that iconv knows.
// Not for use by two threads at once: iconv keeps its state in the handle.
class TCharsetConversion {
public:
  // Fails with EUnknownCodePage naming whichever of the two iconv refuses,
  // with std::bad_alloc when it fails for want of memory.
  TCharsetConversion(const std::string& to, const std::string& from);
  ~TCharsetConversion();
  TCharsetConversion(const TCharsetConversion& other);
  TCharsetConversion& operator=(const TCharsetConversion& other);

  const std::string& From() const { return FromName; }

  // Nothing when a byte sequence is not defined in the source set, or a
  // character has no form in the target set.
  std::optional<std::string> Convert(std::string_view text) const;
  // Every sequence that does not convert becomes one `replacement`; nothing
  // is dropped.
  std::string ConvertReplacing(std::string_view text, std::string_view replacement) const;

private:
  std::string ToName;
  std::string FromName;
  void* Handle = nullptr;  // iconv_t
};

inline constexpr const char* ReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The code page a catalog's texts are written in, decoded into UTF-8 (the
// file system's and the programs' encoding).
class TCodePage {
public:
  // CP1252, the code page of English and Western European Windows.
  TCodePage() : TCodePage("CP1252") {}
  // Any name iconv knows ("CP1252", "cp1251", "SHIFT_JIS"...).
  explicit TCodePage(const std::string& name);

  const std::string& Name() const { return Decoder.From(); }
  // Nothing when `text` holds bytes the code page does not define.
  std::optional<std::string> ToUtf8(std::string_view text) const { return Decoder.Convert(text); }
  // For showing: undefined bytes become U+FFFD.
  std::string Shown(std::string_view text) const { return Decoder.ConvertReplacing(text, ReplacementCharacter); }
  // `path` with every backslash that separates names turned into '/'. In
  // CP932, CP936 and CP950 the second byte of a character may be 0x5C, the
  // backslash: as in Windows, a byte after a lead byte belongs to its
  // character and separates nothing.
  std::string SlashSeparated(std::string_view path) const;

private:
  TCharsetConversion Decoder;
  std::bitset<256> LeadBytes;    // bytes that start a two-byte character
  bool BackslashTrails = false;  // some lead byte makes one character with a backslash
};

}  // namespace conversion
