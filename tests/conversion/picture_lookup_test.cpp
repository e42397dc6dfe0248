// Pictures of catalogs made on Windows, found as Windows found them: each
// form of path against the names that lie on disk, through the whole run,
// with the file each movie stores or the exact line it fails with.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "conversion/conversion_run.h"
#include "conversion/picture_lookup.h"
#include "conversion/shown_text.h"
#include "support/code_page_samples.h"
#include "support/movie_bytes.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

using support::TTempFolder;

std::vector<std::uint8_t> Content(const std::string& file) { return {file.begin(), file.end()}; }

struct TLookupRow {
  const char* Name;
  std::string Picture;                 // as the catalog holds it (CP1252 bytes)
  std::vector<std::string> Files;      // made under the test's folder, each holding its own name
  std::string Stored;                  // the file whose bytes the movie stores; empty when it fails
  std::string Rules;                   // what --check names as the rules that found it; empty for none
  std::string Failure;                 // the message of the log line, with <cat> for the catalog's folder
  std::string ShownPicture = Picture;  // the picture as the line shows it
};

// The catalog lies in cat/; mappings C:\Users\Bob=<folder>bob, C:\Users\Jürgen=<folder>juergen and
// \Archive=<folder>archive, search folder <folder>search.
std::vector<TLookupRow> LookupRows() {
  return {
      {"exact", "covers\\exact.jpg", {"cat/covers/exact.jpg"}, "cat/covers/exact.jpg", "", ""},
      {"exact before other case", "first.jpg", {"cat/first.jpg", "cat/FIRST.jpg"}, "cat/first.jpg", "", ""},
      {"other case", "Covers\\Matrix.JPG", {"cat/covers/matrix.jpg"}, "cat/covers/matrix.jpg", "case", ""},
      {"exact name preferred among case twins",
       "COVERS2\\Pair.jpg",
       {"cat/covers2/Pair.jpg", "cat/covers2/pair.jpg"},
       "cat/covers2/Pair.jpg",
       "case",
       ""},
      {"code page",
       "Am\xE9lie.jpg",
       {"cat/Am\u00E9lie.jpg"},
       "cat/Am\u00E9lie.jpg",
       "code page",
       "",
       "Am\u00E9lie.jpg"},
      {"code page and case",
       "\xC4RGER.JPG",
       {"cat/\u00E4rger.jpg"},
       "cat/\u00E4rger.jpg",
       "code page, case",
       "",
       "\u00C4RGER.JPG"},
      {"code page bytes copied as they were",
       "Caf\xE9.jpg",
       {"cat/Caf\xE9.jpg"},
       "cat/Caf\xE9.jpg",
       "",
       "",
       "Caf\u00E9.jpg"},
      {"undefined byte skips the code page, case still matches",
       "X\x81.JPG",
       {"cat/x\x81.jpg"},
       "cat/x\x81.jpg",
       "case",
       "",
       "X\uFFFD.JPG"},
      {"undefined byte, nothing found",
       "gone\x81.jpg",
       {},
       "",
       "",
       "Cannot open file \"<cat>gone\uFFFD.jpg\". No such file or directory",
       "gone\uFFFD.jpg"},
      {"micro sign finds capital mu",
       "\xB5"
       "1.jpg",
       {"cat/\u039C1.jpg"},
       "cat/\u039C1.jpg",
       "code page, case",
       "",
       "\u00B5"
       "1.jpg"},
      {"micro sign finds small mu",
       "\xB5"
       "2.jpg",
       {"cat/\u03BC2.jpg"},
       "cat/\u03BC2.jpg",
       "code page, case",
       "",
       "\u00B5"
       "2.jpg"},
      {"i does not find dotted capital I",
       "turkish-i.jpg",
       {"cat/turkish-\u0130.jpg"},
       "",
       "",
       "Cannot open file \"<cat>turkish-i.jpg\". No such file or directory"},
      {"sharp s does not find capital sharp s",
       "stra\xDF"
       "e.jpg",
       {"cat/STRA\u1E9E"
        "E.jpg"},
       "",
       "",
       "Cannot open file \"<cat>stra\u00DF"
       "e.jpg\". No such file or directory",
       "stra\u00DF"
       "e.jpg"},
      {"drive path, tail beside the catalog",
       "C:\\Data\\Movies\\covers\\tail.jpg",
       {"cat/covers/tail.jpg"},
       "cat/covers/tail.jpg",
       "tail",
       ""},
      {"drive path, longest tail first",
       "C:\\Data\\Movies\\covers\\long.jpg",
       {"cat/covers/long.jpg", "cat/Movies/covers/long.jpg"},
       "cat/Movies/covers/long.jpg",
       "tail",
       ""},
      {"drive-relative path", "E:pics\\rel.jpg", {"cat/pics/rel.jpg"}, "cat/pics/rel.jpg", "tail", ""},
      {"drive path, tail in other case and code page",
       "C:\\Filme\\\xDC"
       "BER.jpg",
       {"cat/\u00FCber.jpg"},
       "cat/\u00FCber.jpg",
       "tail, code page, case",
       "",
       "C:\\Filme\\\u00DCBER.jpg"},
      {"mapping",
       "C:\\Users\\Bob\\Pictures\\mapped.jpg",
       {"bob/Pictures/mapped.jpg", "cat/mapped.jpg"},
       "bob/Pictures/mapped.jpg",
       "mapping",
       ""},
      {"mapping, other case",
       "c:\\users\\bob\\PICTURES\\Mapped2.JPG",
       {"bob/Pictures/mapped2.jpg"},
       "bob/Pictures/mapped2.jpg",
       "mapping, case",
       ""},
      {"mapping whose prefix the code page decodes",
       "C:\\Users\\J\xFCrgen\\a.jpg",
       {"juergen/a.jpg"},
       "juergen/a.jpg",
       "mapping, code page",
       "",
       "C:\\Users\\J\u00FCrgen\\a.jpg"},
      {"mapped but missing there: tails",
       "C:\\Users\\Bob\\lost\\found.jpg",
       {"cat/found.jpg"},
       "cat/found.jpg",
       "tail",
       ""},
      {"share, tail in the search folder",
       "\\\\nas\\films\\covers\\unc.jpg",
       {"search/covers/unc.jpg"},
       "search/covers/unc.jpg",
       "tail",
       ""},
      {"catalog folder before search folder",
       "D:\\x\\both.jpg",
       {"cat/both.jpg", "search/both.jpg"},
       "cat/both.jpg",
       "tail",
       ""},
      {"ambiguous case",
       "Twin.jpg",
       {"cat/twin.jpg", "cat/TWIN.jpg"},
       "",
       "",
       "Found \"<cat>TWIN.jpg\" and \"<cat>twin.jpg\", which differ only in case"},
      {"ambiguous folder",
       "Dup\\a.jpg",
       {"cat/dup/a.jpg", "cat/DUP/a.jpg"},
       "",
       "",
       "Found \"<cat>DUP\" and \"<cat>dup\", which differ only in case"},
      {"drive path found nowhere",
       "C:\\nowhere\\missing.jpg",
       {},
       "",
       "",
       "Cannot open file \"<cat>C:/nowhere/missing.jpg\". No such file or directory"},
      {"a folder is no picture", "C:\\x\\covers", {}, "", "", "Cannot open file \"<cat>C:/x/covers\". Is a directory"},
      {"two pictures, one tail: first",
       "C:\\A\\cover.jpg",
       {"cat/cover.jpg"},
       "",
       "",
       "Several pictures with different paths end in the file \"<cat>cover.jpg\"; it is stored for none of them"},
      {"two pictures, one tail: second",
       "C:\\B\\cover.jpg",
       {},
       "",
       "",
       "Several pictures with different paths end in the file \"<cat>cover.jpg\"; it is stored for none of them"},
      {"one picture twice: first", "E:\\same\\shared.jpg", {"cat/shared.jpg"}, "cat/shared.jpg", "tail", ""},
      {"one picture twice, other spelling", "e:/SAME/shared.jpg", {}, "cat/shared.jpg", "tail", ""},
      {"one picture twice, through .. and .", "E:\\same\\old\\..\\.\\shared.jpg", {}, "cat/shared.jpg", "tail", ""},
      // "." and ".." are folded before any rule looks at the disk.
      {"'..' after a missing folder, then case", "nothere\\..\\X.jpg", {"cat/x.jpg"}, "cat/x.jpg", "case", ""},
      {"'..' after a missing folder, then case in a folder",
       "old\\..\\posters\\Y.jpg",
       {"cat/Posters/y.jpg"},
       "cat/Posters/y.jpg",
       "case",
       ""},
      {"'..' after a folder, as written", "sub\\..\\x.jpg", {}, "cat/x.jpg", "", ""},
      {"'..' in a drive path, tail and case", "C:\\old\\..\\posters\\Y.jpg", {}, "cat/Posters/y.jpg", "tail, case", ""},
      {"leading '..' goes up from the catalog's folder", "..\\CAT\\.\\X.jpg", {}, "cat/x.jpg", "case", ""},
      {"'..' does not hide names that differ only in case",
       "gone\\..\\Twin2.jpg",
       {"cat/twin2.jpg", "cat/TWIN2.jpg"},
       "",
       "",
       "Found \"<cat>TWIN2.jpg\" and \"<cat>twin2.jpg\", which differ only in case"},
      // A path rooted on the current drive gets the mappings and tails of drive paths.
      {"rooted path, tail",
       "\\Movies\\covers\\rooted.jpg",
       {"cat/covers/rooted.jpg"},
       "cat/covers/rooted.jpg",
       "tail",
       ""},
      {"rooted path, mapping", "\\archive\\r.jpg", {"archive/r.jpg", "cat/r.jpg"}, "archive/r.jpg", "mapping", ""},
      {"rooted path found nowhere",
       "\\Movies\\none.jpg",
       {},
       "",
       "",
       "Cannot open file \"/Movies/none.jpg\". No such file or directory"},
      // The code page is named only where it changed the names that found the file.
      {"ASCII tail of a decoded path",
       "C:\\Filme\\Am\xE9lie\\covers\\Case1.JPG",
       {"cat/covers/case1.jpg"},
       "cat/covers/case1.jpg",
       "tail, case",
       "",
       "C:\\Filme\\Am\u00E9lie\\covers\\Case1.JPG"},
      {"decoded name folded away by '..'",
       "Am\xE9lie\\..\\covers\\CASE2.jpg",
       {"cat/covers/case2.jpg"},
       "cat/covers/case2.jpg",
       "case",
       "",
       "Am\u00E9lie\\..\\covers\\CASE2.jpg"},
  };
}

struct TLookupFixture {
  TTempFolder Folder;
  std::vector<TLookupRow> Rows = LookupRows();
  conversion::TConversionOptions Options;

  std::string Shown(const std::string& text) const {
    std::string shown = text;
    const std::string marker = "<cat>";
    for (std::size_t at; (at = shown.find(marker)) != std::string::npos;)
      shown.replace(at, marker.size(), Folder / "cat/");
    return shown;
  }

  TLookupFixture() {
    std::vector<support::TMovieFixture> movies;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
      for (const std::string& file : Rows[i].Files) Folder.Write(file, Content(file));
      movies.push_back({static_cast<std::int32_t>(i + 1), "L", Rows[i].Name, Rows[i].Picture, {}});
    }
    std::filesystem::create_directories(Folder / "cat/C:/x/covers");
    Folder.Write("cat/source.vrb", support::Catalog41(movies));
    Options.Mappings.push_back(*conversion::ParsePictureMapping("C:\\users\\bob=" + Folder / "bob"));
    Options.Mappings.push_back(*conversion::ParsePictureMapping("C:\\Users\\J\u00FCrgen=" + Folder / "juergen"));
    Options.Mappings.push_back(*conversion::ParsePictureMapping("\\Archive=" + Folder / "archive"));
    Options.SearchFolders.push_back(Folder / "search");
  }

  std::string FailureLine(std::size_t i) const {
    return "Movie num=" + std::to_string(i + 1) + ", label=\"L\", title=\"" + Rows[i].Name + "\", picture=\"" +
           Rows[i].ShownPicture + "\" : " + Shown(Rows[i].Failure);
  }
};

TEST(PictureLookup, EachPathFormFindsItsFileOrFailsWithItsLine) {
  TLookupFixture fixture;
  std::vector<std::string> lines;
  const conversion::TConversionTotals totals =
      conversion::RunConversion(fixture.Folder / "cat/source.vrb", fixture.Folder / "target.vrb",
                                {[&](const std::string& line) { lines.push_back(line); }, {}}, fixture.Options);

  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(fixture.Folder / "target.vrb");
  ASSERT_EQ(static_cast<int>(fixture.Rows.size()), target->Count());
  std::vector<std::string> expectedLines;
  int foundByRules = 0;
  for (std::size_t i = 0; i < fixture.Rows.size(); ++i) {
    const TLookupRow& row = fixture.Rows[i];
    SCOPED_TRACE(row.Name);
    const cat::TMovie& movie = *target->Items(static_cast<int>(i));
    if (row.Stored.empty()) {
      EXPECT_FALSE(movie.PictureData.has_value());
      expectedLines.push_back(fixture.FailureLine(i));
    } else {
      ASSERT_TRUE(movie.PictureData.has_value());
      EXPECT_EQ(Content(row.Stored), support::PictureBytes(movie.PictureData));
      if (!row.Rules.empty()) ++foundByRules;
    }
  }
  EXPECT_EQ(expectedLines, lines);
  EXPECT_EQ(foundByRules, totals.FoundByNameRules);
  EXPECT_EQ(static_cast<int>(expectedLines.size()), totals.Failed);
}

TEST(PictureLookup, CheckNamesTheFileAndTheRulesOfEachPictureFoundByThem) {
  TLookupFixture fixture;
  std::vector<std::string> lines;
  conversion::CheckConversion(fixture.Folder / "cat/source.vrb",
                              {[&](const std::string& line) { lines.push_back(line); }, {}}, fixture.Options);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < fixture.Rows.size(); ++i) {
    const TLookupRow& row = fixture.Rows[i];
    if (row.Stored.empty()) {
      expected.push_back(fixture.FailureLine(i));
    } else if (!row.Rules.empty()) {
      // The one file name here that is no UTF-8 holds a byte CP1252 does not define.
      std::string shown = fixture.Folder / row.Stored;
      if (const std::size_t at = shown.find('\x81'); at != std::string::npos) shown.replace(at, 1, "\uFFFD");
      expected.push_back("Movie num=" + std::to_string(i + 1) + ": found \"" + shown + "\" (" + row.Rules + ")");
    }
  }
  EXPECT_EQ(expected, lines);
}

TEST(PictureLookup, OtherCodePagesDecodeNamesAndTexts) {
  TTempFolder folder;
  folder.Write("\u0416\u0438\u0437\u043D\u044C.jpg", {1});  // Жизнь
  folder.Write("source.vrb", support::Catalog41({{1, "\xCC", "\xC6\xE8\xE7\xED\xFC", "\xC6\xE8\xE7\xED\xFC.jpg", {}},
                                                 {2, "\xCC", "\xCC\xE8\xF0", "\xCC\xE8\xF0.jpg", {}}}));
  conversion::TConversionOptions options;
  options.CodePage = conversion::TCodePage("CP1251");
  std::vector<std::string> lines;
  const conversion::TConversionTotals totals =
      conversion::RunConversion(folder / "source.vrb", folder / "target.vrb",
                                {[&](const std::string& line) { lines.push_back(line); }, {}}, options);
  EXPECT_EQ(1, totals.Stored);
  EXPECT_EQ(1, totals.FoundByNameRules);
  const std::vector<std::string> expected = {
      "Movie num=2, label=\"\u041C\", title=\"\u041C\u0438\u0440\", picture=\"\u041C\u0438\u0440.jpg\" : "
      "Cannot open file \"" +
      folder / "\u041C\u0438\u0440.jpg\". No such file or directory"};
  EXPECT_EQ(expected, lines);
}

// One-letter texts of a Vietnamese catalog: its label and title in the
// line, and its names, found or not, keep their last letter.
TEST(PictureLookup, OneLetterTextsOfAVietnameseCatalog) {
  TTempFolder folder;
  folder.Write("\u00E0", {1});  // à
  folder.Write("source.vrb", support::Catalog41({{1, "L", "T", "\xE0", {}}, {2, "L", "T", "\xE1", {}}}));
  conversion::TConversionOptions options;
  options.CodePage = conversion::TCodePage("CP1258");
  std::vector<std::string> lines;
  const conversion::TConversionTotals totals =
      conversion::RunConversion(folder / "source.vrb", folder / "target.vrb",
                                {[&](const std::string& line) { lines.push_back(line); }, {}}, options);
  EXPECT_EQ(1, totals.Stored);
  const std::vector<std::string> expected = {
      "Movie num=2, label=\"L\", title=\"T\", picture=\"\u00E1\" : Cannot open file \"" +
      folder / "\u00E1\". No such file or directory"};
  EXPECT_EQ(expected, lines);
}

// In CP932 the second byte of a character may be 0x5C, the backslash: as
// in Windows, it never separates names, neither when the name is looked
// for nor when it is shown.
TEST(PictureLookup, ATrailByteIsNoSeparator) {
  TTempFolder folder;
  folder.Write("\u8868\u7D19/a.jpg", {1});       // 表紙/a.jpg
  folder.Write("\u8868\u7D19/\u30BD.jpg", {2});  // 表紙/ソ.jpg, whose second byte is 0x5C too
  folder.Write(".jpg", {3});                     // what "表.jpg" would end in if 0x5C split it
  folder.Write("\x95\x5Craw.jpg", {4});          // a name copied as its bytes were
  const std::string cover = "\x95\x5C\x8E\x86";  // 表紙
  folder.Write("source.vrb", support::Catalog41({{1, "", "", cover + "\\a.jpg", {}},
                                                 {2, "", "", "C:\\Bilder\\" + cover + "\\\x83\x5C.JPG", {}},
                                                 {3, "", "", "C:\\Bilder\\\x95\x5C.jpg", {}},
                                                 {4, "", "", "\x95\x5Craw.jpg", {}}}));
  conversion::TConversionOptions options;
  options.CodePage = conversion::TCodePage("CP932");
  std::vector<std::string> lines;
  conversion::CheckConversion(folder / "source.vrb", {[&](const std::string& line) { lines.push_back(line); }, {}},
                              options);
  const std::vector<std::string> expected = {
      "Movie num=1: found \"" + folder / "\u8868\u7D19/a.jpg\" (code page)",
      "Movie num=2: found \"" + folder / "\u8868\u7D19/\u30BD.jpg\" (tail, code page, case)",
      "Movie num=3, label=\"\", title=\"\", picture=\"C:\\Bilder\\\u8868.jpg\" : Cannot open file \"" +
          folder / "C:/Bilder/\u8868.jpg\". No such file or directory",
  };
  EXPECT_EQ(expected, lines);
}

// A picture named by one short text of its code page is found under its
// decoded name; where nothing is there, the path it fails with shows that
// name whole.
TEST(PictureLookup, ShortNamesOfEveryDefaultCodePage) {
  for (const support::TCodePageSample& sample : support::CodePageSamples()) {
    SCOPED_TRACE(sample.Name);
    TTempFolder found;
    TTempFolder missing;
    found.Write(sample.Utf8, {1});
    conversion::TConversionOptions options;
    options.CodePage = conversion::TCodePage(sample.CodePage);
    conversion::TPictureLookup inFound({found.Path(), ""}, options);
    EXPECT_EQ(found / sample.Utf8, inFound.Find(sample.Text).Path);
    conversion::TPictureLookup inMissing({missing.Path(), ""}, options);
    EXPECT_EQ(missing / sample.Utf8, conversion::ShownFileText(inMissing.Find(sample.Text).Path, options.CodePage));
  }
}

// Ten thousand pictures in one folder cost one listing of it.
TEST(PictureLookup, ReadsEachFolderOncePerRun) {
  TTempFolder folder;
  const conversion::TConversionOptions options;
  conversion::TPictureLookup lookup({folder / "", ""}, options);
  for (int i = 0; i < 200; ++i) {
    folder.Write("covers/pic" + std::to_string(i) + ".jpg", {1});
  }
  for (int i = 0; i < 200; ++i) {
    const conversion::TResolvedPicture found = lookup.Find("COVERS\\PIC" + std::to_string(i) + ".JPG");
    ASSERT_EQ(folder / "covers/pic" + std::to_string(i) + ".jpg", found.Path);
  }
  EXPECT_EQ(2u, lookup.Listings().FoldersRead());  // the catalog's folder and covers/
}

// A folder reached by several paths, here through a link back to it, is
// read once whatever the path's spelling: a catalog that repeats the link
// in its pictures' paths does not read the folder again at every depth.
TEST(PictureLookup, ReadsAFolderOnceHoweverItsPathIsSpelt) {
  TTempFolder folder;
  ASSERT_EQ(0, symlink(".", (folder / "L").c_str()));
  folder.Write("covers/pic.jpg", {1});
  const conversion::TConversionOptions options;
  conversion::TPictureLookup lookup({folder / "", ""}, options);
  std::string written = "COVERS\\PIC.JPG";
  std::string found = "covers/pic.jpg";
  for (int depth = 0; depth <= 8; ++depth) {
    SCOPED_TRACE(written);
    const conversion::TResolvedPicture picture = lookup.Find(written);
    EXPECT_EQ(folder / found, picture.Path);
    EXPECT_TRUE(picture.FoundBy.Case);
    written = (depth % 2 == 0 ? "l\\" : "L\\") + written;
    found = "L/" + found;
  }
  EXPECT_EQ(2u, lookup.Listings().FoldersRead());  // the catalog's folder and covers/
}

// Links to other folders lead to those folders' own names, and a folder
// listed once keeps that listing for the run: a file put there afterwards
// is found by its exact name only, however the folder is reached.
TEST(PictureLookup, LinkedFoldersKeepTheirOwnNamesAndTheirFirstListing) {
  TTempFolder folder;
  folder.Write("one/cover.jpg", {1});
  folder.Write("two/cover.jpg", {2});
  ASSERT_EQ(0, symlink("one", (folder / "first").c_str()));
  ASSERT_EQ(0, symlink("two", (folder / "second").c_str()));
  ASSERT_EQ(0, symlink("one", (folder / "again").c_str()));
  const conversion::TConversionOptions options;
  conversion::TPictureLookup lookup({folder / "", ""}, options);
  EXPECT_EQ(folder / "first/cover.jpg", lookup.Find("FIRST\\COVER.JPG").Path);
  EXPECT_EQ(folder / "second/cover.jpg", lookup.Find("SECOND\\COVER.JPG").Path);
  folder.Write("one/late.jpg", {3});
  EXPECT_EQ(folder / "again/late.jpg", lookup.Find("AGAIN\\late.jpg").Path);
  EXPECT_EQ(folder / "AGAIN/LATE.JPG", lookup.Find("AGAIN\\LATE.JPG").Path);  // not found: fails as written
  EXPECT_EQ(3u, lookup.Listings().FoldersRead());                             // the catalog's folder, one/ and two/
}

// A folder that can be entered but not read (0111, its owner included, who
// runs the test when it is not root) lists nothing; a name in it as written
// is found all the same, after a folder matched by case.
TEST(PictureLookup, ANameAsWrittenNeedsNoListing) {
  TTempFolder folder;
  folder.Write("covers/matrix.jpg", {1});
  ASSERT_EQ(0, chmod(folder.Path().c_str(), 0755));
  ASSERT_EQ(0, chmod((folder / "covers").c_str(), 0111));
  support::AsUnprivilegedUser([&] {
    const conversion::TConversionOptions options;
    conversion::TPictureLookup lookup({folder / "", ""}, options);
    const struct {
      const char* Picture;
      std::string Path;
      bool ByCase;
    } cases[] = {
        {"covers\\matrix.jpg", folder / "covers/matrix.jpg", false},
        {"COVERS\\matrix.jpg", folder / "covers/matrix.jpg", true},
        // Another case of the name itself would need the listing: the path as written then fails.
        {"COVERS\\Matrix.jpg", folder / "COVERS/Matrix.jpg", false},
    };
    for (const auto& row : cases) {
      SCOPED_TRACE(row.Picture);
      const conversion::TResolvedPicture found = lookup.Find(row.Picture);
      EXPECT_EQ(row.Path, found.Path);
      EXPECT_EQ(row.ByCase, found.FoundBy.Case);
      EXPECT_EQ("", found.Failure);
    }
  });
}

}  // namespace
