// Writing a catalog movie by movie gives the file a whole save gives, and
// replaces the target only when it is committed.

#include "catalog/catalog_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalog/movie_list.h"
#include "catalog_layout.h"
#include "runtime/exceptions.h"
#include "runtime/file_stream.h"
#include "runtime/memory_stream.h"
#include "support/temp_folder.h"

namespace {

using cat::TMovieList;
using cat::TRef;
using support::ReadText;
using support::TTempFolder;
using support::WriteFile;

TRef<TMovieList> LoadFromText(const std::string& bytes) {
  rt::TMemoryStream stream;
  stream.Write(bytes.data(), bytes.size());
  // Write leaves the position behind the last byte, so the load needs the rewind to find its data.
  stream.SetPosition(0);
  TRef<TMovieList> list(TMovieList::Create());
  list->LoadFromStream(stream);
  return list;
}

std::string AsText(const testbytes::TBytes& bytes) { return {bytes.Data.begin(), bytes.Data.end()}; }

// The catalog as SaveToStream gives it in memory, a reference that no file handling has touched.
std::string StreamedBytes(const TMovieList& list, int version) {
  rt::TMemoryStream stream;
  list.SaveToStream(stream, version);
  return {stream.Bytes.begin(), stream.Bytes.end()};
}

void WriteByHand(const TMovieList& list, const std::string& fileName, int version) {
  cat::TCatalogWriter writer(list, fileName, version);
  for (int i = 0; i < list.Count(); ++i) writer.Write(*list.Items(i));
  writer.Commit();
}

TEST(CatalogWriter, GivesTheBytesOfAWholeSave) {
  struct TCase {
    const char* Name;
    int SourceVersion;
    int Movies;
    int TargetVersion;
  };
  // Some rows convert between versions, in both directions: Three40As41 loads 4.0 movies and
  // writes the 4.1 layout, Three41As40 does the reverse. The rows without movies go straight from
  // creating the writer to Commit.
  const TCase cases[] = {
      {"Empty41As41", 41, 0, 41}, {"Three41As41", 41, 3, 41}, {"Three40As41", 40, 3, 41}, {"Three41As40", 41, 3, 40},
      {"Two35As35", 35, 2, 35},   {"Two33As41", 33, 2, 41},   {"One31As99", 31, 1, 99},   {"Empty40As35", 40, 0, 35},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    const TRef<TMovieList> list = LoadFromText(AsText(testbytes::Catalog(c.SourceVersion, c.Movies)));
    ASSERT_EQ(c.Movies, list->Count());

    list->SaveToFile(folder / "whole.vrb", c.TargetVersion);
    WriteByHand(*list, folder / "by-hand.vrb", c.TargetVersion);

    const std::string whole = ReadText(folder / "whole.vrb");
    EXPECT_EQ(StreamedBytes(*list, c.TargetVersion), whole);
    EXPECT_EQ(whole, ReadText(folder / "by-hand.vrb"));
    // Just the two targets may be in the folder; a leftover working file of either save would add
    // a name.
    EXPECT_EQ((std::vector<std::string>{"by-hand.vrb", "whole.vrb"}), folder.Entries());
  }
}

// Stopped after any number of records, a writer leaves the old target and
// nothing beside it.
TEST(CatalogWriter, WithoutCommitTheTargetStaysAsItWas) {
  const TRef<TMovieList> list = LoadFromText(AsText(testbytes::Catalog(41, 3)));
  // The bound is inclusive: with three movies the rounds write 0, 1, 2 and 3 records, and the last
  // round lacks nothing but Commit.
  for (int written = 0; written <= list->Count(); ++written) {
    SCOPED_TRACE(std::to_string(written) + " records written");
    TTempFolder folder;
    WriteFile(folder / "target.vrb", "old bytes");
    {
      // The inner block ends the writer before the target is read, so the checks see what its
      // destructor leaves.
      cat::TCatalogWriter writer(*list, folder / "target.vrb", 41);
      for (int i = 0; i < written; ++i) writer.Write(*list->Items(i));
    }
    EXPECT_EQ("old bytes", ReadText(folder / "target.vrb"));
    EXPECT_EQ(std::vector<std::string>{"target.vrb"}, folder.Entries());
  }
}

// A picture read from `FailAt` on fails as a disk would, or ends there as a
// file that was cut short.
class TFaultyPicture : public rt::TMemoryStream {
public:
  TFaultyPicture(std::vector<std::uint8_t> bytes, std::size_t failAt, bool ends)
      : TMemoryStream(std::move(bytes)), FailAt(static_cast<std::int64_t>(failAt)), Ends(ends) {}

  // A request that reaches over FailAt is cut short there, and the failure comes with the next
  // call: with FailAt 500 a read of 1000 bytes gives 500 first, then throws or returns 0.
  std::size_t Read(void* buffer, std::size_t count) override {
    if (Position() >= FailAt) {
      if (Ends) return 0;
      throw rt::EReadError();
    }
    return TMemoryStream::Read(buffer, std::min<std::size_t>(count, static_cast<std::size_t>(FailAt - Position())));
  }

private:
  std::int64_t FailAt;
  bool Ends;
};

// Whatever of a failing picture was written, in the buffer or on disk
// already, goes again with its record: the movie written again without it
// and the movies after it give the bytes of a whole save of those movies.
TEST(CatalogWriter, APictureThatFailsPartWayIsTakenBackWithItsRecord) {
  // The larger rows are measured in the file stream's own buffer size, so that they fail at its
  // edge or well beyond it.
  constexpr std::size_t Buffer = rt::TFileStream::BufferSize;
  struct TCase {
    const char* Name;
    std::size_t PictureSize;
    std::size_t FailAt;
    bool Ends;  // the file ends early rather than failing
  };
  const TCase cases[] = {
      {"FailsAtOnce", 1000, 0, false},
      {"EndsAtOnce", 1000, 0, true},
      {"FailsMidway", 1000, 500, false},
      {"EndsOneByteShort", 1000, 999, true},
      {"FailsAtTheBufferEdge", 2 * Buffer, Buffer, false},
      {"FailsAfterTwoFlushes", 3 * Buffer + 17, 2 * Buffer + 5, false},
      {"EndsOneByteShortAfterThreeFlushes", 3 * Buffer + 17, 3 * Buffer + 16, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    const TRef<TMovieList> list = LoadFromText(AsText(testbytes::Catalog(41, 3)));
    cat::TMovie& before = *list->Items(0);
    cat::TMovie& failing = *list->Items(1);
    cat::TMovie& after = *list->Items(2);
    before.SetPicture(".png");
    // The first record carries a picture of its own, so taking back the second must stop exactly
    // where the first one ends.
    before.PictureData = testbytes::VariedBytes(700, 1);
    const std::vector<std::uint8_t> afterBytes = testbytes::VariedBytes(2 * Buffer + 3, 3);
    {
      cat::TCatalogWriter writer(*list, folder / "target.vrb", 41);
      writer.Write(before);
      failing.SetPicture(".jpg");
      TFaultyPicture picture(testbytes::VariedBytes(c.PictureSize, 2), c.FailAt, c.Ends);
      try {
        // The size announced is that of the whole picture, while the stream gives just FailAt
        // bytes of it.
        writer.Write(failing, picture, static_cast<std::int64_t>(c.PictureSize));
        ADD_FAILURE() << "the failing picture was written";
      } catch (const cat::EPictureReadError& e) {
        // A thrown EReadError and an early end must both arrive as EPictureReadError with the same
        // text.
        EXPECT_EQ(rt::StreamReadErrorText, e.Message);
      }
      // The same movie goes through the same writer again, now without a picture, so the writer
      // must still be usable after the failure.
      failing.SetPicture({});
      writer.Write(failing);
      after.SetPicture(".gif");
      rt::TMemoryStream afterPicture(afterBytes);
      writer.Write(after, afterPicture, static_cast<std::int64_t>(afterBytes.size()));
      writer.Commit();
    }
    // The list now holds what was written: the first picture, none for the second movie, and the
    // third movie's bytes, which so far came from a stream. Saving it whole therefore gives the
    // expected file.
    after.PictureData = afterBytes;
    EXPECT_EQ(StreamedBytes(*list, 41), ReadText(folder / "target.vrb"));
    EXPECT_EQ(std::vector<std::string>{"target.vrb"}, folder.Entries());
  }
}

TEST(CatalogWriter, ATargetThatCannotBeCreatedFailsUnwrapped) {
  TTempFolder folder;
  const TRef<TMovieList> list = LoadFromText(AsText(testbytes::Catalog(41, 1)));
  // The folder "missing" is not there, so creating a file inside it fails.
  const std::string target = folder / "missing/target.vrb";
  try {
    cat::TCatalogWriter writer(*list, target, 41);
    FAIL() << "the writer was created";
  } catch (const rt::Exception& e) {
    EXPECT_EQ("Cannot create file \"" + target + "\". No such file or directory", e.Message);
  }
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
