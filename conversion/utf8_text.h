#pragma once
// Reading UTF-8 one character at a time, for the few places that look at
// characters rather than bytes: case-insensitive names and escaped output.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace conversion {

// The well-formed UTF-8 sequence at `text[at]`: its length (1 to 4) and
// code point; Length 0 when the bytes there are no such sequence (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate).
struct TUtf8Character {
  std::size_t Length = 0;
  char32_t CodePoint = 0;
};
TUtf8Character Utf8CharacterAt(std::string_view text, std::size_t at);

bool IsUtf8(std::string_view text);

void AppendUtf8(std::string& text, char32_t codePoint);

// `text` with each well-formed character replaced by what `each` appends
// for it (given the character and its bytes); bytes that are no UTF-8 are
// kept as they are.
std::string EachUtf8Character(std::string_view text,
                              const std::function<void(std::string& out, char32_t c, std::string_view bytes)>& each);

}  // namespace conversion
