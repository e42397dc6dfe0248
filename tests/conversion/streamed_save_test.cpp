// The conversion writes each record as soon as its picture is through, and
// none of that shows: the file is the one a save after loading every picture
// gives, and a save that fails, at its start or midway, still lets every
// picture be tried and logged before its message, and leaves the target as
// it was.

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "conversion/conversion_run.h"
#include "runtime/exceptions.h"
#include "runtime/filenames.h"
#include "support/forked_child.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::Catalog41;
using support::TTempFolder;

// `size` bytes that differ from picture to picture, so that bytes left
// over from an earlier picture would show.
std::vector<std::uint8_t> PictureBytes(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

// Pictures that grow and shrink, some larger than the file stream's buffer,
// between pictures that fail, a stored one and none at all.
void WriteSource(const TTempFolder& folder) {
  folder.Write("large.jpg", PictureBytes(300 * 1024, 1));
  folder.Write("small.png", PictureBytes(5 * 1024, 2));
  folder.Write("larger.jpg", PictureBytes(400 * 1024, 3));
  folder.Write("middle.gif", PictureBytes(70 * 1024, 4));
  folder.Write("empty.jpg", {});
  folder.Write("source.vrb", Catalog41({
                                 {1, "A", "Large", "large.jpg", {}},
                                 {2, "B", "Gone first", "gone1.jpg", {}},
                                 {3, "C", "Small", "small.png", {}},
                                 {4, "D", "Stored", "/old/stored.png", {'P', 'N', 'G'}},
                                 {5, "E", "Larger", "larger.jpg", {}},
                                 {6, "F", "Empty", "empty.jpg", {}},
                                 {7, "G", "Middle", "middle.gif", {}},
                                 {8, "H", "None", "", {}},
                                 {9, "I", "Gone last", "gone2.jpg", {}},
                             }));
}

std::vector<std::string> ExpectedLines(const TTempFolder& folder) {
  return {
      "Movie num=2, label=\"B\", title=\"Gone first\", picture=\"gone1.jpg\" : Cannot open file \"" +
          folder / "gone1.jpg\". No such file or directory",
      "Movie num=6, label=\"F\", title=\"Empty\", picture=\"empty.jpg\" : Picture file is empty",
      "Movie num=9, label=\"I\", title=\"Gone last\", picture=\"gone2.jpg\" : Cannot open file \"" +
          folder / "gone2.jpg\". No such file or directory",
  };
}

const std::vector<std::pair<int, int>> ExpectedProgress = {{0, 7}, {1, 7}, {2, 7}, {3, 7},
                                                           {4, 7}, {5, 7}, {6, 7}, {7, 7}};

struct TFailedRun {
  std::vector<std::string> Lines;
  std::vector<std::pair<int, int>> Progress;
  std::string Message;  // empty when the run succeeded
};

TFailedRun RunExpectingFailure(const std::string& source, const std::string& target) {
  TFailedRun run;
  try {
    conversion::RunConversion(source, target,
                              {[&](const std::string& line) { run.Lines.push_back(line); },
                               [&](int done, int total) { run.Progress.emplace_back(done, total); }});
  } catch (const rt::Exception& e) {
    run.Message = e.Message;
  }
  return run;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.push_back(std::filesystem::relative(entry.path(), folder));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What the file held when the run kept every picture in memory until the
// save: the list loaded, each linked picture stored or, failing, removed.
std::vector<std::uint8_t> SavedTheOldWay(const TTempFolder& folder) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(folder / "source.vrb");
  for (int i = 0; i < list->Count(); ++i) {
    cat::TMovie& movie = *list->Items(i);
    if (movie.PictureData || movie.Picture().empty()) continue;
    const std::vector<std::uint8_t> bytes = support::ReadFile(folder / movie.Picture());
    if (bytes.empty()) {
      movie.SetPicture({});
    } else {
      movie.PictureData = bytes;
      movie.SetPicture(rt::ExtractFileExt(movie.Picture()));
    }
  }
  list->SaveToFile(folder / "expected.vrb", 41);
  const std::vector<std::uint8_t> expected = support::ReadFile(folder / "expected.vrb");
  std::filesystem::remove(folder / "expected.vrb");
  return expected;
}

TEST(StreamedSave, TheFileIsTheOneASaveAfterLoadingEveryPictureGives) {
  TTempFolder folder;
  WriteSource(folder);
  const std::vector<std::uint8_t> expected = SavedTheOldWay(folder);

  const TFailedRun run = RunExpectingFailure(folder / "source.vrb", folder / "target.vrb");

  EXPECT_EQ("", run.Message);
  EXPECT_EQ(ExpectedLines(folder), run.Lines);
  EXPECT_EQ(ExpectedProgress, run.Progress);
  EXPECT_EQ(expected, support::ReadFile(folder / "target.vrb"));
}

TEST(StreamedSave, ATargetThatCannotBeCreatedStillLogsEveryPictureFirst) {
  struct TCase {
    const char* Name;
    const char* Target;
    const char* Reason;
  };
  const TCase cases[] = {
      {"MissingFolder", "missing/target.vrb", "No such file or directory"},
      {"TargetIsAFolder", "folder.vrb", "Is a directory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    WriteSource(folder);
    std::filesystem::create_directory(folder / "folder.vrb");
    const std::vector<std::string> before = Entries(folder.Path());

    const TFailedRun run = RunExpectingFailure(folder / "source.vrb", folder / c.Target);

    EXPECT_EQ("Cannot create file \"" + (folder / c.Target) + "\". " + c.Reason, run.Message);
    EXPECT_EQ(ExpectedLines(folder), run.Lines);
    EXPECT_EQ(ExpectedProgress, run.Progress);
    EXPECT_EQ(before, Entries(folder.Path()));
  }
}

// The run in a child whose files cannot grow past `limit` bytes (EFBIG,
// with SIGXFSZ ignored): its log lines, then its failure's message.
std::string RunWithFileSizeLimit(const std::string& source, const std::string& target, rlim_t limit) {
  return support::InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return std::string("(setrlimit failed)");
    const TFailedRun run = RunExpectingFailure(source, target);
    std::string report;
    for (const std::string& line : run.Lines) report += line + "\n";
    return report + run.Message;
  });
}

TEST(StreamedSave, AWriteFailureMidwayStillLogsEveryLaterPictureAndKeepsTheOldTarget) {
  TTempFolder folder;
  WriteSource(folder);
  const std::size_t size = SavedTheOldWay(folder).size();
  const std::vector<std::uint8_t> old = Catalog41({{1, "old", "Old target", "", {}}});
  folder.Write("target.vrb", old);
  const std::vector<std::string> before = Entries(folder.Path());
  std::string expected;
  for (const std::string& line : ExpectedLines(folder)) expected += line + "\n";
  expected += "Unable to save file \"" + (folder / "target.vrb") + "\": " + rt::SystemErrorText(EFBIG);

  // From the header to the last bytes: failing inside the first record,
  // inside and between the large ones, and at the final flush.
  std::vector<rlim_t> limits = {0, 1, 100, size - 1};
  for (std::size_t step = 1; step < 12; ++step) limits.push_back(size * step / 12);
  for (const rlim_t limit : limits) {
    SCOPED_TRACE("file size limit " + std::to_string(limit) + " of " + std::to_string(size));
    EXPECT_EQ(expected, RunWithFileSizeLimit(folder / "source.vrb", folder / "target.vrb", limit));
    EXPECT_EQ(old, support::ReadFile(folder / "target.vrb"));
    EXPECT_EQ(before, Entries(folder.Path()));
  }
  // The injector itself: a limit of exactly the size lets the run through.
  const std::string complete = RunWithFileSizeLimit(folder / "source.vrb", folder / "target.vrb", size);
  EXPECT_EQ(expected.substr(0, expected.rfind('\n') + 1), complete);
  EXPECT_EQ(size, support::ReadFile(folder / "target.vrb").size());
}

}  // namespace
