// Paths as Windows writes them, and the user's mappings of their prefixes.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/picture_mapping.h"
#include "conversion/windows_path.h"
#include "runtime/filenames.h"

namespace {

using Names = std::vector<std::string>;

// Dot names are resolved while parsing and cannot climb above the prefix. In
// "C:\a\.\b\..\..\..\c.jpg" the first ".." drops b, the second drops a, and the third finds
// nothing left to drop, so only c.jpg remains.
TEST(ParseWindowsPath, SplitsDrivesAndSharesFromTheirNames) {
  const struct {
    const char* Name;
    std::string Path;
    // No value means that the path must not parse; Rest is then not looked at. A share takes two
    // names, the server with its leading backslashes and the share itself, and a rooted path has a
    // single backslash as its prefix.
    std::optional<Names> Prefix;
    Names Rest;
  } cases[] = {
      {"drive", "C:\\Users\\bob\\matrix.jpg", Names{"C:"}, {"Users", "bob", "matrix.jpg"}},
      {"drive with slashes", "d:/covers//a.jpg", Names{"d:"}, {"covers", "a.jpg"}},
      {"drive-relative", "C:covers\\a.jpg", Names{"C:"}, {"covers", "a.jpg"}},
      {"dot names as Windows reads them", "C:\\a\\.\\b\\..\\..\\..\\c.jpg", Names{"C:"}, {"c.jpg"}},
      {"share", "\\\\server\\share\\covers\\a.jpg", Names{"\\\\server", "share"}, {"covers", "a.jpg"}},
      {"share with slashes", "//nas/films/a.jpg", Names{"\\\\nas", "films"}, {"a.jpg"}},
      {"share without a name after it", "\\\\server\\share", Names{"\\\\server", "share"}, {}},
      {"server without share", "\\\\server", std::nullopt, {}},
      {"three separators", "\\\\\\server\\share\\a.jpg", std::nullopt, {}},
      {"relative", "covers\\a.jpg", std::nullopt, {}},
      {"rooted, on the current drive", "\\Movies\\a.jpg", Names{"\\"}, {"Movies", "a.jpg"}},
      {"rooted with a slash", "/home/bob/a.jpg", Names{"\\"}, {"home", "bob", "a.jpg"}},
      {"rooted, dot names never above the root", "\\..\\a\\.\\b.jpg", Names{"\\"}, {"a", "b.jpg"}},
      {"digit before colon", "1:\\a.jpg", std::nullopt, {}},
      {"one letter", "C", std::nullopt, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    // Separators are converted before parsing, so rows with slashes expect the same backslash
    // prefixes: "//nas/films/a.jpg" gives "\\nas" and "films".
    const std::optional<conversion::TWindowsPath> parsed =
        conversion::ParseWindowsPath(rt::ToNativeSeparators(row.Path));
    // An assertion, not an expectation: past it both optionals agree, so the dereferences below
    // cannot hit an empty one. A mismatch ends the test, and later rows are not tried.
    ASSERT_EQ(row.Prefix.has_value(), parsed.has_value());
    if (!parsed) continue;
    EXPECT_EQ(*row.Prefix, parsed->Prefix);
    EXPECT_EQ(row.Rest, parsed->Names);
  }
}

// The text is split at its first '=', so "C:\x=/a=b" has the target "/a=b". Both sides must be
// present, and the left one must parse as a Windows path with a drive, share or root.
TEST(PictureMapping, ParsesPrefixEqualsFolder) {
  const struct {
    const char* Name;
    std::string Text;
    // Stored in upper case, unlike the result of ParseWindowsPath, which keeps "d:" as written.
    // The target keeps its case, as folder names there may depend on it.
    std::optional<Names> Prefix;
    std::string Target;
  } cases[] = {
      {"drive folder", "C:\\Users\\Bob=/home/bob", Names{"C:", "USERS", "BOB"}, "/home/bob"},
      {"whole drive", "D:=/media/d", Names{"D:"}, "/media/d"},
      {"share", "\\\\NAS\\Films=/mnt/films", Names{"\\\\NAS", "FILMS"}, "/mnt/films"},
      {"target holding '='", "C:\\x=/a=b", Names{"C:", "X"}, "/a=b"},
      {"no '='", "C:\\Users\\bob", std::nullopt, ""},
      {"empty target", "C:\\Users=", std::nullopt, ""},
      {"rooted prefix", "\\Movies=/media/movies", Names{"\\", "MOVIES"}, "/media/movies"},
      {"prefix is no Windows path", "covers=/home/bob", std::nullopt, ""},
      {"empty prefix", "=/home/bob", std::nullopt, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    const std::optional<conversion::TPictureMapping> mapping = conversion::ParsePictureMapping(row.Text);
    ASSERT_EQ(row.Prefix.has_value(), mapping.has_value());
    if (!mapping) continue;
    EXPECT_EQ(*row.Prefix, mapping->Prefix);
    EXPECT_EQ(row.Target, mapping->Target);
  }
}

// The list holds rivals for one picture. "c:/users/BOB" and "C:\Users\bob" are the same prefix
// once case and separators are set aside, so the earlier one must win. Both are longer than
// "C:\Users", which comes first in the list but must still lose to them. "C:\Use" matches the
// start of the text but not a whole name, so it must never be chosen.
TEST(PictureMapping, LongestMatchingPrefixWinsWithoutRegardToCaseOrSeparator) {
  std::vector<conversion::TPictureMapping> mappings;
  for (const char* text : {"C:\\Users=/users", "c:/users/BOB=/home/bob", "C:\\Users\\bob=/second", "C:\\Use=/no",
                           "\\\\nas\\films=/mnt/films", "\\Movies=/movies"}) {
    // Dereferenced unchecked, so every text in the list above must be a valid mapping.
    mappings.push_back(*conversion::ParsePictureMapping(text));
  }
  const struct {
    const char* Name;
    std::string Picture;
    std::string Target;  // empty: no mapping fits
    // The names left after the prefix, in the picture's own case; empty when the picture is the
    // prefix itself.
    Names Rest;
  } cases[] = {
      {"longest, first of equals", "C:\\Users\\bob\\Movies\\a.jpg", "/home/bob", {"Movies", "a.jpg"}},
      {"shorter one for another user", "C:\\USERS\\alice\\a.jpg", "/users", {"alice", "a.jpg"}},
      {"whole names only", "C:\\Users\\bobby\\a.jpg", "/users", {"bobby", "a.jpg"}},
      {"the prefix itself", "C:\\Users\\Bob", "/home/bob", {}},
      {"share", "\\\\NAS\\Films\\a.jpg", "/mnt/films", {"a.jpg"}},
      {"other drive", "D:\\Users\\bob\\a.jpg", "", {}},
      {"other share", "\\\\nas\\music\\a.jpg", "", {}},
      {"rooted", "\\MOVIES\\x\\a.jpg", "/movies", {"x", "a.jpg"}},
      {"rooted path, drive prefix", "\\Users\\bob\\a.jpg", "", {}},
      {"drive path, rooted prefix", "C:\\Movies\\a.jpg", "", {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    // The parsed path is dereferenced unchecked as well, so every Picture must be a path that
    // ParseWindowsPath accepts, even in the rows where no mapping fits.
    const auto mapped =
        conversion::MappedNames(*conversion::ParseWindowsPath(rt::ToNativeSeparators(row.Picture)), mappings);
    // An empty Target can stand for no match because ParsePictureMapping refuses a mapping with an
    // empty target.
    ASSERT_EQ(!row.Target.empty(), mapped.has_value());
    if (!mapped) continue;
    EXPECT_EQ(row.Target, mapped->Mapping->Target);
    EXPECT_EQ(row.Rest, mapped->Names);
  }
}

}  // namespace
