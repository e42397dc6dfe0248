#pragma once
// Finding a movie's linked picture as Windows found it when the catalog was
// written: the path exactly as written first, and only when nothing is
// there, the rules that undo what copying a catalog and its pictures from
// Windows changes:
//   1. the path as written (beside the catalog, or beside the file a linked
//      catalog points to, see source_folders.h);
//   2. the path decoded from the catalog's code page into UTF-8;
//   3. each name matched without regard to case (as Windows compares
//      names, see case_folding.h), folder by folder;
//   4. for a drive, share or rooted path ("\Movies\a.jpg", on the current
//      drive): the user's mappings (longest prefix first), then the path's
//      tails, longest first, under the catalog's folders and each search
//      folder in turn; 2 and 3 apply to each.
// Every rule works on the path with "." and ".." folded, as Windows folds
// them before it looks at the disk.
// Folders, mapping targets and search folders are taken as they are; only
// the names that come from the picture's path are matched by 2 and 3.

#include <optional>
#include <string>
#include <vector>

#include "conversion/conversion_options.h"
#include "conversion/folder_listings.h"
#include "conversion/source_folders.h"
#include "conversion/windows_path.h"

namespace conversion {

// Which rules found a file; none for a picture found as written (or not at all).
struct TNameRules {
  bool Mapping = false;
  bool Tail = false;
  bool CodePage = false;
  bool Case = false;

  bool Any() const { return Mapping || Tail || CodePage || Case; }
};

// "mapping", "tail", "code page", "case": those of the rules that applied,
// in the order they apply.
std::vector<std::string> NameRuleNames(const TNameRules& rules);

// "mapping, case", "tail, code page": the same names in one text.
std::string NameRulesText(const TNameRules& rules);

struct TResolvedPicture {
  // The file to open, absolute. For a picture that no rule found, the path
  // as written, whose opening then fails with the system's reason.
  std::string Path;
  TNameRules FoundBy;
  // Not empty when the picture fails with this text instead of being opened.
  std::string Failure;
};

// "Found \"%s\" and \"%s\", which differ only in case" (every name, "and"
// before the last).
std::string DifferOnlyInCaseText(const std::vector<std::string>& paths);

class TPictureLookup {
public:
  TPictureLookup(const TSourceFolders& folders, const TConversionOptions& options);

  TResolvedPicture Find(const std::string& picture);

  const TFolderListings& Listings() const { return FolderListings; }

private:
  struct TSpellings;
  struct TNames;
  bool FindBesideCatalog(const TSpellings& spellings, TResolvedPicture& found);
  bool FindAsWindowsPath(const TSpellings& spellings, TResolvedPicture& found);
  bool FindMapped(const TWindowsPath& written, const std::optional<TWindowsPath>& decoded, TResolvedPicture& found);
  bool FindByTails(const TWindowsPath& written, const std::optional<TWindowsPath>& decoded, TResolvedPicture& found);
  bool FindUnder(const std::string& folder, const TNames& names, TNameRules rules, TResolvedPicture& found);
  bool FindDecodedOrByCase(const std::string& folder, const TNames& names, TNameRules rules, TResolvedPicture& found);
  bool FindByCase(const std::string& folder, const std::vector<std::string>& names, TNameRules rules,
                  TResolvedPicture& found);
  // What one name of a path matched in its folder.
  struct TCaseStep {
    enum class TOutcome { Found, Missing, Ambiguous };
    TOutcome Outcome;
    std::string Name;                    // Found: the name on disk
    std::vector<std::string> Ambiguous;  // Ambiguous: the full paths that differ only in case, sorted
  };
  TCaseStep StepByCase(const std::string& current, const std::string& name, bool last);

  TSourceFolders Folders;
  std::vector<std::string> CatalogFolders;  // where rules 2 to 4 look first: Given, then LinkTarget
  const TConversionOptions& Options;
  TFolderListings FolderListings;
};

}  // namespace conversion
