#pragma once
// A source whose movie records could not be read to the end of the file:
// the lines that say so, and the rule that keeps a run from writing the
// movies it read over the catalog itself.

#include <string>

#include "catalog/load_outcome.h"

namespace conversion {

inline constexpr const char* SourceDamagedText =
    "The source catalog is damaged; saving over it would lose the movies after byte ";

// Catalog "%s" is damaged at byte %d of %d; movies read before it: %d
std::string DamagedCatalogLine(const std::string& source, const cat::TLoadOutcome& outcome);
// Catalog "%s": bytes %d to %d could not be read; movies recovered after them: %d
std::string DamagedSpanLine(const std::string& source, const cat::TDamagedSpan& span);

// After an incomplete load, fails with "Unable to save file \"%s\": " +
// SourceDamagedText + the byte, when `target` is the file `source` is
// (the same device and inode, however either is spelled, links followed).
void RefuseSavingOverDamagedSource(const std::string& source, const std::string& target,
                                   const cat::TLoadOutcome& outcome);

}  // namespace conversion
