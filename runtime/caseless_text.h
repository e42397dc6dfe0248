#pragma once
// The file format's comparison of texts without regard to case: bytes
// compared after folding ASCII 'A'-'Z' to 'a'-'z'; other bytes compare by
// their unsigned value. Deterministic and independent of the process's
// locale, which is what the file format needs.

#include <string>

namespace rt {

// <0, 0, >0 like strcmp, under the collation above.
int CompareTextCaseless(const std::string& a, const std::string& b);
bool SameTextCaseless(const std::string& a, const std::string& b);
// `text` folded as the collation folds it: two texts are the same under it
// exactly when their folded forms are equal.
std::string FoldedText(const std::string& text);

}  // namespace rt
