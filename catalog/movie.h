#pragma once
// One movie of a catalog and its record in the catalog file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalog/custom_fields.h"
#include "catalog/field_text.h"
#include "catalog/interfaces.h"
#include "catalog/movie_store.h"
#include "catalog/picture_data.h"
#include "catalog/record_span_reader.h"
#include "runtime/block_reader.h"
#include "runtime/prefetch_cursor.h"
#include "runtime/record_builder.h"
#include "runtime/streams.h"

namespace cat {

struct TRecordItem;

// Colour tags are numbered below this; reading and setting a tag reduce it
// by the truncating remainder, so a negative tag stays negative.
inline constexpr std::int32_t ColorTagCount = 13;

class TMovie : public TInterfacedObject, public IMovieRecord {
public:
  // Every number 0, every string empty, no picture bytes; values bound to
  // `definitions`, which the movie refers to but does not own.
  explicit TMovie(TCustomFieldsProperties* definitions, TMovieStore* store = nullptr);
  static TMovie* Create(TCustomFieldsProperties* definitions) { return New<TMovie>(definitions); }
  // The same movie placed in `store`, which it holds for as long as it lives.
  static TMovie* CreateIn(TMovieStore& store, TCustomFieldsProperties* definitions);

  TCustomFields CustomFields;
  // The numbers side by side, so that no text's alignment pads them.
  std::int32_t Number = 0;
  std::int32_t Date = 0;
  std::int32_t Rating = 0;
  std::int32_t Year = 0;
  std::int32_t Length = 0;
  std::int32_t VideoBitrate = 0;
  std::int32_t AudioBitrate = 0;
  std::int32_t Disks = 0;
  std::int32_t ColorTag = 0;
  // The byte as read: non-zero is true; written back unchanged.
  std::uint8_t Checked = 0;
  TFieldText MediaLabel;
  TFieldText MediaType;
  TFieldText Source;
  TFieldText Borrower;
  TFieldText OriginalTitle;
  TFieldText TranslatedTitle;
  TFieldText Director;
  TFieldText Producer;
  TFieldText Country;
  TFieldText Category;
  TFieldText Actors;
  TFieldText URL;
  TFieldText Description;
  TFieldText Comments;
  TFieldText VideoFormat;
  TFieldText AudioFormat;
  TFieldText Resolution;
  TFieldText Framerate;
  TFieldText Languages;
  TFieldText Subtitles;
  TFieldText Size;
  // A linked picture's path, or a stored picture's extension (".jpg").
  TFieldText Picture;
  // The stored image bytes; absent for a linked picture or none.
  TPictureData PictureData;

  // Custom values emptied by normalisation are told to `tally` when given.
  void ReadFromStream(rt::TStream& stream, int catalogVersion, TEmptiedValuesTally* tally = nullptr);
  // The same record as a load reads it: from blocks in memory, its custom
  // values placed by the layout found once for the whole load. The texts
  // and the stored picture of a reader given its bytes whole view them:
  // they must be the bytes of the movie's store.
  void ReadFromBlocks(rt::TBlockReader& reader, int catalogVersion, const TValueLayout& layout,
                      TEmptiedValuesTally* tally);
  // The same record from bytes in memory, as a recovering load reads it;
  // its texts and stored picture view those that lie in the store's file.
  void ReadFromSpan(TRecordSpanReader& reader, int catalogVersion, const TValueLayout& layout,
                    TEmptiedValuesTally* tally);
  void WriteToStream(rt::TStream& stream, int catalogVersion) const;
  // The same record with `pictureSize` bytes read from `picture` as its
  // stored picture in place of PictureData: they are copied from stream to
  // stream in bounded chunks, never held whole. A picture that cannot be
  // read to its end fails with the read failure, the record left unfinished.
  void WriteToStream(rt::TStream& stream, int catalogVersion, rt::TStream& picture, std::int64_t pictureSize) const;
  // The bytes of the record this movie was read from, in its store's file
  // bytes, when a write for `catalogVersion` would give them as they are;
  // empty when it would give others or the movie was not read from them.
  // `prefetch` asks for the file's bytes ahead of a walk through the
  // movies in file order.
  std::span<const std::uint8_t> UnchangedRecord(int catalogVersion, rt::TPrefetchCursor& prefetch) const;

  // IMovieRecord: text access by field index; never fails.
  std::string GetFieldValue(TFieldIndex fieldIndex) override;
  std::int32_t GetIntFieldValue(TFieldIndex fieldIndex) override;
  void SetFieldValue(TFieldIndex fieldIndex, const std::string& value) override;

protected:
  ~TMovie() override;
  void Free() override;

private:
  // The record laid out item by item, never copied from the bytes read,
  // put after what `pending` holds; picture bytes are written to `stream`
  // after what `pending` held, and what is left there is the caller's to
  // write. A record that fails leaves none of its bytes in `pending`.
  void WriteNewRecord(rt::TStream& stream, int catalogVersion, rt::TRecordBuilder& pending) const;
  // The same with the picture's bytes copied from `picture`.
  void WriteWithPicture(rt::TStream& stream, int catalogVersion, rt::TStream& picture, std::int64_t pictureSize,
                        rt::TRecordBuilder& pending) const;

  // Where the movie was placed; null on the heap.
  TMovieStore* Store = nullptr;
  // Where its record starts in the store's file bytes; null when it was not
  // read from them.
  const std::uint8_t* SourceRecord = nullptr;

  // It writes records with a builder of its own and holds the store of
  // the records it holds back.
  friend class TRecordsWriter;
};

}  // namespace cat
