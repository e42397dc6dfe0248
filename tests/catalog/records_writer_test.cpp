// Records that a save copies as they were read reach the stream as one
// write per run of them, in list order, and whatever ends a run (a record
// written anew, a movie missing from between two, a picture copied in
// between, the end of the save) still gives every byte of every record.

#include "catalog/records_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/movie_list.h"
#include "catalog_layout.h"
#include "runtime/memory_stream.h"

namespace {

using testbytes::TBytes;
using testbytes::TRecordValues;

// Counts the writes that reach it.
class TCountingStream : public rt::TMemoryStream {
public:
  void Write(const void* buffer, std::size_t count) override {
    ++Writes;
    TMemoryStream::Write(buffer, count);
  }
  int Writes = 0;
};

constexpr int Movies = 4;

TRecordValues Values(int index, const std::string& description) {
  TRecordValues v = testbytes::MovieValues(index);
  v.Description = description;
  return v;
}

// A 4.1 catalog of Movies movies, each with `description`, loaded.
cat::TRef<cat::TMovieList> Loaded(const std::string& description = "") {
  TBytes b = testbytes::Header(41);
  b.Append(testbytes::DefinitionsBlock(41));
  for (int i = 0; i < Movies; ++i) b.Append(testbytes::Record(Values(i, description), 41));
  cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  rt::TMemoryStream source(b.Data);
  list->LoadFromStream(source);
  EXPECT_EQ(list->Count(), Movies);
  return list;
}

std::vector<std::uint8_t> Records(const std::vector<TRecordValues>& movies) {
  TBytes b;
  for (const TRecordValues& v : movies) b.Append(testbytes::Record(v, 41));
  return b.Data;
}

std::vector<std::uint8_t> WrittenBy(cat::TMovieList& list, TCountingStream& stream) {
  cat::TRecordsWriter writer(stream, 41);
  for (int i = 0; i < list.Count(); ++i) writer.Write(*list.Items(i));
  writer.Flush();
  return stream.Bytes;
}

TEST(RecordsWriter, RecordsReadOneAfterAnotherAreOneWrite) {
  const cat::TRef<cat::TMovieList> list = Loaded();
  TCountingStream stream;
  EXPECT_EQ(WrittenBy(*list, stream), Records({Values(0, ""), Values(1, ""), Values(2, ""), Values(3, "")}));
  EXPECT_EQ(stream.Writes, 1);
}

TEST(RecordsWriter, RecordsWrittenAnewAreGatheredIntoOneWrite) {
  const cat::TRef<cat::TMovieList> list = Loaded();
  std::vector<TRecordValues> written;
  // Without picture bytes, which go to the stream as they are.
  for (int i = 0; i < Movies; ++i) {
    list->Items(i)->SetYear(1990 + i);
    list->Items(i)->PictureData.reset();
    written.push_back(Values(i, ""));
    written.back().Year = 1990 + i;
    written.back().PictureSize = 0;
    written.back().PictureBytes.clear();
  }
  TCountingStream stream;
  EXPECT_EQ(WrittenBy(*list, stream), Records(written));
  EXPECT_EQ(stream.Writes, 1);
}

TEST(RecordsWriter, WhatEndsARunKeepsEveryRecordInPlace) {
  struct TCase {
    const char* Name;
    void (*Change)(cat::TMovieList& list);
    std::vector<TRecordValues> Written;
  };
  TRecordValues changed = Values(1, "");
  changed.Year = 2001;
  const TCase cases[] = {
      {"a record written anew between two runs",
       [](cat::TMovieList& l) { l.Items(1)->SetYear(2001); },
       {Values(0, ""), changed, Values(2, ""), Values(3, "")}},
      {"a movie missing from between two",
       [](cat::TMovieList& l) { l.Delete(1); },
       {Values(0, ""), Values(2, ""), Values(3, "")}},
      {"the first and the last written anew",
       [](cat::TMovieList& l) {
         l.Items(0)->SetYear(2001);
         l.Items(3)->SetYear(2001);
       },
       [] {
         std::vector<TRecordValues> v = {Values(0, ""), Values(1, ""), Values(2, ""), Values(3, "")};
         v[0].Year = v[3].Year = 2001;
         return v;
       }()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const cat::TRef<cat::TMovieList> list = Loaded();
    c.Change(*list);
    TCountingStream stream;
    EXPECT_EQ(WrittenBy(*list, stream), Records(c.Written));
  }
}

TEST(RecordsWriter, ACopiedPictureWaitsForTheRecordsBeforeIt) {
  const cat::TRef<cat::TMovieList> list = Loaded();
  TCountingStream stream;
  cat::TRecordsWriter writer(stream, 41);
  writer.Write(*list->Items(0));
  writer.Write(*list->Items(1));
  rt::TMemoryStream picture(std::vector<std::uint8_t>{7, 8, 9});
  writer.Write(*list->Items(2), picture, 3);
  writer.Write(*list->Items(3));
  writer.Flush();
  TRecordValues stored = Values(2, "");
  stored.PictureSize = 3;
  stored.PictureBytes = {7, 8, 9};
  EXPECT_EQ(stream.Bytes, Records({Values(0, ""), Values(1, ""), stored, Values(3, "")}));
}

// The bytes held back are those of the file the movies were read from,
// which the writer keeps: the list may go before the flush.
TEST(RecordsWriter, HeldBackRecordsOutliveTheirMovies) {
  TCountingStream stream;
  cat::TRecordsWriter writer(stream, 41);
  {
    const cat::TRef<cat::TMovieList> list = Loaded();
    for (int i = 0; i < Movies; ++i) writer.Write(*list->Items(i));
  }
  writer.Flush();
  EXPECT_EQ(stream.Bytes, Records({Values(0, ""), Values(1, ""), Values(2, ""), Values(3, "")}));
}

// A long run is written in pieces as it grows, not held back whole.
TEST(RecordsWriter, ALongRunIsWrittenInPieces) {
  const std::string description(cat::TRecordsWriter::MostHeldBack / 2, 'd');
  const cat::TRef<cat::TMovieList> list = Loaded(description);
  TCountingStream stream;
  cat::TRecordsWriter writer(stream, 41);
  writer.Write(*list->Items(0));
  EXPECT_EQ(stream.Writes, 0);
  writer.Write(*list->Items(1));
  EXPECT_EQ(stream.Writes, 1) << "two records pass the size held back at most";
  writer.Write(*list->Items(2));
  writer.Write(*list->Items(3));
  writer.Flush();
  EXPECT_EQ(stream.Writes, 2);
  EXPECT_EQ(stream.Bytes,
            Records({Values(0, description), Values(1, description), Values(2, description), Values(3, description)}));
}

}  // namespace
