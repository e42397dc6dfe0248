// Picture names and files a catalog may point at, however hostile: each
// movie either gets its picture or loses it with one clear log line, the
// other movies convert, and nothing waits on a device, a pipe or a loop.
// The same catalog goes through the conversion run and through vrb-import.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "runtime/filenames.h"
#include "tool/child_process.h"
#include "conversion/conversion_run.h"
#include "conversion/movie_bytes.h"
#include "conversion/picture_file.h"
#include "conversion/temp_folder.h"

namespace {

using tooltest::TTempFolder;

const std::vector<std::uint8_t> Cover = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9};

struct THostileCase {
  const char* Name;
  std::string Picture;  // as the catalog holds it, relative to its folder
  std::function<void(const TTempFolder&)> Make;
  bool Stored;
  std::string Text;  // the system text of the log line's message when not stored
  std::string Shown = Picture;  // the picture's name as the log line shows it, in UTF-8
};

void Link(const TTempFolder& folder, const std::string& target, const std::string& name) {
  std::filesystem::create_symlink(target, folder / name);
}

std::string LongRelativePath() {
  std::string path;
  while (path.size() <= 4096) path += "folder/";  // PATH_MAX is 4096
  return path + "cover.jpg";
}

std::vector<THostileCase> HostileCases() {
  const auto cover = [](const std::string& name) {
    return [name](const TTempFolder& f) { f.Write(name, Cover); };
  };
  return {
      {"Plain", "cover.jpg", cover("cover.jpg"), true, ""},
      {"Folder", "covers", [](const TTempFolder& f) { std::filesystem::create_directory(f / "covers"); }, false,
       "Is a directory"},
      {"Fifo", "pipe.jpg", [](const TTempFolder& f) { ASSERT_EQ(0, mkfifo((f / "pipe.jpg").c_str(), 0600)); }, false,
       "Not a regular file"},
      {"LinkToDevZero", "zero.jpg", [](const TTempFolder& f) { Link(f, "/dev/zero", "zero.jpg"); }, false,
       "Not a regular file"},
      {"DanglingLink", "dangling.jpg", [](const TTempFolder& f) { Link(f, "nowhere.jpg", "dangling.jpg"); }, false,
       "No such file or directory"},
      {"LinkLoop", "loop.jpg", [](const TTempFolder& f) { Link(f, "loop.jpg", "loop.jpg"); }, false,
       "Too many levels of symbolic links"},
      {"LinkToCover", "link.png", [](const TTempFolder& f) { f.Write("real.png", Cover); Link(f, "real.png", "link.png"); },
       true, ""},
      {"PathLongerThanPathMax", LongRelativePath(), [](const TTempFolder&) {}, false, "File name too long"},
      {"NameLongerThanNameMax", std::string(300, 'n') + ".jpg", [](const TTempFolder&) {}, false,
       "File name too long"},
      {"NotUtf8Present", "\xFF\xFE\xC0\xAF.jpg", cover("\xFF\xFE\xC0\xAF.jpg"), true, ""},
      {"NotUtf8Missing", "caf\xE9\x80.jpg", [](const TTempFolder&) {}, false, "No such file or directory",
       "caf\u00E9\u20AC.jpg"},
      {"NotUtf8FolderPresent", "\xE9t\xE9\\cover.gif", cover("\xE9t\xE9/cover.gif"), true, ""},
      // A zero byte ends the name for the system: the file before it must not be read instead.
      {"ZeroByteInName", std::string("named.jpg\0other.png", 19), cover("named.jpg"), false, "Invalid argument"},
      {"LastOneStillConverts", "last.bmp", cover("last.bmp"), true, ""},
  };
}

struct TPrepared {
  std::vector<std::string> Lines;  // expected log lines, in movie order
  std::vector<THostileCase> Cases;
};

// Writes the files and source.vrb: movie i+1 links case i's picture, with
// a label and title that are not valid UTF-8 either; the log shows them
// decoded from CP1252.
TPrepared Prepare(const TTempFolder& folder) {
  TPrepared p{{}, HostileCases()};
  std::vector<tooltest::TMovieFixture> movies;
  for (std::size_t i = 0; i < p.Cases.size(); ++i) {
    const THostileCase& c = p.Cases[i];
    c.Make(folder);
    const std::int32_t number = static_cast<std::int32_t>(i) + 1;
    const std::string label = "L\xFF" + std::to_string(number);
    const std::string title = std::string(c.Name) + " \xE9\x80";
    movies.push_back({number, label, title, c.Picture, {}});
    if (!c.Stored) {
      const std::string path = rt::ExpandFileName(rt::ToNativeSeparators(c.Shown), folder.Path());
      p.Lines.push_back("Movie num=" + std::to_string(number) + ", label=\"L\u00FF" + std::to_string(number) +
                        "\", title=\"" + c.Name + " \u00E9\u20AC\", picture=\"" + c.Shown +
                        "\" : Cannot open file \"" + path + "\". " + c.Text);
    }
  }
  folder.Write("source.vrb", tooltest::Catalog41(movies));
  return p;
}

void ExpectConverted(const TTempFolder& folder, const std::vector<THostileCase>& cases) {
  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(folder / "target.vrb");
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(target->Count()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    const cat::TMovie& movie = *target->Items(static_cast<int>(i));
    if (cases[i].Stored) {
      ASSERT_TRUE(movie.PictureData.has_value());
      EXPECT_EQ(Cover, *movie.PictureData);
      EXPECT_EQ(rt::ExtractFileExt(cases[i].Picture), movie.Picture);
    } else {
      EXPECT_FALSE(movie.PictureData.has_value());
      EXPECT_EQ("", movie.Picture);
    }
  }
}

TEST(HostilePicture, EachMovieConvertsOrLogsOneLineThroughTheRun) {
  TTempFolder folder;
  const TPrepared p = Prepare(folder);
  std::vector<std::string> lines;
  const tool::TConversionTotals totals = tool::RunConversion(
      folder / "source.vrb", folder / "target.vrb", {[&](const std::string& line) { lines.push_back(line); }, {}});
  EXPECT_EQ(p.Lines, lines);
  EXPECT_EQ(static_cast<int>(p.Cases.size()), totals.LinkedPictures);
  EXPECT_EQ(static_cast<int>(p.Lines.size()), totals.Failed);
  ExpectConverted(folder, p.Cases);
}

TEST(HostilePicture, EachMovieConvertsOrLogsOneLineThroughTheProgram) {
  TTempFolder folder;
  const TPrepared p = Prepare(folder);
  // A UTF-8 locale shows the decoded texts as they are.
  const tooltest::TProcessResult result =
      tooltest::RunProgram(VRB_IMPORT_PATH, {folder / "source.vrb", folder / "target.vrb"}, "/",
                           std::chrono::seconds(60), tooltest::TOutput::File, {"LC_ALL=C.UTF-8"});
  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(4, result.ExitCode);  // pictures failed
  std::string expected;
  for (std::string line : p.Lines) {
    // The program escapes control characters so that one movie stays one line.
    for (std::size_t at; (at = line.find('\0')) != std::string::npos;) line.replace(at, 1, "\\x00");
    expected += line + "\n";
  }
  EXPECT_EQ(expected + tool::ConversionFinishedText + "\n", result.Out);
  EXPECT_EQ("", result.Err);
  ExpectConverted(folder, p.Cases);
}

// Files that change after the catalog was loaded, just before their movie's
// turn (the progress report comes right before each picture is opened).
// What cannot be staged from outside is a file shrinking between the size
// query and the read inside one picture; the reader's own test covers that,
// and the racing test below provokes it.
TEST(HostilePicture, FilesChangingBeforeTheirTurn) {
  struct TChange {
    const char* Name;
    std::function<void(const TTempFolder&)> Change;
    std::vector<std::uint8_t> Stored;  // empty: the picture is lost
    std::string Text;
  };
  const std::vector<std::uint8_t> shorter = {1, 2, 3};
  const std::vector<TChange> changes = {
      {"Removed", [](const TTempFolder& f) { std::filesystem::remove(f / "p1.jpg"); }, {}, "No such file or directory"},
      {"ReplacedByShorter",
       [&](const TTempFolder& f) {
         f.Write("new.jpg", shorter);
         std::filesystem::rename(f / "new.jpg", f / "p2.jpg");
       },
       shorter, ""},
      {"TruncatedToEmpty", [](const TTempFolder& f) { std::filesystem::resize_file(f / "p3.jpg", 0); }, {},
       tool::PictureFileEmptyText},
      {"LinkRetargeted",
       [&](const TTempFolder& f) {
         f.Write("other.jpg", shorter);
         std::filesystem::remove(f / "p4.jpg");
         std::filesystem::create_symlink("other.jpg", f / "p4.jpg");
       },
       shorter, ""},
      {"ReplacedByFifo",
       [](const TTempFolder& f) {
         std::filesystem::remove(f / "p5.jpg");
         ASSERT_EQ(0, mkfifo((f / "p5.jpg").c_str(), 0600));
       },
       {}, "Not a regular file"},
      {"Unchanged", [](const TTempFolder&) {}, Cover, ""},
  };
  TTempFolder folder;
  std::vector<tooltest::TMovieFixture> movies;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::string name = "p" + std::to_string(i + 1) + ".jpg";
    folder.Write(name, Cover);
    movies.push_back({static_cast<std::int32_t>(i + 1), "L", changes[i].Name, name, {}});
  }
  folder.Write("source.vrb", tooltest::Catalog41(movies));

  std::vector<std::string> lines;
  tool::TConversionEvents events;
  events.Log = [&](const std::string& line) { lines.push_back(line); };
  events.Progress = [&](int done, int total) {
    if (done < total) changes[static_cast<std::size_t>(done)].Change(folder);
  };
  tool::RunConversion(folder / "source.vrb", folder / "target.vrb", events);

  std::vector<std::string> expected;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (!changes[i].Stored.empty()) continue;
    const std::string name = "p" + std::to_string(i + 1) + ".jpg";
    const std::string text = changes[i].Text == tool::PictureFileEmptyText
                                 ? changes[i].Text
                                 : "Cannot open file \"" + folder / name + "\". " + changes[i].Text;
    expected.push_back("Movie num=" + std::to_string(i + 1) + ", label=\"L\", title=\"" + changes[i].Name +
                       "\", picture=\"" + name + "\" : " + text);
  }
  EXPECT_EQ(expected, lines);
  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(folder / "target.vrb");
  ASSERT_EQ(static_cast<int>(changes.size()), target->Count());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(changes[i].Name);
    const cat::TMovie& movie = *target->Items(static_cast<int>(i));
    EXPECT_EQ(!changes[i].Stored.empty(), movie.PictureData.has_value());
    if (movie.PictureData) {
      EXPECT_EQ(changes[i].Stored, *movie.PictureData);
    }
  }
}

// A stored picture's size is a signed 32-bit count: 2^31 - 1 bytes is the
// largest picture a catalog holds, and one byte more is refused. Both are
// sparse files; the catalog written holds the larger one for real, in memory
// where the system allows.
TEST(HostilePicture, TheLargestPictureACatalogHoldsIsStoredAndOneByteMoreIsNot) {
  constexpr std::int64_t Largest = 0x7FFFFFFF;
  TTempFolder folder(tooltest::MemoryBackedBase());
  folder.Write("one.jpg", {0xFF});
  for (const auto& [name, size] : {std::pair<const char*, std::int64_t>{"largest.jpg", Largest},
                                   std::pair<const char*, std::int64_t>{"larger.jpg", Largest + 1}}) {
    folder.Write(name, {});
    std::filesystem::resize_file(folder / name, static_cast<std::uintmax_t>(size));
  }
  const auto convert = [&](const std::string& first) {
    folder.Write("source.vrb", tooltest::Catalog41({{1, "", "First", first, {}}, {2, "", "Second", "larger.jpg", {}}}));
    std::vector<std::string> lines;
    const tool::TConversionTotals totals = tool::RunConversion(
        folder / "source.vrb", folder / "target.vrb", {[&](const std::string& line) { lines.push_back(line); }, {}});
    EXPECT_EQ(1, totals.Stored);
    const std::vector<std::string> expected = {
        "Movie num=2, label=\"\", title=\"Second\", picture=\"larger.jpg\" : " +
        std::string(tool::PictureFileTooLargeText)};
    EXPECT_EQ(expected, lines);
    return static_cast<std::int64_t>(std::filesystem::file_size(folder / "target.vrb"));
  };

  const std::int64_t withOneByte = convert("one.jpg");
  const std::int64_t withLargest = convert("largest.jpg");

  // The same catalog but for the picture's bytes.
  EXPECT_EQ(Largest - 1, withLargest - withOneByte);
}

// One file that another thread keeps cutting to half its size and growing
// back while a hundred movies read it. Nothing here can keep that writer
// out (Linux has no deny-write sharing, and a read racing a write may see
// the write midway, zeros included), so what holds is: every movie stores
// between half and all of the file, its unchanging first half intact, or
// loses its picture with a read error line; nothing crashes or waits.
TEST(HostilePicture, AFileShrinkingWhileItIsReadEndsEachMovieCleanly) {
  TTempFolder folder;
  std::vector<std::uint8_t> content(256 * 1024);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  folder.Write("moving.jpg", content);
  constexpr int MovieCount = 100;
  std::vector<tooltest::TMovieFixture> movies;
  for (int i = 0; i < MovieCount; ++i) movies.push_back({i + 1, "L", "T", "moving.jpg", {}});
  folder.Write("source.vrb", tooltest::Catalog41(movies));

  std::atomic<bool> stop{false};
  std::thread shrinker([&] {
    const int handle = open((folder / "moving.jpg").c_str(), O_WRONLY);
    if (handle < 0) return;
    const std::size_t half = content.size() / 2;
    while (!stop.load()) {
      if (ftruncate(handle, static_cast<off_t>(half)) != 0) break;
      if (pwrite(handle, content.data() + half, content.size() - half, static_cast<off_t>(half)) < 0) break;
    }
    close(handle);
  });
  std::vector<std::string> lines;
  tool::TConversionTotals totals;
  try {
    totals = tool::RunConversion(folder / "source.vrb", folder / "target.vrb",
                                 {[&](const std::string& line) { lines.push_back(line); }, {}});
  } catch (...) {
    stop = true;
    shrinker.join();
    throw;
  }
  stop = true;
  shrinker.join();

  for (const std::string& line : lines) {
    const std::string ending = std::string(" : ") + rt::StreamReadErrorText;
    EXPECT_TRUE(line.size() > ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
        << line;
  }
  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(folder / "target.vrb");
  ASSERT_EQ(MovieCount, target->Count());
  int stored = 0;
  for (int i = 0; i < MovieCount; ++i) {
    const cat::TMovie& movie = *target->Items(i);
    if (!movie.PictureData) continue;
    ++stored;
    const std::size_t size = movie.PictureData->size();
    ASSERT_TRUE(size >= content.size() / 2 && size <= content.size()) << "movie " << i << ": " << size;
    const auto half = static_cast<std::ptrdiff_t>(content.size() / 2);
    EXPECT_TRUE(std::equal(movie.PictureData->begin(), movie.PictureData->begin() + half, content.begin()))
        << "movie " << i;
    for (std::size_t at = content.size() / 2; at < size; ++at) {
      const std::uint8_t got = (*movie.PictureData)[at];
      ASSERT_TRUE(got == content[at] || got == 0) << "movie " << i << " byte " << at << " is " << int{got};
    }
  }
  std::printf("[ raced   ] %d movies: %d stored, %d lost to a read error\n", MovieCount, stored,
              static_cast<int>(lines.size()));
  EXPECT_EQ(MovieCount, stored + static_cast<int>(lines.size()));
  EXPECT_EQ(totals.Failed, static_cast<int>(lines.size()));
}

}  // namespace
