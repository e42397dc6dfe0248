#pragma once
// Short texts in every code page of the default table: one letter, two
// letters, and a letter with a combining mark where the code page has such
// marks. The C library's converters for CP1255 and CP1258 hold a letter
// back until they know that no mark follows, so a text's last letter is
// the one to watch.

#include <string>
#include <vector>

namespace support {

struct TCodePageSample {
  const char* Name;
  const char* CodePage;
  std::string Text;  // as a catalog holds it
  std::string Utf8;  // as the C library decodes it
};

inline std::vector<TCodePageSample> CodePageSamples() {
  return {
      {"CP1250 one letter", "CP1250", "\x8A", "\u0160"},
      {"CP1250 two letters", "CP1250", "\x8A\x9A", "\u0160\u0161"},
      {"CP1251 one letter", "CP1251", "\xC6", "\u0416"},
      {"CP1251 two letters", "CP1251", "\xC6\xE8", "\u0416\u0438"},
      {"CP1252 one letter", "CP1252", "\xE9", "\u00E9"},
      {"CP1252 two letters", "CP1252", "\xC9t", "\u00C9t"},
      {"CP1253 one letter", "CP1253", "\xC1", "\u0391"},
      {"CP1253 two letters", "CP1253", "\xC1\xE1", "\u0391\u03B1"},
      {"CP1254 one letter", "CP1254", "\xD0", "\u011E"},
      {"CP1254 two letters", "CP1254", "\xD0\xFD", "\u011E\u0131"},
      {"CP1255 one letter", "CP1255", "\xE0", "\u05D0"},
      {"CP1255 two letters", "CP1255", "\xE0\xE1", "\u05D0\u05D1"},
      // The C library composes where Unicode has a composed form.
      {"CP1255 letter and point, composed", "CP1255", "\xE0\xC8", "\uFB2F"},
      {"CP1255 letter and point", "CP1255", "\xE0\xC4", "\u05D0\u05B4"},
      {"CP1255 ASCII letter", "CP1255", "L", "L"},
      {"CP1256 one letter", "CP1256", "\xC7", "\u0627"},
      {"CP1256 two letters", "CP1256", "\xC7\xE1", "\u0627\u0644"},
      {"CP1257 one letter", "CP1257", "\xC0", "\u0104"},
      {"CP1257 two letters", "CP1257", "\xC0\xE0", "\u0104\u0105"},
      {"CP1258 one letter", "CP1258", "\xE0", "\u00E0"},
      {"CP1258 ASCII letter", "CP1258", "L", "L"},
      {"CP1258 two letters", "CP1258", "LT", "LT"},
      {"CP1258 letter and mark, composed", "CP1258", "a\xEC", "\u00E1"},
      {"CP1258 mark alone", "CP1258", "\xD2", "\u0309"},
      {"CP874 one letter", "CP874", "\xA1", "\u0E01"},
      {"CP874 letter and mark", "CP874", "\xA1\xD1", "\u0E01\u0E31"},
      {"CP932 one letter", "CP932", "\x95\x5C", "\u8868"},
      {"CP932 two letters", "CP932", "\x95\x5C\x8E\x86", "\u8868\u7D19"},
      {"CP936 one letter", "CP936", "\xD6\xD0", "\u4E2D"},
      {"CP949 one letter", "CP949", "\xC7\xD1", "\uD55C"},
      {"CP950 one letter", "CP950", "\xA4\xA4", "\u4E2D"},
  };
}

}  // namespace support
