#pragma once
// Catalogs laid out record by record with each record's place known, damage
// of the kinds disks and copies cause, and the judge of what a recovering
// load made of them: every movie it gives must be, field for field, a movie
// of the intact file, in the file's order.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "catalog/movie_list.h"
#include "catalog_layout.h"
#include "fuzz/round_trip_check.h"
#include "runtime/streams.h"

namespace damagetest {

using testbytes::TBytes;

struct TExtent {
  std::size_t Begin, End;
};

struct TLaidOut {
  int Version = 41;
  TBytes Bytes;
  std::size_t RecordsStart = 0;
  std::vector<TExtent> Records;
  std::vector<std::vector<std::size_t>> LengthFields;  // per record: offsets of its string lengths
};

struct TShape {
  int Version;
  bool CustomFields;  // 4.0 and 4.1 only
  bool Pictures;      // stored pictures in about half the movies
};

inline std::string ShapeName(const TShape& s) {
  return "v" + std::to_string(s.Version) + (s.CustomFields ? ", custom fields" : "") + (s.Pictures ? ", pictures" : "");
}

inline std::string Text(std::mt19937& random, int most, bool lines = false) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGH,.-'\xe9\xfc";
  std::string text(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, most)(random)), ' ');
  for (char& c : text) c = letters[random() % (sizeof letters - 1)];
  if (lines && text.size() > 10) text.replace(text.size() / 2, 2, "\r\n");
  return text;
}

// Definitions: a text, an integer and a list field, as the 4.x formats lay them out.
inline TBytes Definitions(int version, bool customFields) {
  if (!customFields) return testbytes::EmptyDefinitionsBlock();
  TBytes b;
  b.Str("").Str("").Int32(3);
  const auto field = [&](const char* tag, const char* type) {
    b.Str(tag).Str(tag);
    if (version >= 41) b.Str("");
    b.Str(type).Str("");
    if (version >= 41) b.Str("");
    b.Byte(0);
    if (version >= 41) b.Byte(',').Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);
    b.Byte(0).Str("");
  };
  field("Alpha", "ftString");
  field("Beta", "ftInteger");
  field("Gamma", "ftList");
  b.Int32(2).Str("Shelf").Str("Attic");
  if (version >= 41) b.Byte(0).Byte(0).Byte(0).Byte(0);
  return b;
}

inline TLaidOut LayOut(const TShape& shape, int movies, std::uint32_t seed) {
  std::mt19937 random(seed);
  TLaidOut c;
  c.Version = shape.Version;
  c.Bytes = testbytes::Header(shape.Version);
  if (shape.Version >= 40) c.Bytes.Append(Definitions(shape.Version, shape.CustomFields));
  c.RecordsStart = c.Bytes.Size();
  for (int i = 0; i < movies; ++i) {
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    // Some movies hold little beyond a label and a title, as quickly typed
    // ones do: their records are mostly empty lengths and -1s, which makes
    // records shifted by a field look alike.
    const bool sparse = chance(25);
    testbytes::TRecordValues v{};
    v.Number = i + 1;
    v.Date = chance(80) ? 36000 + i : 0;
    v.Rating = chance(80) ? static_cast<std::int32_t>(random() % (shape.Version < 35 ? 11 : 101)) : -1;
    v.Year = chance(85) ? 1930 + static_cast<std::int32_t>(random() % 95) : -1;
    v.Length = chance(70) ? 60 + static_cast<std::int32_t>(random() % 120) : -1;
    v.VideoBitrate = chance(50) ? static_cast<std::int32_t>(random() % 9000) : -1;
    v.AudioBitrate = chance(50) ? static_cast<std::int32_t>(random() % 640) : -1;
    v.Disks = chance(60) ? 1 + static_cast<std::int32_t>(random() % 3) : -1;
    v.ColorTag = static_cast<std::int32_t>(random() % 13);
    v.Checked = static_cast<std::uint8_t>(random() % 2);
    std::string* texts[] = {&v.MediaLabel, &v.MediaType, &v.Source,      &v.Borrower,    &v.TranslatedTitle,
                            &v.Director,   &v.Producer,  &v.Country,     &v.Category,    &v.Actors,
                            &v.URL,        &v.Comments,  &v.VideoFormat, &v.AudioFormat, &v.Resolution,
                            &v.Framerate,  &v.Languages, &v.Subtitles,   &v.Size};
    for (std::string* text : texts) *text = !sparse && chance(60) ? Text(random, 24) : "";
    v.OriginalTitle = "Movie " + std::to_string(i + 1) + " " + Text(random, 30);
    v.Description = !sparse && chance(70) ? Text(random, 900, true) : "";
    v.PictureSize = 0;
    if (sparse) {
      v.Date = 0;
      v.Rating = v.Year = v.Length = v.VideoBitrate = v.AudioBitrate = v.Disks = -1;
      v.ColorTag = 0;
      v.Checked = 0;
      v.MediaLabel = "L" + std::to_string(i + 1);
    } else if (shape.Pictures && chance(50)) {
      v.Picture = ".jpg";
      v.PictureBytes = testbytes::VariedBytes(200 + random() % 3000, static_cast<std::uint8_t>(i));
      v.PictureSize = static_cast<std::int32_t>(v.PictureBytes.size());
    }
    if (v.PictureBytes.empty() && chance(50)) v.Picture = "covers\\" + std::to_string(i + 1) + ".jpg";
    if (shape.Version >= 40 && shape.CustomFields) {
      v.CustomValues = {chance(50) ? Text(random, 40) : "", chance(50) ? std::to_string(random() % 500) : "",
                        chance(50) ? "Shelf" : ""};
    }
    const TBytes record = testbytes::Record(v, shape.Version);
    // The string lengths, found by walking the record as laid out above.
    std::vector<std::size_t> lengths;
    std::size_t at = c.Bytes.Size() + 8 * 4 + (shape.Version >= 41 ? 4 : 0) + 1;
    const auto skipString = [&] {
      lengths.push_back(at);
      std::uint32_t n = 0;
      for (int k = 0; k < 4; ++k) n |= std::uint32_t{record.Data[at - c.Bytes.Size() + k]} << (8 * k);
      at += 4 + n;
    };
    const int strings = shape.Version >= 33 ? 22 : 20;
    for (int k = 0; k < strings; ++k) skipString();
    at += 4 + v.PictureBytes.size();
    for (std::size_t k = 0; k < v.CustomValues.size(); ++k) skipString();
    c.LengthFields.push_back(lengths);
    c.Records.push_back({c.Bytes.Size(), c.Bytes.Size() + record.Size()});
    c.Bytes.Append(record);
  }
  return c;
}

// A catalog with its damage: which records it touched.
struct TDamaged {
  std::vector<std::uint8_t> Bytes;
  std::vector<bool> Touched;  // per record of the intact file
  // Per record: the damage changed bytes in place, and none of its lengths
  // as a read takes them, so that it still reads, with other content, as
  // any reader without checksums reads it.
  std::vector<bool> ContentOnly;
};

// Damages a copy of a laid-out catalog at offsets of the copy as it is so
// far, keeping for every byte the intact offset it came from, so that what
// each record lost can be told at the end.
// Damages a copy of a laid-out catalog at offsets of the copy as it is so
// far, keeping for every byte the intact offset it came from and whether it
// was changed, so that what each record lost can be told at the end.
class TDamager {
public:
  explicit TDamager(const TLaidOut& c)
      : Catalog(c), Bytes(c.Bytes.Data), Origin(Bytes.size()), Changed(Bytes.size(), false) {
    for (std::size_t i = 0; i < Origin.size(); ++i) Origin[i] = static_cast<std::int64_t>(i);
  }

  std::size_t Size() const { return Bytes.size(); }
  void Overwrite(std::size_t at, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size() && at + i < Bytes.size(); ++i) {
      if (Bytes[at + i] != bytes[i]) Changed[at + i] = true;
      Bytes[at + i] = bytes[i];
    }
  }
  void Zero(std::size_t at, std::size_t size) { Overwrite(at, std::vector<std::uint8_t>(size, 0)); }
  void Cut(std::size_t at, std::size_t size) {
    at = std::min(at, Bytes.size());
    size = std::min(size, Bytes.size() - at);
    const auto from = static_cast<std::ptrdiff_t>(at), to = static_cast<std::ptrdiff_t>(at + size);
    Bytes.erase(Bytes.begin() + from, Bytes.begin() + to);
    Origin.erase(Origin.begin() + from, Origin.begin() + to);
    Changed.erase(Changed.begin() + from, Changed.begin() + to);
  }
  void Insert(std::size_t at, const std::vector<std::uint8_t>& bytes) {
    at = std::min(at, Bytes.size());
    const auto from = static_cast<std::ptrdiff_t>(at);
    Bytes.insert(Bytes.begin() + from, bytes.begin(), bytes.end());
    Origin.insert(Origin.begin() + from, bytes.size(), -1);
    Changed.insert(Changed.begin() + from, bytes.size(), true);
  }

  TDamaged Take() const {
    TDamaged result;
    result.Bytes = Bytes;
    constexpr std::int64_t Gone = -1;
    std::vector<std::int64_t> place(Catalog.Bytes.Size(), Gone);
    std::vector<bool> changed(Catalog.Bytes.Size(), false);
    for (std::size_t i = 0; i < Origin.size(); ++i) {
      if (Origin[i] < 0) continue;
      place[static_cast<std::size_t>(Origin[i])] = static_cast<std::int64_t>(i);
      changed[static_cast<std::size_t>(Origin[i])] = Changed[i];
    }
    for (std::size_t r = 0; r < Catalog.Records.size(); ++r) {
      const TExtent& e = Catalog.Records[r];
      bool whole = true, moved = false, anyChanged = false, layoutChanged = false;
      for (std::size_t o = e.Begin; o < e.End; ++o) {
        if (place[o] == Gone) {
          whole = false;
          continue;
        }
        // Something cut or put in inside the record moves the bytes after it.
        if (place[o] - static_cast<std::int64_t>(o) != place[e.Begin] - static_cast<std::int64_t>(e.Begin))
          moved = true;
        if (changed[o]) anyChanged = true;
      }
      if (place[e.Begin] == Gone) moved = true;
      if (whole && !moved) {
        const auto shift = place[e.Begin] - static_cast<std::int64_t>(e.Begin);
        for (std::size_t at : LayoutFields(r)) {
          const auto before = EffectiveLength(Catalog.Bytes.Data, at);
          const auto now = EffectiveLength(Bytes, static_cast<std::size_t>(static_cast<std::int64_t>(at) + shift));
          if (before != now) layoutChanged = true;
        }
      }
      result.Touched.push_back(!whole || moved || anyChanged);
      result.ContentOnly.push_back(whole && !moved && anyChanged && !layoutChanged);
    }
    return result;
  }

private:
  // A length or size as a read takes it: nothing for zero or below.
  static std::int64_t EffectiveLength(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4; ++k) n |= std::uint32_t{bytes[at + k]} << (8 * k);
    return std::max<std::int64_t>(0, static_cast<std::int32_t>(n));
  }

  // The fields that decide record r's layout: its string lengths and its picture size.
  std::vector<std::size_t> LayoutFields(std::size_t r) const {
    std::vector<std::size_t> fields = Catalog.LengthFields[r];
    const std::size_t lastText = fields[(Catalog.Version >= 33 ? 22 : 20) - 1];
    fields.push_back(lastText + 4 + static_cast<std::size_t>(EffectiveLength(Catalog.Bytes.Data, lastText)));
    return fields;
  }

  const TLaidOut& Catalog;
  std::vector<std::uint8_t> Bytes;
  std::vector<std::int64_t> Origin;  // per byte: its intact offset, -1 when put in
  std::vector<bool> Changed;         // per byte: written over, or put in
};

inline std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

struct TVerdict {
  int Intact = 0;     // records the damage did not touch
  int Recovered = 0;  // of those, given back
  int Altered = 0;    // touched, given back as read from where their record starts
  // Not of the intact file, but read before any damage shows, exactly as
  // the plain load reads them: damage that leaves the bytes a valid series
  // of records (a cut inside a stored picture that ends at a record's start).
  int AsPlainLoad = 0;
  int MadeUp = 0;  // anything else: must never happen
  std::string FirstMadeUp;
};

// Judges `loaded` (what a recovering load gave for `damaged`) against the
// intact file's movies and `plain`, what the plain load gave.
inline TVerdict Judge(const cat::TMovieList& intact, const TDamaged& damaged, const cat::TMovieList& loaded,
                      const cat::TMovieList& plain) {
  TVerdict v;
  for (bool touched : damaged.Touched) v.Intact += touched ? 0 : 1;
  int samePrefix = 0;  // movies given alike by both loads, from the first
  while (samePrefix < loaded.Count() && samePrefix < plain.Count() &&
         fuzzcheck::CompareMovies(*loaded.Items(samePrefix), *plain.Items(samePrefix)).empty()) {
    ++samePrefix;
  }
  int next = 0;  // movies come in the file's order
  for (int i = 0; i < loaded.Count(); ++i) {
    const cat::TMovie& movie = *loaded.Items(i);
    // Movies are numbered by their place in the intact file.
    const int source = movie.Number() - 1;
    const bool inOrder = source >= next && source < intact.Count();
    if (inOrder && fuzzcheck::CompareMovies(*intact.Items(source), movie).empty()) {
      if (damaged.Touched[static_cast<std::size_t>(source)]) {
        ++v.Altered;  // touched, yet what it holds is the same (bytes written over with themselves)
      } else {
        ++v.Recovered;
      }
      next = source + 1;
      continue;
    }
    // A record changed in place reads where it stands, its number or title
    // maybe changed too.
    bool altered = false;
    for (int s = next; s < intact.Count() && !altered; ++s) {
      if (!damaged.ContentOnly[static_cast<std::size_t>(s)]) continue;
      const std::string title = "Movie " + std::to_string(s + 1) + " ";
      if (movie.Number() == s + 1 || movie.OriginalTitle().rfind(title, 0) == 0) {
        altered = true;
        next = s + 1;
      }
    }
    // A record that damage cut or lengthened inside yet left a valid series
    // of records (a cut inside a picture that ends where a record starts)
    // reads from where it starts: its leading members are the movie's.
    if (!altered && inOrder && damaged.Touched[static_cast<std::size_t>(source)]) {
      const cat::TMovie& s = *intact.Items(source);
      altered = s.Date() == movie.Date() && s.MediaLabel() == movie.MediaLabel() &&
                s.OriginalTitle() == movie.OriginalTitle();
      if (altered) next = source + 1;
    }
    if (altered) {
      ++v.Altered;
      continue;
    }
    if (i < samePrefix) {
      ++v.AsPlainLoad;
      continue;
    }
    if (v.MadeUp++ == 0)
      v.FirstMadeUp = "movie " + std::to_string(i) + " (Number " + std::to_string(movie.Number()) + ")";
  }
  return v;
}

}  // namespace damagetest
