/*
 * Orders, matches and folds texts through one ASCII fold, so the three results agree.
 */
#include "runtime/caseless_text.h"

#include <algorithm>

namespace rt {

namespace {

unsigned char FoldAscii(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and sort before the letters without
  // this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

int CompareTextCaseless(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = FoldAscii(a[i]);
    const unsigned char y = FoldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // The common part matches, so a prefix sorts first: "ab" before "ABC".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string FoldedText(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = static_cast<char>(FoldAscii(c));
  return folded;
}

bool SameTextCaseless(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CompareTextCaseless(a, b) == 0;
}

}  // namespace rt
