#pragma once
// The property every catalog input must keep, whatever its bytes: loading
// either fails with one of the loader's own messages, or gives a catalog
// that saves and loads back as exactly itself. Shared by the fuzzer, which
// aborts on a broken property, and by the test that replays its corpus.
//
// What is compared is what the first load made of the input, never the input
// itself: a load normalises values, collapses tags that differ only in case
// and drops a damaged last record, and all of that must be stable from then
// on. Each written version is checked field by field: the reload holds every
// field that version carries as the first load made it, and every other one
// as a load leaves it when the file has none; and save(load(save(list)))
// equals save(list) byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/movie_list.h"
#include "catalog/signatures.h"
#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"

namespace fuzzcheck {

using TBytes = std::vector<std::uint8_t>;

struct TRoundTrip {
  bool Loaded = false;
  std::string Failure;   // the load's message when it did not load
  std::string Mismatch;  // empty while the property holds
};

namespace detail {

class TDifference {
public:
  template <typename T>
  void Same(const T& first, const T& second, const std::string& where) {
    if (Text.empty() && !(first == second)) Text = where + " differs";
  }
  // `second` is a reload of `first`: as it, where the version written
  // carries the field, else as a load leaves a field the file lacks.
  template <typename T>
  void Carried(bool carried, const T& first, const T& second, const T& absent, const std::string& where) {
    Same(carried ? first : absent, second, where);
  }
  void Note(const std::string& text) {
    if (Text.empty()) Text = text;
  }
  std::string Text;
};

inline void CompareDefinitions(const cat::TCustomFieldsProperties& a, const cat::TCustomFieldsProperties& b,
                               cat::CatalogVersion version, TDifference& d) {
  if (version < cat::FirstVersionWithCustomFields) {
    d.Same(0, b.Count(), "the number of definitions");
    return;
  }
  d.Same(a.CustomInfo1, b.CustomInfo1, "CustomInfo1");
  d.Same(a.CustomInfo2, b.CustomInfo2, "CustomInfo2");
  d.Same(a.Count(), b.Count(), "the number of definitions");
  if (a.Count() != b.Count()) return;
  const bool extras = version >= cat::FirstVersionWithDefinitionExtras;
  const cat::TCustomFieldProperties fresh("");
  for (int i = 0; i < a.Count(); ++i) {
    const std::string at = "definition " + std::to_string(i) + " ";
    d.Same(a.Keys(i), b.Keys(i), at + "tag");
    const cat::TCustomFieldProperties* x = a.Objects(i);
    const cat::TCustomFieldProperties* y = b.Objects(i);
    if (x == nullptr || y == nullptr) {
      d.Note(at + "has no properties");
      return;
    }
    d.Same(x->FieldTag, y->FieldTag, at + "FieldTag");
    d.Same(x->FieldName, y->FieldName, at + "FieldName");
    d.Carried(extras, x->ExtraText1, y->ExtraText1, fresh.ExtraText1, at + "ExtraText1");
    d.Same(x->FieldType, y->FieldType, at + "FieldType");
    // The file carries list items and options for list fields only; a
    // definition read over a list definition with another type keeps its
    // items in memory, and they are rightly gone after a save.
    if (x->FieldType == cat::ftList) {
      d.Same(x->ListValues, y->ListValues, at + "ListValues");
      d.Carried(extras, x->ListOptions, y->ListOptions, fresh.ListOptions, at + "ListOptions");
    }
    d.Same(x->DefaultValue, y->DefaultValue, at + "DefaultValue");
    d.Carried(extras, x->ExtraText2, y->ExtraText2, fresh.ExtraText2, at + "ExtraText2");
    d.Same(x->OptionByte0, y->OptionByte0, at + "OptionByte0");
    d.Carried(extras, x->OptionChar, y->OptionChar, fresh.OptionChar, at + "OptionChar");
    d.Carried(extras, x->OptionByte2, y->OptionByte2, fresh.OptionByte2, at + "OptionByte2");
    d.Carried(extras, x->OptionByte3, y->OptionByte3, fresh.OptionByte3, at + "OptionByte3");
    d.Same(x->OptionByte4, y->OptionByte4, at + "OptionByte4");
    d.Same(x->ExtraText3, y->ExtraText3, at + "ExtraText3");
  }
}

inline void CompareValues(const cat::TCustomFields& a, const cat::TCustomFields& b, const std::string& at,
                          TDifference& d) {
  d.Same(a.Count(), b.Count(), at + "number of custom values");
  const std::vector<std::string> tags = a.Tags();
  d.Same(tags, b.Tags(), at + "custom value tags");
  for (const std::string& tag : tags) d.Same(a.StoredValue(tag), b.StoredValue(tag), at + "custom value " + tag);
}

inline void CompareMovie(const cat::TMovie& a, const cat::TMovie& b, cat::CatalogVersion version, const std::string& at,
                         TDifference& d) {
  d.Same(a.Number(), b.Number(), at + "Number");
  d.Same(a.MediaLabel(), b.MediaLabel(), at + "MediaLabel");
  d.Carried(version >= cat::FirstVersionWithMediaType, a.MediaType(), b.MediaType(), cat::TFieldText(),
            at + "MediaType");
  d.Carried(version >= cat::FirstVersionWithMediaType, a.Source(), b.Source(), cat::TFieldText(), at + "Source");
  d.Same(a.Date(), b.Date(), at + "Date");
  d.Same(a.Borrower(), b.Borrower(), at + "Borrower");
  d.Same(a.Rating(), b.Rating(), at + "Rating");
  d.Same(a.OriginalTitle(), b.OriginalTitle(), at + "OriginalTitle");
  d.Same(a.TranslatedTitle(), b.TranslatedTitle(), at + "TranslatedTitle");
  d.Same(a.Director(), b.Director(), at + "Director");
  d.Same(a.Producer(), b.Producer(), at + "Producer");
  d.Same(a.Country(), b.Country(), at + "Country");
  d.Same(a.Category(), b.Category(), at + "Category");
  d.Same(a.Year(), b.Year(), at + "Year");
  d.Same(a.Length(), b.Length(), at + "Length");
  d.Same(a.Actors(), b.Actors(), at + "Actors");
  d.Same(a.URL(), b.URL(), at + "URL");
  d.Same(a.Description(), b.Description(), at + "Description");
  d.Same(a.Comments(), b.Comments(), at + "Comments");
  d.Same(a.VideoFormat(), b.VideoFormat(), at + "VideoFormat");
  d.Same(a.VideoBitrate(), b.VideoBitrate(), at + "VideoBitrate");
  d.Same(a.AudioFormat(), b.AudioFormat(), at + "AudioFormat");
  d.Same(a.AudioBitrate(), b.AudioBitrate(), at + "AudioBitrate");
  d.Same(a.Resolution(), b.Resolution(), at + "Resolution");
  d.Same(a.Framerate(), b.Framerate(), at + "Framerate");
  d.Same(a.Languages(), b.Languages(), at + "Languages");
  d.Same(a.Subtitles(), b.Subtitles(), at + "Subtitles");
  d.Same(a.Size(), b.Size(), at + "Size");
  d.Same(a.Disks(), b.Disks(), at + "Disks");
  d.Same(a.Checked(), b.Checked(), at + "Checked");
  d.Carried(version >= cat::FirstVersionWithColorTag, a.ColorTag(), b.ColorTag(), 0, at + "ColorTag");
  d.Same(a.Picture(), b.Picture(), at + "Picture");
  d.Same(a.PictureData, b.PictureData, at + "PictureData");
  if (version >= cat::FirstVersionWithCustomFields) {
    CompareValues(a.CustomFields, b.CustomFields, at, d);
  } else {
    d.Same(0, b.CustomFields.Count(), at + "number of custom values");
  }
}

}  // namespace detail

// Empty when the two movies hold the same members, picture bytes and custom
// values; otherwise the first difference found.
inline std::string CompareMovies(const cat::TMovie& a, const cat::TMovie& b) {
  detail::TDifference d;
  detail::CompareMovie(a, b, 41, "", d);
  return d.Text;
}

// Empty when `b`, a reload of `a` saved as `version`, holds the header,
// definitions and movies that version carries of `a` (41: everything);
// otherwise the first difference found.
inline std::string CompareCatalogs(const cat::TMovieList& a, const cat::TMovieList& b,
                                   cat::CatalogVersion version = 41) {
  detail::TDifference d;
  d.Same(a.Properties.CatalogInfo1, b.Properties.CatalogInfo1, "CatalogInfo1");
  d.Same(a.Properties.CatalogInfo2, b.Properties.CatalogInfo2, "CatalogInfo2");
  d.Same(a.Properties.CatalogInfo3, b.Properties.CatalogInfo3, "CatalogInfo3");
  d.Same(a.Properties.CatalogInfo4, b.Properties.CatalogInfo4, "CatalogInfo4");
  detail::CompareDefinitions(a.CustomFieldsProperties, b.CustomFieldsProperties, version, d);
  d.Same(a.Count(), b.Count(), "the number of movies");
  if (a.Count() == b.Count()) {
    for (int i = 0; i < a.Count(); ++i) {
      detail::CompareMovie(*a.Items(i), *b.Items(i), version, "movie " + std::to_string(i) + " ", d);
    }
  }
  return d.Text;
}

inline TBytes SaveToBytes(const cat::TMovieList& list, cat::CatalogVersion version) {
  rt::TMemoryStream stream;
  list.SaveToStream(stream, version);
  return std::move(stream.Bytes);
}

// A fresh list loaded from `bytes`; rt::Exception when it does not load.
inline cat::TRef<cat::TMovieList> LoadFromBytes(const TBytes& bytes) {
  cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  rt::TMemoryStream stream(bytes);
  list->LoadFromStream(stream);
  return list;
}

// The reload of `list` saved as `version` holds what that version carries
// of it, and saving the reload as `version` gives the same bytes again.
inline std::string CheckVersionKeepsItsFields(const cat::TMovieList& list, cat::CatalogVersion version) {
  const std::string what = "saved as " + std::to_string(version) + ", ";
  const TBytes saved = SaveToBytes(list, version);
  cat::TRef<cat::TMovieList> reloaded;
  try {
    reloaded = LoadFromBytes(saved);
  } catch (const rt::Exception& e) {
    return what + "the catalog does not load again: " + e.Message;
  }
  const std::string difference = CompareCatalogs(list, *reloaded, version);
  if (!difference.empty()) return what + difference;
  if (SaveToBytes(*reloaded, version) != saved) return what + "saving the reloaded catalog gives other bytes";
  return "";
}

inline TRoundTrip CheckRoundTrip(const std::uint8_t* data, std::size_t size) {
  TRoundTrip result;
  cat::TRef<cat::TMovieList> first;
  try {
    first = LoadFromBytes(TBytes(data, data + size));
  } catch (const rt::Exception& e) {
    // The loader's own failures on a stream; anything else is a fault.
    result.Failure = e.Message;
    if (e.Message != cat::UnknownFileTypeText && e.Message != rt::StreamReadErrorText) {
      result.Mismatch = "the load failed with an unexpected message: " + e.Message;
    }
    return result;
  }
  result.Loaded = true;

  const TBytes saved = SaveToBytes(*first, 41);
  cat::TRef<cat::TMovieList> second;
  try {
    second = LoadFromBytes(saved);
  } catch (const rt::Exception& e) {
    result.Mismatch = "the saved catalog does not load again: " + e.Message;
    return result;
  }
  result.Mismatch = CompareCatalogs(*first, *second);
  if (result.Mismatch.empty() && SaveToBytes(*second, 41) != saved) {
    result.Mismatch = "saving the reloaded catalog gives other bytes";
  }
  for (const cat::CatalogVersion version : {40, 35}) {
    if (result.Mismatch.empty()) result.Mismatch = CheckVersionKeepsItsFields(*first, version);
  }
  return result;
}

}  // namespace fuzzcheck
