#pragma once
// One movie of a catalog and its record in the catalog file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/custom_fields.h"
#include "catalog/field_text.h"
#include "catalog/interfaces.h"
#include "catalog/movie_store.h"
#include "catalog/picture_data.h"
#include "catalog/record_fields.h"
#include "catalog/record_or_edits.h"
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

// The interface first: the counted base then comes last, and the first
// member fills its tail, which keeps a movie at 64 bytes.
class TMovie : public IMovieRecord, public TInterfacedObject {
  // Where the record's picture text starts from the record's start, for a
  // conversion, which reads it of every movie, not to walk the record's
  // texts: NoPictureText where it is empty, 0 where unknown.
  static constexpr std::uint32_t NoPictureText = 0xFFFF'FFFF;
  std::uint32_t PictureTextOffset = 0;

public:
  // Every number 0, every string empty, no picture bytes; values bound to
  // `definitions`, which the movie refers to but does not own.
  explicit TMovie(TCustomFieldsProperties* definitions, TMovieStore* store = nullptr);
  static TMovie* Create(TCustomFieldsProperties* definitions) { return New<TMovie>(definitions); }
  // The same movie placed in `store`, which it holds for as long as it lives.
  static TMovie* CreateIn(TMovieStore& store, TCustomFieldsProperties* definitions);

  TCustomFields CustomFields;
  // The numbers and texts, read from the record this movie was read from
  // until one is set; then from the movie's own copy of them all. A text
  // read views bytes that outlive the movie's changes (the file's, or the
  // store's copies of texts a load copied), or is a copy of its own.
  std::int32_t Number() const { return Field(&TRecordFields::Number); }
  void SetNumber(std::int32_t value) { Edit().Number = value; }
  std::int32_t Date() const { return Field(&TRecordFields::Date); }
  void SetDate(std::int32_t value) { Edit().Date = value; }
  std::int32_t Rating() const { return Field(&TRecordFields::Rating); }
  void SetRating(std::int32_t value) { Edit().Rating = value; }
  std::int32_t Year() const { return Field(&TRecordFields::Year); }
  void SetYear(std::int32_t value) { Edit().Year = value; }
  std::int32_t Length() const { return Field(&TRecordFields::Length); }
  void SetLength(std::int32_t value) { Edit().Length = value; }
  std::int32_t VideoBitrate() const { return Field(&TRecordFields::VideoBitrate); }
  void SetVideoBitrate(std::int32_t value) { Edit().VideoBitrate = value; }
  std::int32_t AudioBitrate() const { return Field(&TRecordFields::AudioBitrate); }
  void SetAudioBitrate(std::int32_t value) { Edit().AudioBitrate = value; }
  std::int32_t Disks() const { return Field(&TRecordFields::Disks); }
  void SetDisks(std::int32_t value) { Edit().Disks = value; }
  std::int32_t ColorTag() const { return Field(&TRecordFields::ColorTag); }
  void SetColorTag(std::int32_t value) { Edit().ColorTag = value; }
  // The byte as read: non-zero is true; written back unchanged.
  std::uint8_t Checked() const;
  void SetChecked(std::uint8_t value) { Edit().Checked = value; }
  TFieldText MediaLabel() const { return Field(&TRecordFields::MediaLabel); }
  void SetMediaLabel(std::string_view text) { SetText(&TRecordFields::MediaLabel, text); }
  TFieldText MediaType() const { return Field(&TRecordFields::MediaType); }
  void SetMediaType(std::string_view text) { SetText(&TRecordFields::MediaType, text); }
  TFieldText Source() const { return Field(&TRecordFields::Source); }
  void SetSource(std::string_view text) { SetText(&TRecordFields::Source, text); }
  TFieldText Borrower() const { return Field(&TRecordFields::Borrower); }
  void SetBorrower(std::string_view text) { SetText(&TRecordFields::Borrower, text); }
  TFieldText OriginalTitle() const { return Field(&TRecordFields::OriginalTitle); }
  void SetOriginalTitle(std::string_view text) { SetText(&TRecordFields::OriginalTitle, text); }
  TFieldText TranslatedTitle() const { return Field(&TRecordFields::TranslatedTitle); }
  void SetTranslatedTitle(std::string_view text) { SetText(&TRecordFields::TranslatedTitle, text); }
  TFieldText Director() const { return Field(&TRecordFields::Director); }
  void SetDirector(std::string_view text) { SetText(&TRecordFields::Director, text); }
  TFieldText Producer() const { return Field(&TRecordFields::Producer); }
  void SetProducer(std::string_view text) { SetText(&TRecordFields::Producer, text); }
  TFieldText Country() const { return Field(&TRecordFields::Country); }
  void SetCountry(std::string_view text) { SetText(&TRecordFields::Country, text); }
  TFieldText Category() const { return Field(&TRecordFields::Category); }
  void SetCategory(std::string_view text) { SetText(&TRecordFields::Category, text); }
  TFieldText Actors() const { return Field(&TRecordFields::Actors); }
  void SetActors(std::string_view text) { SetText(&TRecordFields::Actors, text); }
  TFieldText URL() const { return Field(&TRecordFields::URL); }
  void SetURL(std::string_view text) { SetText(&TRecordFields::URL, text); }
  TFieldText Description() const { return Field(&TRecordFields::Description); }
  void SetDescription(std::string_view text) { SetText(&TRecordFields::Description, text); }
  TFieldText Comments() const { return Field(&TRecordFields::Comments); }
  void SetComments(std::string_view text) { SetText(&TRecordFields::Comments, text); }
  TFieldText VideoFormat() const { return Field(&TRecordFields::VideoFormat); }
  void SetVideoFormat(std::string_view text) { SetText(&TRecordFields::VideoFormat, text); }
  TFieldText AudioFormat() const { return Field(&TRecordFields::AudioFormat); }
  void SetAudioFormat(std::string_view text) { SetText(&TRecordFields::AudioFormat, text); }
  TFieldText Resolution() const { return Field(&TRecordFields::Resolution); }
  void SetResolution(std::string_view text) { SetText(&TRecordFields::Resolution, text); }
  TFieldText Framerate() const { return Field(&TRecordFields::Framerate); }
  void SetFramerate(std::string_view text) { SetText(&TRecordFields::Framerate, text); }
  TFieldText Languages() const { return Field(&TRecordFields::Languages); }
  void SetLanguages(std::string_view text) { SetText(&TRecordFields::Languages, text); }
  TFieldText Subtitles() const { return Field(&TRecordFields::Subtitles); }
  void SetSubtitles(std::string_view text) { SetText(&TRecordFields::Subtitles, text); }
  TFieldText Size() const { return Field(&TRecordFields::Size); }
  void SetSize(std::string_view text) { SetText(&TRecordFields::Size, text); }
  // A linked picture's path, or a stored picture's extension (".jpg").
  TFieldText Picture() const;
  void SetPicture(std::string_view text) { SetText(&TRecordFields::Picture, text); }
  // Every number and text at once: the movie's own copy, or those of its
  // record decoded into `spare` in one walk.
  const TRecordFields& Fields(TRecordFields& spare) const;
  // The leading numbers and flag of the record, however the movie was
  // changed since, its texts left empty; all 0 without a record. Cheaper
  // than Fields where the texts are not needed.
  TRecordFields LeadingItemsRead() const;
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

  std::int32_t Field(std::int32_t TRecordFields::*number) const;
  TFieldText Field(TFieldText TRecordFields::*text) const;
  void SetText(TFieldText TRecordFields::*text, std::string_view value);
  // The movie's own copy of its numbers and texts, made from its record
  // when it has none yet.
  TRecordFields& Edit();

  // Where the movie was placed; null on the heap.
  TMovieStore* Store = nullptr;
  // Its record in the store's file bytes, where it was read from them, and
  // its own copy of its numbers and texts once one is set, or read from
  // elsewhere.
  TRecordOrEdits Values;

  // It writes records with a builder of its own and holds the store of
  // the records it holds back.
  friend class TRecordsWriter;
};

}  // namespace cat
