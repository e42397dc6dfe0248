// A picture that opens but cannot be read to its end, because the disk
// fails part-way or the file turns out shorter than its size said: whatever
// of its bytes had already reached the target goes again, and the file
// written is byte for byte the catalog with that movie unpictured. A disk
// that failed keeps the movie's link for another try ("; the link is
// kept"); a file cut short loses it. Either way the run's status tells
// that the target lacks something. The fault comes from the system's side,
// through a library preloaded into vrb-import.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "runtime/exceptions.h"
#include "runtime/file_stream.h"
#include "support/child_process.h"
#include "support/movie_bytes.h"
#include "support/page_cache.h"
#include "support/temp_folder.h"

namespace {

using support::TMovieFixture;
using support::TTempFolder;

TEST(PictureReadFault, TheMovieLosesItsPictureAndTheTargetHoldsNoneOfItsBytes) {
  constexpr std::size_t Buffer = rt::TFileStream::BufferSize;
  struct TCase {
    const char* Name;
    std::size_t Size;
    std::size_t FaultAt;
    const char* Kind;  // "eio": the disk fails; "eof": the file ends there
    const char* Message;
    const char* PictureAfterwards;  // the movie's picture field in the target
  };
  const TCase cases[] = {
      {"FailsAtItsFirstByte", 100 * 1024, 0, "eio", "Input/output error; the link is kept", "faulty.png"},
      {"FailsAfterTheTargetGotSomeOfIt", 3 * Buffer, 2 * Buffer + 100, "eio", "Input/output error; the link is kept",
       "faulty.png"},
      {"EndsOneByteShort", 3 * Buffer + 1, 3 * Buffer, "eof", rt::StreamReadErrorText, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    const std::vector<std::uint8_t> before = testbytes::VariedBytes(70 * 1024, 1);
    const std::vector<std::uint8_t> after = testbytes::VariedBytes(Buffer + 5, 3);
    folder.Write("before.jpg", before);
    folder.Write("faulty.png", testbytes::VariedBytes(c.Size, 2));
    folder.Write("after.gif", after);
    folder.Write("source.vrb", support::Catalog41({{1, "A", "Before", "before.jpg", {}},
                                                   {2, "B", "Faulty", "faulty.png", {}},
                                                   {3, "C", "After", "after.gif", {}}}));

    const support::TProcessResult result = support::RunProgram(
        "/usr/bin/env",
        {"LD_PRELOAD=" READ_FAULT_SHIM_PATH, "ASAN_OPTIONS=verify_asan_link_order=0",
         "READ_FAULT_FILE=" + folder / "faulty.png", "READ_FAULT_OFFSET=" + std::to_string(c.FaultAt),
         std::string("READ_FAULT_KIND=") + c.Kind, VRB_IMPORT_PATH, "source.vrb", "target.vrb"},
        folder.Path(), std::chrono::seconds(60));

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(4, result.ExitCode);
    EXPECT_EQ("Movie num=2, label=\"B\", title=\"Faulty\", picture=\"faulty.png\" : " + std::string(c.Message) + "\n" +
                  conversion::ConversionFinishedText + "\n",
              result.Out);
    EXPECT_EQ("", result.Err);
    const std::vector<std::uint8_t> expected = support::Catalog41({{1, "A", "Before", ".jpg", before},
                                                                   {2, "B", "Faulty", c.PictureAfterwards, {}},
                                                                   {3, "C", "After", ".gif", after}});
    EXPECT_TRUE(expected == support::ReadFile(folder / "target.vrb")) << "the target differs";
  }
}

// The same faults deep in a catalog whose pictures come from the disk, so
// that the pictures after the first few are read ahead by several readers
// at once, large ones finishing after the small ones behind them: only the
// faulty picture and the missing ones fail, with their lines in catalog
// order, and the target is byte for byte what a run one picture at a time
// writes.
TEST(PictureReadFault, AmongManyPicturesReadAheadOnlyTheFaultyOneFails) {
  constexpr int Pictures = 120;
  constexpr int Faulty = 61;  // movie numbers, from 1
  const std::set<int> missing = {31, 91};
  struct TCase {
    const char* Name;
    const char* Kind;
    std::size_t FaultAt;
    const char* Message;
    const char* PictureAfterwards;
  };
  const TCase cases[] = {
      {"TheDiskFailsPartWay", "eio", 600 * 1024, "Input/output error; the link is kept", "p61.jpg"},
      {"TheFileEndsEarly", "eof", 900 * 1024, rt::StreamReadErrorText, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    std::vector<TMovieFixture> source;
    std::vector<TMovieFixture> expected;
    std::string lines;
    for (int number = 1; number <= Pictures; ++number) {
      const std::string name = "p" + std::to_string(number) + ".jpg";
      source.push_back({number, "L", "T", name, {}});
      if (missing.count(number) > 0) {
        expected.push_back({number, "L", "T", "", {}});
        lines += "Movie num=" + std::to_string(number) + ", label=\"L\", title=\"T\", picture=\"" + name +
                 "\" : Cannot open file \"" + folder / name + "\". No such file or directory\n";
        continue;
      }
      // Every seventh picture large, and the faulty one larger than its fault.
      const std::size_t size = number == Faulty  ? std::size_t{1} << 20
                               : number % 7 == 0 ? std::size_t{3} << 19
                                                 : 4096 + static_cast<std::size_t>(number) * 300;
      const std::vector<std::uint8_t> bytes = testbytes::VariedBytes(size, static_cast<std::uint8_t>(number));
      folder.Write(name, bytes);
      if (number == Faulty) {
        expected.push_back({number, "L", "T", c.PictureAfterwards, {}});
        lines += "Movie num=" + std::to_string(number) + ", label=\"L\", title=\"T\", picture=\"" + name +
                 "\" : " + c.Message + "\n";
      } else {
        expected.push_back({number, "L", "T", ".jpg", bytes});
      }
    }
    folder.Write("source.vrb", support::Catalog41(source));
    for (int number = 1; number <= Pictures; ++number) {
      if (missing.count(number) == 0 &&
          !support::EvictFromPageCache(folder / ("p" + std::to_string(number) + ".jpg"))) {
        GTEST_SKIP() << "this file system keeps the pictures in memory";
      }
    }

    const support::TProcessResult result =
        support::RunProgram("/usr/bin/env",
                            {"LD_PRELOAD=" READ_FAULT_SHIM_PATH, "ASAN_OPTIONS=verify_asan_link_order=0",
                             "READ_FAULT_FILE=" + folder / ("p" + std::to_string(Faulty) + ".jpg"),
                             "READ_FAULT_OFFSET=" + std::to_string(c.FaultAt), std::string("READ_FAULT_KIND=") + c.Kind,
                             VRB_IMPORT_PATH, "source.vrb", "target.vrb"},
                            folder.Path(), std::chrono::seconds(60));

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(4, result.ExitCode);
    EXPECT_EQ(lines + conversion::ConversionFinishedText + "\n", result.Out);
    EXPECT_EQ("", result.Err);
    EXPECT_TRUE(support::Catalog41(expected) == support::ReadFile(folder / "target.vrb")) << "the target differs";
  }
}

// The manual's idiom for converting in place: the check reads only the
// start of each picture, so a disk that fails further in passes it; the
// conversion then must not lose the path for good.
TEST(PictureReadFault, TheCheckThenInPlaceIdiomKeepsTheLinkOfAPictureTheDiskFails) {
  TTempFolder folder;
  const std::vector<std::uint8_t> good = testbytes::VariedBytes(5000, 1);
  folder.Write("good.jpg", good);
  folder.Write("faulty.png", testbytes::VariedBytes(300 * 1024, 2));
  folder.Write("films.vrb",
               support::Catalog41({{1, "A", "Good", "good.jpg", {}}, {2, "B", "Faulty", "faulty.png", {}}}));
  const auto run = [&](const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"LD_PRELOAD=" READ_FAULT_SHIM_PATH, "ASAN_OPTIONS=verify_asan_link_order=0",
                                      "READ_FAULT_FILE=" + folder / "faulty.png", "READ_FAULT_OFFSET=200000",
                                      VRB_IMPORT_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return support::RunProgram("/usr/bin/env", words, folder.Path(), std::chrono::seconds(60));
  };

  const support::TProcessResult check = run({"--check", "films.vrb"});
  EXPECT_EQ(0, check.ExitCode) << check.Out;
  const support::TProcessResult convert = run({"films.vrb", "films.vrb"});
  EXPECT_EQ(4, convert.ExitCode);
  EXPECT_EQ(
      "Movie num=2, label=\"B\", title=\"Faulty\", picture=\"faulty.png\" : Input/output error; the link is "
      "kept\n" +
          std::string(conversion::ConversionFinishedText) + "\n",
      convert.Out);
  EXPECT_TRUE(support::Catalog41({{1, "A", "Good", ".jpg", good}, {2, "B", "Faulty", "faulty.png", {}}}) ==
              support::ReadFile(folder / "films.vrb"))
      << "the catalog lost the link";

  // Once the disk is whole again, the same command stores it.
  const support::TProcessResult again = support::RunProgram(VRB_IMPORT_PATH, {"films.vrb", "films.vrb"}, folder.Path());
  EXPECT_EQ(0, again.ExitCode) << again.Out;
}

}  // namespace

// The catalog itself on a disk that fails 1.5 MiB into its 3 MiB, past the
// first large read: the check fails the load as the conversion does, and
// converting in place leaves the catalog as it was.
TEST(PictureReadFault, ACatalogTheDiskFailsPartWayIsNeitherPassedNorConvertedInPlace) {
  TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  for (int i = 1; i <= 3000; ++i) movies.push_back({i, "L", std::string(1000, 'a' + i % 26), "", {}});
  const std::vector<std::uint8_t> films = support::Catalog41(movies);
  ASSERT_GT(films.size(), 2u << 20);
  folder.Write("films.vrb", films);
  const std::string expected =
      "vrb-import: Unable to load file \"" + folder / "films.vrb" + "\": Input/output error.\n";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--check", "films.vrb"}, std::vector<std::string>{"films.vrb", "films.vrb"}}) {
    SCOPED_TRACE(arguments[0]);
    std::vector<std::string> words = {"LD_PRELOAD=" READ_FAULT_SHIM_PATH, "ASAN_OPTIONS=verify_asan_link_order=0",
                                      "READ_FAULT_FILE=" + folder / "films.vrb",
                                      "READ_FAULT_OFFSET=" + std::to_string(3 << 19), VRB_IMPORT_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const support::TProcessResult result =
        support::RunProgram("/usr/bin/env", words, folder.Path(), std::chrono::seconds(60));
    EXPECT_EQ(1, result.ExitCode);
    EXPECT_EQ(expected, result.Err);
    EXPECT_TRUE(films == support::ReadFile(folder / "films.vrb")) << "the catalog changed";
    EXPECT_EQ(std::vector<std::string>{"films.vrb"}, folder.Entries());
  }
}

// A picture the user may not read is there all the same: its link stays, as
// for a disk that fails; one that is not there loses its link. Run as an
// unprivileged user, whom the file's bits bind.
TEST(PictureReadFault, APictureTheUserMayNotReadKeepsItsLinkAndAMissingOneLosesIt) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  TTempFolder folder;
  ASSERT_EQ(0, chmod(folder.Path().c_str(), 0777));
  const std::vector<std::uint8_t> good = testbytes::VariedBytes(3000, 1);
  folder.Write("good.jpg", good);
  folder.Write("locked.jpg", testbytes::VariedBytes(3000, 2));
  ASSERT_EQ(0, chmod((folder / "locked.jpg").c_str(), 0));
  folder.Write("films.vrb", support::Catalog41({{1, "A", "Good", "good.jpg", {}},
                                                {2, "B", "Locked", "locked.jpg", {}},
                                                {3, "C", "Gone", "gone.jpg", {}}}));
  for (const char* name : {"good.jpg", "films.vrb"}) ASSERT_EQ(0, chmod((folder / name).c_str(), 0644));

  const support::TProcessResult result = support::RunProgram(
      "/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", VRB_IMPORT_PATH, "films.vrb", "t.vrb"},
      folder.Path());

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(4, result.ExitCode) << result.Err;
  EXPECT_EQ("Movie num=2, label=\"B\", title=\"Locked\", picture=\"locked.jpg\" : Cannot open file \"" +
                folder / "locked.jpg" + "\". Permission denied; the link is kept\n" +
                "Movie num=3, label=\"C\", title=\"Gone\", picture=\"gone.jpg\" : Cannot open file \"" +
                folder / "gone.jpg" + "\". No such file or directory\n" + conversion::ConversionFinishedText + "\n",
            result.Out);
  EXPECT_TRUE(support::Catalog41(
                  {{1, "A", "Good", ".jpg", good}, {2, "B", "Locked", "locked.jpg", {}}, {3, "C", "Gone", "", {}}}) ==
              support::ReadFile(folder / "t.vrb"))
      << "the target differs";
}
