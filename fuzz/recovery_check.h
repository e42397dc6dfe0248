#pragma once
// The property the recovering load must keep, whatever its bytes: it fails
// as the plain load fails; before any damage it gives the movies the plain
// load reads and finds the damage where the plain load does, or earlier
// only where the plain load reads on into 512 or more zero bytes; its
// damaged spans lie in order inside the file; and every movie it recovers
// after a span is made of the input's bytes: its texts, laid out as a
// record lays them out, occur in the input, and so do its picture's bytes.
// Shared by the fuzzer and the corpus replay test.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "catalog/recovering_load.h"
#include "fuzz/round_trip_check.h"

namespace fuzzcheck {

namespace detail {

inline void PutText(TBytes& bytes, const std::string& text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

inline bool Occurs(const std::uint8_t* data, std::size_t size, std::span<const std::uint8_t> piece) {
  return std::search(data, data + size, std::boyer_moore_horspool_searcher(piece.begin(), piece.end())) != data + size;
}

// The movie's texts as its record holds them, in the pieces that stand
// together in a record of `version`.
inline std::vector<TBytes> TextPieces(const cat::TMovie& movie, cat::CatalogVersion version) {
  cat::TRecordFields spare;
  const cat::TRecordFields& m = movie.Fields(spare);
  TBytes first, rest;
  PutText(first, m.MediaLabel);
  TBytes& next = version >= cat::FirstVersionWithMediaType ? first : rest;
  if (version >= cat::FirstVersionWithMediaType) {
    PutText(next, m.MediaType);
    PutText(next, m.Source);
  }
  for (const cat::TFieldText* text :
       {&m.Borrower, &m.OriginalTitle, &m.TranslatedTitle, &m.Director, &m.Producer, &m.Country, &m.Category, &m.Actors,
        &m.URL, &m.Description, &m.Comments, &m.VideoFormat, &m.AudioFormat, &m.Resolution, &m.Framerate, &m.Languages,
        &m.Subtitles, &m.Size, &m.Picture}) {
    PutText(next, *text);
  }
  std::vector<TBytes> pieces = {first};
  if (!rest.empty()) pieces.push_back(rest);
  return pieces;
}

// The zero bytes in a row around `at`.
inline std::size_t ZeroRunAround(const std::uint8_t* data, std::size_t size, std::size_t at) {
  if (at >= size || data[at] != 0) return 0;
  std::size_t begin = at, end = at;
  while (begin > 0 && data[begin - 1] == 0) --begin;
  while (end < size && data[end] == 0) ++end;
  return end - begin;
}

// Empty when the movies before the recovering load's first damage are the
// plain load's and that damage lies where the plain load's does, or where
// the plain load reads on into zeros.
inline std::string CheckAsPlainBeforeDamage(const cat::TMovieList& recovered, const cat::TMovieList& plain,
                                            const std::uint8_t* data, std::size_t size) {
  const cat::TLoadOutcome& outcome = recovered.LoadOutcome;
  if (outcome.MoviesRead > plain.LoadOutcome.MoviesRead) return "more movies before the damage than the plain load";
  for (int i = 0; i < outcome.MoviesRead; ++i) {
    const std::string difference = CompareMovies(*plain.Items(i), *recovered.Items(i));
    if (!difference.empty()) return "movie " + std::to_string(i) + " before the damage: " + difference;
  }
  if (outcome.MoviesRead == plain.LoadOutcome.MoviesRead) {
    return outcome.CompleteEnd == plain.LoadOutcome.CompleteEnd ? "" : "the damage is not where the plain load's is";
  }
  constexpr std::size_t DamagingZeros = 512;
  return ZeroRunAround(data, size, static_cast<std::size_t>(outcome.CompleteEnd)) >= DamagingZeros
             ? ""
             : "the damage lies before the plain load's, not in a run of zeros";
}

}  // namespace detail

// Empty while the property holds; otherwise what broke it.
inline std::string CheckRecovery(const std::uint8_t* data, std::size_t size) {
  const TBytes input(data, data + size);
  cat::TRef<cat::TMovieList> recovered(cat::TMovieList::Create());
  std::string recoveringFailure;
  try {
    rt::TMemoryStream stream(input);
    cat::LoadRecoveringFromStream(*recovered, stream);
  } catch (const rt::Exception& e) {
    recoveringFailure = e.Message;
  }
  cat::TRef<cat::TMovieList> plain;
  std::string plainFailure;
  try {
    plain = LoadFromBytes(input);
  } catch (const rt::Exception& e) {
    plainFailure = e.Message;
  }
  if (recoveringFailure != plainFailure) {
    return "the recovering load fails with \"" + recoveringFailure + "\", the plain one with \"" + plainFailure + "\"";
  }
  if (!plainFailure.empty()) return "";

  const cat::TLoadOutcome& outcome = recovered->LoadOutcome;
  const std::string beforeDamage = detail::CheckAsPlainBeforeDamage(*recovered, *plain, data, size);
  if (!beforeDamage.empty()) return beforeDamage;
  if (outcome.Complete && plain->LoadOutcome.Complete) {
    const std::string difference = CompareCatalogs(*plain, *recovered);
    if (!difference.empty()) return "both loads read to the end, yet " + difference;
  }
  int movies = outcome.MoviesRead;
  std::int64_t after = outcome.CompleteEnd;
  for (const cat::TDamagedSpan& span : outcome.DamagedSpans) {
    if (span.First < after || span.Last < span.First || span.Last >= static_cast<std::int64_t>(size)) {
      return "a damaged span out of order or outside the file";
    }
    after = span.Last + 1;
    movies += span.MoviesRecovered;
  }
  if (movies != recovered->Count()) return "the spans' counts do not add up to the movies";
  if (outcome.Complete != outcome.DamagedSpans.empty()) return "Complete disagrees with the spans";

  for (int i = outcome.MoviesRead; i < recovered->Count(); ++i) {
    const cat::TMovie& movie = *recovered->Items(i);
    for (const TBytes& piece : detail::TextPieces(movie, recovered->LoadedVersion)) {
      if (!detail::Occurs(data, size, piece))
        return "recovered movie " + std::to_string(i) + "'s texts are not in the input";
    }
    if (movie.PictureData && !detail::Occurs(data, size, movie.PictureData.View())) {
      return "recovered movie " + std::to_string(i) + "'s picture is not in the input";
    }
  }
  return "";
}

}  // namespace fuzzcheck
