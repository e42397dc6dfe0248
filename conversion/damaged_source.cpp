#include "conversion/damaged_source.h"

#include <sys/stat.h>

#include "catalog/file_failures.h"
#include "runtime/exceptions.h"
#include "runtime/filenames.h"

namespace conversion {

namespace {

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a {}, b {};
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string DamagedCatalogLine(const std::string& source, const cat::TLoadOutcome& outcome) {
  return "Catalog \"" + source + "\" is damaged at byte " + std::to_string(outcome.CompleteEnd) + " of " +
         std::to_string(outcome.FileSize) + "; movies read before it: " + std::to_string(outcome.MoviesRead);
}

std::string DamagedSpanLine(const std::string& source, const cat::TDamagedSpan& span) {
  return "Catalog \"" + source + "\": bytes " + std::to_string(span.First) + " to " + std::to_string(span.Last) +
         " could not be read; movies recovered after them: " + std::to_string(span.MoviesRecovered);
}

void RefuseSavingOverDamagedSource(const std::string& source, const std::string& target,
                                   const cat::TLoadOutcome& outcome) {
  if (outcome.Complete || !SameFile(source, target)) return;
  throw rt::Exception(std::string(cat::SaveFailureText) + " \"" + rt::ExpandFileName(target) + "\": " +
                      SourceDamagedText + std::to_string(outcome.CompleteEnd));
}

}  // namespace conversion
