#include "catalog/movie_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog_layout.h"
#include "child_program.h"
#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "support/current_folder.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

using cat::TMovieList;
using cat::TRef;
using support::ReadText;
using support::TCurrentFolder;
using support::TTempFolder;
using support::WriteFile;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string SavedBytes(const TMovieList& list, int version) {
  rt::TMemoryStream stream;
  list.SaveToStream(stream, version);
  return AsText(stream.Bytes);
}

// File names are given relative to the current folder; messages name the
// file as given, the platform's inner texts by its absolute path.
TEST(CatalogFileTest, AFailedLoadNamesTheFileAndKeepsTheInnerMessage) {
  TTempFolder folder;
  TCurrentFolder inside(folder.Path());
  WriteFile(folder / "text.vrb", "not a catalog");
  WriteFile(folder / "short.vrb", testbytes::Signature("VRB_4.1").substr(0, 64));
  WriteFile(folder / "signature.vrb", testbytes::Signature("VRB_4.1"));
  ASSERT_EQ(mkdir((folder / "folder.vrb").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((folder / "fifo.vrb").c_str(), 0600), 0);  // opened without a writer

  struct TCase {
    const char* Name;
    std::string Inner;
    bool Cleared;  // an open failure comes before the list is touched
  };
  const TCase cases[] = {
      {"missing.vrb", "Cannot open file \"" + (folder / "missing.vrb") + "\". No such file or directory", false},
      {"folder.vrb", "Cannot open file \"" + (folder / "folder.vrb") + "\". Is a directory", false},
      {"text.vrb", "Cannot identify file type from header", true},
      {"short.vrb", "Cannot identify file type from header", true},
      {"signature.vrb", "Stream read error", true},
      // A FIFO refuses the read and a device gives nothing: neither holds a catalog.
      {"fifo.vrb", "Cannot identify file type from header", true},
      {"/dev/null", "Cannot identify file type from header", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRef<TMovieList> list(TMovieList::Create());
    list->Add();
    const std::string expected = std::string("Unable to load file \"") + c.Name + "\": " + c.Inner;
    EXPECT_THAT([&] { list->LoadFromFile(c.Name); }, ThrowsMessage<rt::Exception>(StrEq(expected)));
    EXPECT_EQ(list->Count(), c.Cleared ? 0 : 1);
  }
}

// Loading reads the whole file and closes it, so the same name can be
// saved to at once; the file then holds exactly the 4.1 catalog.
TEST(CatalogFileTest, ACatalogSavedOverTheFileItCameFrom) {
  TTempFolder folder;
  const std::string name = folder / "catalog.vrb";
  WriteFile(name, AsText(testbytes::Catalog(31, 3).Data));
  TRef<TMovieList> list(TMovieList::Create());
  list->LoadFromFile(name);
  ASSERT_EQ(list->Count(), 3);

  list->SaveToFile(name, 99);
  EXPECT_EQ(ReadText(name), SavedBytes(*list, 41));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"catalog.vrb"});

  TRef<TMovieList> again(TMovieList::Create());
  again->LoadFromFile(name);
  EXPECT_EQ(again->LoadedVersion, 41);
  EXPECT_EQ(SavedBytes(*again, 41), SavedBytes(*list, 41));
}

// A name means the same file to the save as to the load that follows it:
// ".." after a symbolic link to a folder leads to the parent of the link's
// target, as the system reads the name, not back to where the link is.
TEST(CatalogFileTest, SavingAndLoadingByOneNameReachTheSameFile) {
  struct TNameCase {
    const char* Name;
    const char* Written;  // where the file lands, relative to the current folder
  };
  const TNameCase cases[] = {
      {"a/../x.vrb", "x.vrb"},
      {"./x.vrb", "x.vrb"},
      {"link/../x.vrb", "deep/x.vrb"},
      {"link/../inner/../x.vrb", "deep/x.vrb"},
  };
  for (const TNameCase& row : cases) {
    SCOPED_TRACE(row.Name);
    TTempFolder folder;
    ASSERT_EQ(mkdir((folder / "a").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder / "deep").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder / "deep/inner").c_str(), 0700), 0);
    ASSERT_EQ(symlink("deep/inner", (folder / "link").c_str()), 0);
    TCurrentFolder inside(folder.Path());

    TRef<TMovieList> saved(TMovieList::Create());
    saved->Properties.CatalogInfo1 = row.Name;
    saved->Add()->SetOriginalTitle("saved");
    saved->SaveToFile(row.Name, 41);

    TRef<TMovieList> loaded(TMovieList::Create());
    loaded->LoadFromFile(row.Name);
    EXPECT_EQ(SavedBytes(*loaded, 41), SavedBytes(*saved, 41));
    EXPECT_EQ(ReadText(folder / row.Written), SavedBytes(*saved, 41));
  }
}

TEST(CatalogFileTest, ATargetInAMissingFolderFailsAtCreationAndLeavesNothing) {
  TTempFolder folder;
  TCurrentFolder inside(folder.Path());
  TRef<TMovieList> list(TMovieList::Create());
  list->Add();
  const std::string expected =
      "Cannot create file \"" + (folder / "missing/target.vrb") + "\". No such file or directory";
  EXPECT_THAT([&] { list->SaveToFile("missing/target.vrb", 41); }, ThrowsMessage<rt::EFCreateError>(StrEq(expected)));
  EXPECT_TRUE(folder.Entries().empty());
}

// The size field of a picture is 32 bits; 2 GiB cannot be stored truthfully.
TEST(CatalogFileTest, APictureTooLargeToStoreFailsTheSaveAndKeepsTheOldFile) {
  TTempFolder folder;
  const std::string name = folder / "target.vrb";
  WriteFile(name, "old catalog");
  // In a child, so that what it allocates never counts towards this
  // process's peak memory.
  const std::optional<std::string> message = support::FailureInChild([&] {
    TRef<TMovieList> list(TMovieList::Create());
    list->Add()->PictureData.emplace(std::size_t{1} << 31);
    list->SaveToFile(name, 41);
  });
  ASSERT_TRUE(message) << "no child process";
  EXPECT_EQ(*message, "Unable to save file \"" + name + "\": Stream write error");
  EXPECT_EQ(ReadText(name), "old catalog");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target.vrb"});
}

// A lack of memory is a failure like any other: it names the file and
// the save keeps the old one.
TEST(CatalogFileTest, RunningOutOfMemoryFailsWithTheFileNamed) {
  TTempFolder folder;
  const std::string source = folder / "source.vrb";
  const std::string target = folder / "target.vrb";
  WriteFile(source, AsText(testbytes::Catalog(41, 2).Data));
  WriteFile(target, "old catalog");
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Expected;
  };
  const TCase cases[] = {
      {"load", {"starved", "load", source}, "Unable to load file \"" + source + "\": Out of memory"},
      {"save", {"starved", "save", target, "2", "100"}, "Unable to save file \"" + target + "\": Out of memory"},
      // The same without starving, so that the starving is what fails them.
      {"load with memory", {"load", source}, "loaded 2"},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.Name);
    const cattest::TChildResult result = cattest::RunChild(row.Arguments, folder / "out");
    EXPECT_TRUE(result.Exited);
    EXPECT_EQ(result.Out, row.Expected);
  }
  EXPECT_EQ(ReadText(target), "old catalog");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"out", "source.vrb", "target.vrb"}));
}

// Replacing by rename would ignore the file's own permission bits.
TEST(CatalogFileTest, AReadOnlyTargetIsRefusedAndKeptAsItWas) {
  TTempFolder folder;
  const std::string name = folder / "target.vrb";
  WriteFile(name, "old catalog");
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
  TRef<TMovieList> list(TMovieList::Create());
  list->Add();

  const std::optional<std::string> message = support::FailureAsUnprivileged([&] { list->SaveToFile(name, 41); });
  if (!message) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(*message, "Cannot create file \"" + name + "\". Permission denied");
  EXPECT_EQ(ReadText(name), "old catalog");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target.vrb"});
}

}  // namespace
