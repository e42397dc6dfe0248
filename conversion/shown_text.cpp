/*
 * Turns text into something that can be shown, in two separate steps: one settles the encoding of
 * a path part by part, the other escapes control characters. The second works on code points, so
 * it expects text that is UTF-8 already.
 */
#include "conversion/shown_text.h"

#include "conversion/utf8_text.h"

namespace conversion {

std::string ShownFileText(std::string_view text, const TCodePage& codePage) {
  std::string shown;
  // With <=, a trailing slash still gets its round with an empty part: "a/" ends through the break
  // below, not here.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('/', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    shown += IsUtf8(part) ? std::string(part) : codePage.Shown(part);
    if (end == text.size()) break;
    shown += '/';
    start = end + 1;
  }
  return shown;
}

std::string EscapedControlCharacters(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  const auto appendHex = [&](std::string& out, unsigned value) {
    out += "\\x";
    out += Hex[(value >> 4) & 0xF];
    out += Hex[value & 0xF];
  };
  return EachUtf8Character(text, [&](std::string& escaped, char32_t c, std::string_view bytes) {
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      // The code point is escaped, not its bytes: U+0085, stored as C2 85, becomes \x85.
      appendHex(escaped, static_cast<unsigned>(c));
    } else {
      escaped.append(bytes);
    }
  });
}

}  // namespace conversion
