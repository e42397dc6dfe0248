/*
 * Words the log lines for a source that could not be read to its end, and stops a run whose target
 * is that same file. The lines take the source name as text ready to show, while the refusal takes
 * real paths, because it asks the file system about them.
 */
#include "conversion/damaged_source.h"

#include <sys/stat.h>

#include "catalog/file_failures.h"
#include "runtime/exceptions.h"
#include "runtime/filenames.h"
#include "runtime/translation.h"

namespace conversion {

namespace {

// False when either path cannot be examined, so a target that does not exist yet never counts as
// the source.
bool SameFile(const std::string& first, const std::string& second) {
  struct stat a {
  }, b{};
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string DamagedCatalogLine(const std::string& source, const cat::TLoadOutcome& outcome) {
  return rt::FormatText(rt::Translated("Catalog \"%s\" is damaged at byte %s of %s; movies read before it: %s"),
                        {source, std::to_string(outcome.CompleteEnd), std::to_string(outcome.FileSize),
                         std::to_string(outcome.MoviesRead)});
}

std::string DamagedSpanLine(const std::string& source, const cat::TDamagedSpan& span) {
  return rt::FormatText(
      rt::Translated("Catalog \"%s\": bytes %s to %s could not be read; movies recovered after them: %s"),
      {source, std::to_string(span.First), std::to_string(span.Last), std::to_string(span.MoviesRecovered)});
}

void RefuseSavingOverDamagedSource(const std::string& source, const std::string& target,
                                   const cat::TLoadOutcome& outcome) {
  // A complete load may replace its own source, so the files are compared only after an incomplete
  // one.
  if (outcome.Complete || !SameFile(source, target)) return;
  throw cat::FileFailure(cat::SaveFailureText, rt::ExpandFileName(target),
                         rt::FormatText(rt::Translated(SourceDamagedText), {std::to_string(outcome.CompleteEnd)}));
}

}  // namespace conversion
