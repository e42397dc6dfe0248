// The run as a whole: which movies it touches, where it finds the source,
// the target and the pictures, what it reports, and how it fails.

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "conversion/conversion_run.h"
#include "runtime/exceptions.h"
#include "runtime/filenames.h"
#include "support/current_folder.h"
#include "support/damaged_catalog.h"
#include "support/movie_bytes.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"

namespace {

using namespace std::string_literals;

using support::Catalog41;
using support::TCurrentFolder;
using support::TMovieFixture;
using support::TTempFolder;

// The zero byte in the middle would cut the picture short if it were ever handled as a C string.
// The bytes need not form a real image, since the tests only compare them.
const std::vector<std::uint8_t> Cover = {'J', 'P', 'E', 'G', 0, 1, 2};
const std::vector<std::uint8_t> Stored = {'P', 'N', 'G', 9};

struct TRunResult {
  conversion::TConversionTotals Totals;
  std::vector<std::string> Lines;
  std::vector<std::pair<int, int>> Progress;
};

// The callbacks fill the result while the run goes on. If RunConversion throws, the result is lost
// with it, so tests that look at the lines after a failure build their own events instead of
// calling this.
TRunResult Convert(const std::string& source, const std::string& target) {
  TRunResult result;
  result.Totals = conversion::RunConversion(source, target,
                                            {[&](const std::string& line) { result.Lines.push_back(line); },
                                             [&](int done, int total) { result.Progress.emplace_back(done, total); }});
  return result;
}

// Reads the file into a fresh list, so that what the tests compare is what reached the disk and
// not what the run held in memory.
cat::TRef<cat::TMovieList> Load(const std::string& path) {
  cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(path);
  return list;
}

TEST(ConversionRun, TouchesOnlyLinkedPicturesAndCountsEveryKind) {
  TTempFolder folder;
  folder.Write("cover.jpg", Cover);
  // One movie of each kind: a linked picture that exists, a stored one whose name is a full path,
  // none at all, and a linked one whose file is missing.
  folder.Write("source.vrb", Catalog41({
                                 {1, "A", "Linked", "cover.jpg", {}},
                                 {2, "B", "Stored under a full path", "/elsewhere/pictures/old.png", Stored},
                                 {3, "C", "No picture", "", {}},
                                 {4, "D", "Missing", "gone.jpg", {}},
                             }));

  const TRunResult run = Convert(folder / "source.vrb", folder / "target.vrb");

  EXPECT_EQ(4, run.Totals.Movies);
  // Movies 1 and 4 link a picture; one is stored and one fails, which adds up to the 2. Movie 2
  // counts only as already stored, and movie 3 in none of the picture totals.
  EXPECT_EQ(2, run.Totals.LinkedPictures);
  EXPECT_EQ(1, run.Totals.Stored);
  EXPECT_EQ(1, run.Totals.Failed);
  EXPECT_EQ(1, run.Totals.AlreadyStored);
  // The total is the number of linked pictures, not of movies. The first report comes with nothing
  // done, and the failed picture of movie 4 counts as done too.
  const std::vector<std::pair<int, int>> progress = {{0, 2}, {1, 2}, {2, 2}};
  EXPECT_EQ(progress, run.Progress);
  ASSERT_EQ(1u, run.Lines.size());
  // The division binds tighter than the plus, so the folder is joined to the whole literal after
  // it, which carries the file name and the rest of the message.
  EXPECT_EQ("Movie num=4, label=\"D\", title=\"Missing\", picture=\"gone.jpg\" : Cannot open file \"" +
                folder / "gone.jpg\". No such file or directory",
            run.Lines[0]);

  const auto target = Load(folder / "target.vrb");
  ASSERT_EQ(4, target->Count());
  // A picture taken in keeps only its extension as its name, one that was stored before keeps its
  // full path, and one that could not be read loses its name.
  const std::vector<std::string> pictures = {".jpg", "/elsewhere/pictures/old.png", "", ""};
  const std::vector<bool> present = {true, true, false, false};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(target->Items(i)->OriginalTitle());
    EXPECT_EQ(i + 1, target->Items(i)->Number());
    EXPECT_EQ(pictures[i], target->Items(i)->Picture());
    EXPECT_EQ(present[i], target->Items(i)->PictureData.has_value());
  }
  EXPECT_EQ(Cover, support::PictureBytes(target->Items(0)->PictureData));
  EXPECT_EQ(Stored, support::PictureBytes(target->Items(1)->PictureData));
  EXPECT_EQ("Info 1", target->Properties.CatalogInfo1);
  EXPECT_EQ("Info 4", target->Properties.CatalogInfo4);
}

// A program that ends after the run can keep the catalog from being
// destroyed: it is handed over as the run left it, once the target is
// complete on disk; the check hands over the catalog it loaded.
TEST(ConversionRun, HandsTheCatalogOverOnceTheTargetIsWritten) {
  TTempFolder folder;
  folder.Write("cover.jpg", Cover);
  folder.Write("source.vrb", Catalog41({{1, "A", "Linked", "cover.jpg", {}}, {2, "B", "Missing", "gone.jpg", {}}}));
  cat::TRef<cat::TMovieList> kept;
  // No catalog has this count, so a callback that never ran cannot pass for one that saw the
  // target.
  int targetMoviesThen = -1;
  conversion::TConversionEvents events;
  events.KeepCatalog = [&](cat::TRef<cat::TMovieList> catalog) {
    kept = std::move(catalog);
    // The target is loaded inside the callback, which is what shows the order: handed over any
    // earlier, the catalog would arrive before a file with both movies could be read.
    targetMoviesThen = Load(folder / "target.vrb")->Count();
  };
  conversion::RunConversion(folder / "source.vrb", folder / "target.vrb", events);
  ASSERT_TRUE(kept);
  EXPECT_EQ(2, targetMoviesThen);
  ASSERT_EQ(2, kept->Count());
  // The catalog handed over is the converted one: its first picture already has the short name and
  // the missing one has none.
  EXPECT_EQ(".jpg", kept->Items(0)->Picture());
  EXPECT_EQ("", kept->Items(1)->Picture());

  // Without the reset the next assertion would pass on the catalog left from the run. The callback
  // still loads target.vrb, so the check has to come after the run that wrote it.
  kept.reset();
  conversion::CheckConversion(folder / "source.vrb", events);
  ASSERT_TRUE(kept);
  EXPECT_EQ(2, kept->Count());
}

// A catalog that cannot be read to its end: the run says so before any
// picture line, with a line for the span it read past, counts what it
// read, converts it into another file, and does not save it over the
// catalog itself; without recovery, the movies before the damage only.
TEST(ConversionRun, DamagedCatalogIsReportedFirstAndNotSavedOverItself) {
  // Four movies with the damage in the second: recovery gives 1, 3 and 4, and reading without it
  // ends after movie 1.
  const support::TDamagedCatalog catalog = support::DamagedCatalog(4, 2, support::TDamage::LengthField, "gone.jpg");
  for (const bool recover : {true, false}) {
    SCOPED_TRACE(recover ? "recovering" : "not recovering");
    TTempFolder folder;
    folder.Write("source.vrb", catalog.Bytes);
    conversion::TConversionOptions options;
    options.Recover = recover;
    std::vector<std::string> lines;
    const conversion::TConversionEvents events{[&](const std::string& line) { lines.push_back(line); }, {}};

    const conversion::TConversionTotals totals =
        conversion::RunConversion(folder / "source.vrb", folder / "target.vrb", events, options);

    // The damage line is expected either way, the span line only when the run reads past the
    // damage; both stand before the first picture line.
    std::vector<std::string> expected = {support::DamagedLine(folder / "source.vrb", catalog)};
    if (recover) expected.push_back(support::DamagedSpanLine(folder / "source.vrb", catalog));
    const std::vector<int> numbers = recover ? std::vector<int>{1, 3, 4} : std::vector<int>{1};
    for (int number : numbers) {
      expected.push_back("Movie num=" + std::to_string(number) + ", label=\"L" + std::to_string(number) +
                         "\", title=\"T\", picture=\"gone.jpg\" : Cannot open file \"" + folder / "gone.jpg" +
                         "\". No such file or directory");
    }
    EXPECT_EQ(expected, lines);
    // The total counts the movies that were read, so it is 3 with recovery and 1 without, never
    // the 4 the catalog was made with.
    EXPECT_EQ(static_cast<int>(numbers.size()), totals.Movies);
    EXPECT_FALSE(totals.SourceLoad.Complete);
    EXPECT_EQ(catalog.CompleteEnd, totals.SourceLoad.CompleteEnd);
    EXPECT_EQ(static_cast<std::int64_t>(catalog.Bytes.size()), totals.SourceLoad.FileSize);
    const auto target = Load(folder / "target.vrb");
    ASSERT_EQ(static_cast<int>(numbers.size()), target->Count());
    for (std::size_t i = 0; i < numbers.size(); ++i)
      EXPECT_EQ(numbers[i], target->Items(static_cast<int>(i))->Number());

    // The events still write into this vector, so it is emptied for the second run's lines to be
    // judged alone.
    lines.clear();
    try {
      // The target is given as a bare name, which resolves against the source's folder and so
      // means the source itself. The two texts differ, so comparing them as given would not reveal
      // it.
      conversion::RunConversion(folder / "source.vrb", "source.vrb", events, options);
      ADD_FAILURE() << "saved over the damaged source";
    } catch (const rt::Exception& failure) {
      EXPECT_EQ("Unable to save file \"" + folder / "source.vrb" +
                    "\": The source catalog is damaged; saving over it would lose the movies after byte " +
                    std::to_string(catalog.CompleteEnd),
                failure.Message);
    }
    // Only the damage lines are repeated, two with recovery and one without: the run refuses
    // before it tries a picture.
    EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.begin() + (recover ? 2 : 1)), lines);
    EXPECT_EQ(catalog.Bytes, support::ReadFile(folder / "source.vrb"));
  }
}

// A catalog or target whose name is no UTF-8 (as Windows names arrive)
// shows in the damaged-catalog line and the stop message decoded, as in the
// picture lines: the log is UTF-8.
TEST(ConversionRun, NamesThatAreNoUtf8AreDecodedInTheCatalogAndStopLines) {
  TTempFolder folder;
  const support::TDamagedCatalog catalog = support::DamagedCatalog(3, 3, support::TDamage::TornTail, "gone.jpg");
  // The byte E9 followed by 'l' is not valid UTF-8, so the name on disk differs from the decoded
  // one in the expected lines, which has the two-byte form.
  folder.Write("Am\xE9lie.vrb", catalog.Bytes);
  conversion::TConversionEvents events;
  std::vector<std::string> lines;
  events.Log = [&](const std::string& line) { lines.push_back(line); };
  // The answer is yes from the first ask on, so the run ends before a picture is tried and the
  // movies' missing gone.jpg leaves no line.
  events.StopRequested = [] { return true; };
  try {
    conversion::RunConversion(folder / "Am\xE9lie.vrb", folder / "Caf\xE9.vrb", events);
    ADD_FAILURE() << "the run did not stop";
  } catch (const conversion::EConversionStopped& stopped) {
    // The target was not there before, and is not now.
    EXPECT_EQ("Conversion stopped; " + folder / "Caf\u00E9.vrb" + " was not created", stopped.Message);
  }
  const std::vector<std::string> expected = {support::DamagedLine(folder / "Am\u00E9lie.vrb", catalog),
                                             support::DamagedSpanLine(folder / "Am\u00E9lie.vrb", catalog)};
  EXPECT_EQ(expected, lines);
}

TEST(ConversionRun, EmptyCatalogIsWrittenAs41WithHeaderAndDefinitions) {
  TTempFolder folder;
  // The source is built byte by byte in the 4.1 layout because the target is compared with it as a
  // whole: with no movies to convert, header and definition must come out exactly as they went in.
  testbytes::TBytes source;
  source.Raw(testbytes::Signature("VRB_4.1"));
  source.Str("Catalog").Str("of").Str("nothing").Str("yet");
  source.Str("custom 1").Str("custom 2").Int32(1);                 // one definition
  source.Str("Studio");                                            // tag
  source.Str("Studio").Str("");                                    // FieldName, ExtraText1
  source.Str("ftString").Str("none").Str("");                      // type, DefaultValue, ExtraText2
  // The s suffix keeps the three zero bytes after the comma; as a plain C string the literal would
  // end at the first of them and the record would be three bytes short.
  source.Byte(0).Raw(",\0\0\0"s).Byte(0).Byte(0).Byte(0).Str("");  // option bytes, ExtraText3
  folder.Write("source.vrb", source.Data);

  const TRunResult run = Convert(folder / "source.vrb", folder / "target.vrb");

  EXPECT_EQ(0, run.Totals.Movies);
  // Even with no picture to convert there is one progress report, with zero of zero.
  const std::vector<std::pair<int, int>> progress = {{0, 0}};
  EXPECT_EQ(progress, run.Progress);
  EXPECT_EQ(source.Data, support::ReadFile(folder / "target.vrb"));
}

TEST(ConversionRun, OlderFormatIsWrittenAs41) {
  TTempFolder folder;
  folder.Write("cover.jpg", Cover);
  testbytes::TBytes source;
  source.Raw(testbytes::Signature("VRB_3.5"));
  source.Str("1").Str("2").Str("3").Str("4");
  // The record is made in the 4.1 layout and then cut down to the older one.
  testbytes::TBytes record = support::MovieRecord41({5, "L", "T", "cover.jpg", {}});
  // A 3.5 record lacks the ColorTag that follows the eight leading integers.
  record.Data.erase(record.Data.begin() + 32, record.Data.begin() + 36);
  source.Append(record);
  folder.Write("source.vrb", source.Data);

  Convert(folder / "source.vrb", folder / "target.vrb");

  const std::vector<std::uint8_t> target = support::ReadFile(folder / "target.vrb");
  // The next line builds a string from the first 65 bytes, which would read past the end of a
  // shorter file, so the test has to stop here in that case.
  ASSERT_GE(target.size(), 65u);
  EXPECT_EQ(testbytes::Signature("VRB_4.1"), std::string(target.begin(), target.begin() + 65));
  const auto list = Load(folder / "target.vrb");
  EXPECT_EQ(41, list->LoadedVersion);
  ASSERT_EQ(1, list->Count());
  EXPECT_EQ(".jpg", list->Items(0)->Picture());
  EXPECT_EQ(Cover, support::PictureBytes(list->Items(0)->PictureData));
}

TEST(ConversionRun, SourceCanBeTheTarget) {
  TTempFolder folder;
  folder.Write("cover.jpg", Cover);
  folder.Write("catalog.vrb", Catalog41({{1, "", "", "cover.jpg", {}}}));

  // Both paths are the same, so the source has to be read in full before the new file takes its
  // place; the reload then finds the movie with its picture stored.
  Convert(folder / "catalog.vrb", folder / "catalog.vrb");

  const auto list = Load(folder / "catalog.vrb");
  ASSERT_EQ(1, list->Count());
  EXPECT_EQ(".jpg", list->Items(0)->Picture());
  EXPECT_EQ(Cover, support::PictureBytes(list->Items(0)->PictureData));
}

// The source resolves against the current folder once; the target and the
// pictures against the source's folder; the current folder stays as it was.
TEST(ConversionRun, RelativePathsAndTheCurrentFolder) {
  TTempFolder folder;
  folder.Write("catalogs/cover.jpg", Cover);
  folder.Write("catalogs/source.vrb", Catalog41({{1, "", "", "cover.jpg", {}}}));
  // A decoy in the current folder: a run that looked for pictures there would still log nothing,
  // and only the comparison of the bytes would tell.
  folder.Write("cover.jpg", {'w', 'r', 'o', 'n', 'g'});
  const TCurrentFolder current(folder.Path());
  // Taken after the test's own change of folder, so that the later comparison concerns the run
  // alone.
  const std::string before = rt::GetCurrentDir();

  const TRunResult run = Convert("catalogs/source.vrb", "target.vrb");

  EXPECT_EQ(before, rt::GetCurrentDir());
  EXPECT_TRUE(run.Lines.empty());
  // The target's name is relative as well, and must not end up in the current folder.
  EXPECT_FALSE(support::FileExists(folder / "target.vrb"));
  const auto list = Load(folder / "catalogs/target.vrb");
  ASSERT_EQ(1, list->Count());
  EXPECT_EQ(Cover, support::PictureBytes(list->Items(0)->PictureData));
}

// The source's folder ends at its last '/', '\\' or ':', as in the browse
// buttons, so a ':' or '\\' in the file name moves the base of the target
// and the pictures.
// Only '/' separates folders in this system's paths; '\\' and ':' are
// characters of the catalog's name.
TEST(ConversionRun, SourceFolderEndsAtTheLastSlash) {
  struct TCase {
    const char* Source;  // in the test's folder
    const char* Base;    // where the picture and the target are taken from
    const char* Decoy;   // where a split at '\\' or ':' would look
  };
  // In the last case the '/' gives the base "sub/", while a split at the ':' would give "sub/films
  // 10:" and find the decoy there. The first case has its decoy one folder above the source.
  const TCase cases[] = {
      {"plain/source.vrb", "plain/", "cover.jpg"},
      {"colon:source.vrb", "", "colon:/cover.jpg"},
      {"back\\source.vrb", "", "back\\/cover.jpg"},
      {"sub/films 10:30.vrb", "sub/", "sub/films 10:/cover.jpg"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    TTempFolder folder;
    folder.Write(c.Source, Catalog41({{1, "", "", "cover.jpg", {}}}));
    folder.Write(c.Decoy, {'w', 'r', 'o', 'n', 'g'});
    // Base is a plain char pointer, and two of those cannot be added; the s suffix makes the sum a
    // std::string.
    folder.Write(c.Base + "cover.jpg"s, Cover);

    const TRunResult run = Convert(folder / c.Source, "target.vrb");

    EXPECT_TRUE(run.Lines.empty());
    // This stops the case before Load, so that a target written to the wrong place is reported as
    // missing and not as a failed load.
    ASSERT_TRUE(support::FileExists(folder / (c.Base + "target.vrb"s)));
    const auto list = Load(folder / (c.Base + "target.vrb"s));
    ASSERT_EQ(1, list->Count());
    ASSERT_TRUE(list->Items(0)->PictureData.has_value());
    EXPECT_EQ(Cover, support::PictureBytes(list->Items(0)->PictureData));
  }
}

TEST(ConversionRun, RunsAppendToTheSameLog) {
  TTempFolder folder;
  folder.Write("first.vrb", Catalog41({{1, "", "", "one.jpg", {}}, {2, "", "", "two.jpg", {}}}));
  folder.Write("second.vrb", Catalog41({{3, "", "", "three.jpg", {}}}));
  std::vector<std::string> log;
  // Both runs get the same events and so write into one vector; the second run must add its line
  // after the two of the first.
  const conversion::TConversionEvents events{[&](const std::string& line) { log.push_back(line); }, {}};

  conversion::RunConversion(folder / "first.vrb", folder / "first-out.vrb", events);
  conversion::RunConversion(folder / "second.vrb", folder / "second-out.vrb", events);

  ASSERT_EQ(3u, log.size());
  EXPECT_NE(std::string::npos, log[0].find("picture=\"one.jpg\""));
  EXPECT_NE(std::string::npos, log[1].find("picture=\"two.jpg\""));
  EXPECT_NE(std::string::npos, log[2].find("picture=\"three.jpg\""));
}

TEST(ConversionRun, LoadFailureWritesNothing) {
  TTempFolder folder;
  folder.Write("not.vrb", testbytes::Bytes("just some text, no catalog"));
  // The lines are kept outside the try block so that they can be checked once the run has thrown.
  std::vector<std::string> lines;
  try {
    conversion::RunConversion(folder / "not.vrb", folder / "target.vrb",
                              {[&](const std::string& line) { lines.push_back(line); }, {}});
    // FAIL records the failure and returns from the test without throwing, so the catch below does
    // not see it.
    FAIL() << "the load did not fail";
  } catch (const rt::Exception& e) {
    EXPECT_EQ("Unable to load file \"" + folder / "not.vrb\": Cannot identify file type from header", e.Message);
  }
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(support::FileExists(folder / "target.vrb"));
}

TEST(ConversionRun, SaveFailureLeavesAsTheSaveMessage) {
  TTempFolder folder;
  folder.Write("source.vrb", Catalog41({}));
  try {
    // The catalog has no movies, so no picture can fail first. The target resolves against the
    // source's folder, which is why the message shows the full path.
    Convert(folder / "source.vrb", "no-such-folder/target.vrb");
    FAIL() << "the save did not fail";
  } catch (const rt::Exception& e) {
    EXPECT_EQ("Cannot create file \"" + folder / "no-such-folder/target.vrb\". No such file or directory", e.Message);
  }
  // A missing folder is reported, not created along the way.
  EXPECT_FALSE(support::FileExists(folder / "no-such-folder"));
}

}  // namespace
