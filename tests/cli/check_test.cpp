// The check: it must report exactly what a conversion of the same catalog
// reports, end with the right exit status, and leave every file alone.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "conversion/conversion_run.h"
#include "mixed_catalog.h"
#include "stream_process.h"
#include "support/child_process.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

using support::RunProgram;
using support::TTempFolder;

const std::string Program = VRB_IMPORT_PATH;

// The program where the user 65534 can start it: the build tree may lie in
// a folder that only its owner may enter, as a fresh clone under mktemp
// does. Called before the test drops root.
std::string UnprivilegedProgram() {
  if (geteuid() != 0) return Program;
  static const TTempFolder folder;
  static const std::string copy = [] {
    const std::string path = folder / "vrb-import";
    std::filesystem::copy_file(Program, path);
    chmod(folder.Path().c_str(), 0755);
    chmod(path.c_str(), 0755);
    return path;
  }();
  return copy;
}

struct TReport {
  conversion::TConversionTotals Totals;
  std::vector<std::string> Lines;
  std::vector<std::pair<int, int>> Progress;
};

conversion::TConversionEvents Recording(TReport& report) {
  return {[&report](const std::string& line) { report.Lines.push_back(line); },
          [&report](int done, int total) { report.Progress.emplace_back(done, total); }};
}

TEST(Check, ReportsTheSameMoviesLinesAndTotalsAsTheConversion) {
  // Includes a picture its user may not read.
  support::AsUnprivilegedUser([] {
    TTempFolder folder;
    const support::TMixedCatalog catalog = support::WriteMixedCatalog(folder);

    TReport check;
    check.Totals = conversion::CheckConversion(catalog.Source, Recording(check));
    TReport run;
    run.Totals = conversion::RunConversion(catalog.Source, folder / "target.vrb", Recording(run));

    EXPECT_EQ(catalog.Failed, check.Lines);
    EXPECT_EQ(run.Lines, check.Lines);
    EXPECT_EQ(run.Progress, check.Progress);
    const auto fields = [](const conversion::TConversionTotals& t) {
      return std::make_tuple(t.Movies, t.LinkedPictures, t.Stored, t.Failed, t.AlreadyStored);
    };
    EXPECT_EQ(std::make_tuple(catalog.Movies, catalog.Linked, catalog.Stored, static_cast<int>(catalog.Failed.size()),
                              catalog.AlreadyStored),
              fields(check.Totals));
    EXPECT_EQ(fields(run.Totals), fields(check.Totals));
  });
}

TEST(Check, ProgramPrintsTheConversionsLinesThenTheTotals) {
  const std::string program = UnprivilegedProgram();
  // Includes a picture its user may not read.
  support::AsUnprivilegedUser([&] {
    TTempFolder folder;
    const support::TMixedCatalog catalog = support::WriteMixedCatalog(folder);

    const auto check = RunProgram(program, {"--check", "source.vrb"}, folder.Path());
    const auto run = RunProgram(program, {"source.vrb", "target.vrb"}, folder.Path());

    ASSERT_FALSE(check.TimedOut);
    ASSERT_FALSE(run.TimedOut);
    const std::string lines = support::JoinedLines(catalog.Failed);
    EXPECT_EQ(lines + conversion::ConversionFinishedText + "\n", run.Out);
    const std::string totals = std::to_string(catalog.Movies) + " movies, " + std::to_string(catalog.Linked) +
                               " linked pictures: 2 would be stored, " + std::to_string(catalog.Failed.size()) +
                               " would fail, 1 already stored\n";
    EXPECT_EQ(lines + totals, check.Out);
    EXPECT_EQ("", check.Err);
    EXPECT_EQ(3, check.ExitCode);
    EXPECT_EQ(4, run.ExitCode);
  });
}

TEST(Check, ExitStatusesAndWhatGoesWhere) {
  struct TCase {
    const char* Name;
    std::vector<std::uint8_t> Catalog;  // written as source.vrb unless empty
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Out, Err;  // "%F" stands for the folder's path
  };
  const std::vector<std::uint8_t> cover = {1, 2, 3};
  const std::string noCatalog = "not a catalog at all";
  const TCase cases[] = {
      {"every picture found",
       support::Catalog41({{1, "", "", "cover.jpg", {}}}),
       {"--check", "source.vrb"},
       0,
       "1 movie, 1 linked picture: 1 would be stored, 0 would fail, 0 already stored\n",
       ""},
      {"no movies",
       support::Catalog41({}),
       {"--check", "source.vrb"},
       0,
       "0 movies, 0 linked pictures: 0 would be stored, 0 would fail, 0 already stored\n",
       ""},
      {"option after the name",
       support::Catalog41({{1, "", "", "", cover}}),
       {"source.vrb", "--check"},
       0,
       "1 movie, 0 linked pictures: 0 would be stored, 0 would fail, 1 already stored\n",
       ""},
      {"a picture missing",
       support::Catalog41({{7, "L", "T", "gone.jpg", {}}, {8, "", "", "cover.jpg", {}}}),
       {"--check", "source.vrb"},
       3,
       "Movie num=7, label=\"L\", title=\"T\", picture=\"gone.jpg\" : Cannot open file \"%Fgone.jpg\". "
       "No such file or directory\n"
       "2 movies, 2 linked pictures: 1 would be stored, 1 would fail, 0 already stored\n",
       ""},
      {"no catalog",
       {noCatalog.begin(), noCatalog.end()},
       {"--check", "source.vrb"},
       1,
       "",
       "vrb-import: Unable to load file \"%Fsource.vrb\": Cannot identify file type from header.\n"},
      {"catalog missing",
       {},
       {"--check", "source.vrb"},
       1,
       "",
       "vrb-import: Unable to load file \"%Fsource.vrb\": Cannot open file \"%Fsource.vrb\". No such file or "
       "directory.\n"},
      {"a target as well",
       support::Catalog41({}),
       {"--check", "source.vrb", "target.vrb"},
       2,
       "",
       "vrb-import: Expected one source file to check, got 2 names\n" + std::string(cli::TryHelpText) + "\n"},
  };
  const auto withFolder = [](std::string text, const std::string& folder) {
    for (std::size_t at = text.find("%F"); at != std::string::npos; at = text.find("%F", at + folder.size())) {
      text.replace(at, 2, folder);
    }
    return text;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    folder.Write("cover.jpg", cover);
    if (!c.Catalog.empty()) folder.Write("source.vrb", c.Catalog);
    const auto result = RunProgram(Program, c.Arguments, folder.Path());
    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(c.ExitCode, result.ExitCode);
    EXPECT_EQ(withFolder(c.Out, folder / ""), result.Out);
    EXPECT_EQ(withFolder(c.Err, folder / ""), result.Err);
  }
}

// Every entry under `folder` with its kind, size and modification time.
std::map<std::string, std::tuple<int, long long, long long, long long>> Listing(const std::string& folder) {
  std::map<std::string, std::tuple<int, long long, long long, long long>> listing;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) != 0) throw std::runtime_error("lstat failed");
    listing[entry.path().string()] = {static_cast<int>(info.st_mode), static_cast<long long>(info.st_size),
                                      static_cast<long long>(info.st_mtim.tv_sec),
                                      static_cast<long long>(info.st_mtim.tv_nsec)};
  }
  return listing;
}

TEST(Check, WritesNothing) {
  const std::string program = UnprivilegedProgram();
  // Includes a picture its user may not read.
  support::AsUnprivilegedUser([&] {
    TTempFolder folder;
    support::WriteMixedCatalog(folder);
    const auto before = Listing(folder.Path());

    const auto result = RunProgram(program, {"--check", "source.vrb"}, folder.Path());

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(3, result.ExitCode);
    EXPECT_EQ(before, Listing(folder.Path()));
  });
}

// Under an address-space limit far below the picture's size the conversion
// cannot hold the picture, while the check, which reads only its start,
// still finds it fine. Sanitizers reserve more address space than any such
// limit allows.
// A picture four times the address space allowed: the check reads its
// start only, the conversion copies it into the target in chunks.
TEST(Check, KeepsNoPictureInMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit and AddressSanitizer exclude each other";
#else
  constexpr std::int64_t PictureSize = std::int64_t{1} << 30;
  TTempFolder folder;
  folder.Write("big.jpg", {0xFF, 0xD8});
  std::filesystem::resize_file(folder / "big.jpg", PictureSize);
  folder.Write("source.vrb", support::Catalog41({{1, "L", "T", "big.jpg", {}}}));
  const auto limited = [&](const std::string& arguments) {
    return support::RunWithStreams("/bin/sh", {"-c", "ulimit -v 262144 && exec \"" + Program + "\" " + arguments},
                                   folder.Path(), support::TErrorStream::Pipe, std::chrono::seconds(120));
  };

  const auto check = limited("--check source.vrb");
  const auto run = limited("source.vrb target.vrb");

  ASSERT_FALSE(check.TimedOut);
  ASSERT_FALSE(run.TimedOut);
  EXPECT_EQ("1 movie, 1 linked picture: 1 would be stored, 0 would fail, 0 already stored\n", check.Out);
  EXPECT_EQ(0, check.ExitCode);
  EXPECT_EQ(std::string(conversion::ConversionFinishedText) + "\n", run.Out);
  EXPECT_EQ(0, run.ExitCode);

  // The record as it would be with the picture's first two bytes, its size
  // field then set to the whole picture's: the zeros follow.
  std::vector<std::uint8_t> expected = support::Catalog41({{1, "L", "T", ".jpg", {0xFF, 0xD8}}});
  const std::size_t sizeField = expected.size() - 2 - 4;
  for (int i = 0; i < 4; ++i) expected[sizeField + i] = static_cast<std::uint8_t>(PictureSize >> (8 * i));
  ASSERT_EQ(static_cast<std::uintmax_t>(PictureSize) - 2 + expected.size(),
            std::filesystem::file_size(folder / "target.vrb"));
  std::ifstream target(folder / "target.vrb", std::ios::binary);
  std::vector<std::uint8_t> start(expected.size());
  target.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()));
  EXPECT_EQ(expected, start);
  target.seekg(-4096, std::ios::end);
  std::vector<char> tail(4096, 1);
  target.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  EXPECT_EQ(std::vector<char>(4096, 0), tail);
#endif
}

}  // namespace
