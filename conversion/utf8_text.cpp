/*
 * Decodes, checks and encodes UTF-8. Utf8CharacterAt is the strict decoder that both the check and
 * the character walk rest on; they advance by the length it gives, so each has to treat length 0
 * separately or it would never move on.
 */
#include "conversion/utf8_text.h"

namespace conversion {

// `at` must lie inside the text, because the lead byte is read before any size is compared.
TUtf8Character Utf8CharacterAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  // C0 and C1 are left out, as they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  // Has to come before the loop, which reads the continuation bytes without looking at the size.
  if (text.size() - at < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  // Catches what the lead byte alone does not show: E0 80 80 gives 0, below 0x800, and F4 90 80 80
  // gives 0x110000.
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {};
  return {length, codePoint};
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8CharacterAt(text, at).Length;
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// Encodes without checking; a surrogate passed in would come out as bytes that Utf8CharacterAt
// refuses.
void AppendUtf8(std::string& text, char32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (codePoint >> 18));
    text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string EachUtf8Character(std::string_view text,
                              const std::function<void(std::string& out, char32_t c, std::string_view bytes)>& each) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const TUtf8Character character = Utf8CharacterAt(text, at);
    if (character.Length == 0) {
      // Skips a single byte, so that a good character right after a stray one is still recognised.
      result += text[at++];
      continue;
    }
    each(result, character.CodePoint, text.substr(at, character.Length));
    at += character.Length;
  }
  return result;
}

}  // namespace conversion
