#include "catalog/movie_list.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_layout.h"
#include "runtime/exceptions.h"
#include "runtime/scratch_folder.h"
#include "runtime/streams.h"
#include "runtime/unprivileged.h"

namespace {

using cat::TMovieList;
using cat::TRef;
using rttest::ReadFile;
using rttest::TCurrentFolder;
using rttest::TScratchFolder;
using rttest::WriteFile;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string SavedBytes(const TMovieList& list, int version) {
  rt::TMemoryStream stream;
  list.SaveToStream(stream, version);
  return AsText(stream.Bytes);
}

// The message `action` fails with in a forked child, so that what the child
// allocates never counts towards this process's peak memory.
template <typename TAction>
std::string FailureInChild(TAction action) {
  int channel[2];
  if (pipe(channel) != 0) return "(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string message = "(no failure)";
    try {
      action();
    } catch (const rt::Exception& failure) {
      message = failure.Message;
    }
    const bool sent = write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  std::string message;
  char chunk[256];
  for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;) message.append(chunk, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the child did not report)";
  return message;
}

// File names are given relative to the current folder; messages name the
// file as given, the platform's inner texts by its absolute path.
TEST(CatalogFileTest, AFailedLoadNamesTheFileAndKeepsTheInnerMessage) {
  TScratchFolder folder;
  TCurrentFolder inside(folder.Path());
  WriteFile(folder / "text.vrb", "not a catalog");
  WriteFile(folder / "short.vrb", testbytes::Signature("VRB_4.1").substr(0, 64));
  WriteFile(folder / "signature.vrb", testbytes::Signature("VRB_4.1"));
  ASSERT_EQ(mkdir((folder / "folder.vrb").c_str(), 0700), 0);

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
  TScratchFolder folder;
  const std::string name = folder / "catalog.vrb";
  WriteFile(name, AsText(testbytes::Catalog(31, 3).Data));
  TRef<TMovieList> list(TMovieList::Create());
  list->LoadFromFile(name);
  ASSERT_EQ(list->Count(), 3);

  list->SaveToFile(name, 99);
  EXPECT_EQ(ReadFile(name), SavedBytes(*list, 41));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"catalog.vrb"});

  TRef<TMovieList> again(TMovieList::Create());
  again->LoadFromFile(name);
  EXPECT_EQ(again->LoadedVersion, 41);
  EXPECT_EQ(SavedBytes(*again, 41), SavedBytes(*list, 41));
}

TEST(CatalogFileTest, ATargetInAMissingFolderFailsAtCreationAndLeavesNothing) {
  TScratchFolder folder;
  TCurrentFolder inside(folder.Path());
  TRef<TMovieList> list(TMovieList::Create());
  list->Add();
  const std::string expected = "Cannot create file \"" + (folder / "missing/target.vrb") + "\". No such file or directory";
  EXPECT_THAT([&] { list->SaveToFile("missing/target.vrb", 41); }, ThrowsMessage<rt::EFCreateError>(StrEq(expected)));
  EXPECT_TRUE(folder.Entries().empty());
}

// The size field of a picture is 32 bits; 2 GiB cannot be stored truthfully.
TEST(CatalogFileTest, APictureTooLargeToStoreFailsTheSaveAndKeepsTheOldFile) {
  TScratchFolder folder;
  const std::string name = folder / "target.vrb";
  WriteFile(name, "old catalog");
  const std::string message = FailureInChild([&] {
    TRef<TMovieList> list(TMovieList::Create());
    list->Add()->PictureData.emplace(std::size_t{1} << 31);
    list->SaveToFile(name, 41);
  });
  EXPECT_EQ(message, "Unable to save file \"" + name + "\": Stream write error");
  EXPECT_EQ(ReadFile(name), "old catalog");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target.vrb"});
}

// Replacing by rename would ignore the file's own permission bits.
TEST(CatalogFileTest, AReadOnlyTargetIsRefusedAndKeptAsItWas) {
  TScratchFolder folder;
  const std::string name = folder / "target.vrb";
  WriteFile(name, "old catalog");
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
  TRef<TMovieList> list(TMovieList::Create());
  list->Add();

  const std::optional<std::string> message = rttest::FailureAsUnprivileged([&] { list->SaveToFile(name, 41); });
  if (!message) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(*message, "Cannot create file \"" + name + "\". Permission denied");
  EXPECT_EQ(ReadFile(name), "old catalog");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target.vrb"});
}

}  // namespace
