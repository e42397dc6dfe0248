#pragma once
// What the window asks before a run would replace a file that exists: a
// typed, dropped or suggested target may be another file of the user's.

#include <string>

namespace conversion {

enum class TReplaceQuestion {
  None,     // the target does not exist, or the save dialog's own question confirmed it
  Replace,  // "\"%s\" already exists. Replace it?"
  InPlace,  // the source is the target: "Convert \"%s\" in place? ..."
};

struct TReplaceCheck {
  TReplaceQuestion Question = TReplaceQuestion::None;
  std::string Target;  // the file the run would replace, as RunConversion resolves it
};

// For a run from `source` to `target`, named as RunConversion takes them (a
// relative target lies in the source's folder); `confirmedTarget` is the
// absolute name that the save dialog confirmed replacing, empty when none.
// The same file is the same device and inode, whatever the names and links.
TReplaceCheck QuestionBeforeReplacing(const std::string& source, const std::string& target,
                                      const std::string& confirmedTarget);

// The questions' texts, with the target's name as shown.
std::string ReplaceQuestionText(const std::string& target);
std::string InPlaceQuestionText(const std::string& target);

}  // namespace conversion
