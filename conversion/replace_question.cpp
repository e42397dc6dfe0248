/*
 * Resolves a run's source and target names, looks at the files behind them, and sorts the run into
 * nothing to ask, a replacement, or a conversion in place. The two text functions word the
 * question for the last two cases.
 */
#include "conversion/replace_question.h"

#include <sys/stat.h>

#include "conversion/source_folders.h"
#include "runtime/filenames.h"
#include "runtime/translation.h"

namespace conversion {

TReplaceCheck QuestionBeforeReplacing(const std::string& source, const std::string& target,
                                      const std::string& confirmedTarget) {
  const std::string sourcePath = rt::ResolvedFileName(source);
  TReplaceCheck check{TReplaceQuestion::None, rt::ResolvedFileName(target, SourceFoldersOf(sourcePath).Given)};
  struct stat targetInfo {
  }, sourceInfo{};
  // The confirmed name has to equal the resolved target exactly; another spelling of the same file
  // is asked about again. A link that points nowhere counts as no target, since stat follows it.
  if (stat(check.Target.c_str(), &targetInfo) != 0 || check.Target == confirmedTarget) return check;
  // When the source itself cannot be examined, the answer is Replace.
  const bool same = stat(sourcePath.c_str(), &sourceInfo) == 0 && sourceInfo.st_dev == targetInfo.st_dev &&
                    sourceInfo.st_ino == targetInfo.st_ino;
  check.Question = same ? TReplaceQuestion::InPlace : TReplaceQuestion::Replace;
  return check;
}

std::string ReplaceQuestionText(const std::string& target) {
  return rt::FormatText(rt::Translated("\"%s\" already exists. Replace it?"), {target});
}

std::string InPlaceQuestionText(const std::string& target) {
  return rt::FormatText(
      rt::Translated(
          "Convert \"%s\" in place? Its linked pictures' paths will be replaced by the pictures themselves."),
      {target});
}

}  // namespace conversion
