/*
 * Builds catalogs from a seed through the catalog model and writes them to disk, with a picture
 * file per movie when asked. GenerateCatalog makes the folders, defines the custom fields, lets
 * one of three fill functions set each movie according to the shape's kind, saves the list and
 * leaves the result to DescribeCatalog. All texts and numbers come from one random stream, so
 * adding, removing or moving a draw changes the values drawn after it. The tags in FieldPlans tie
 * the definitions to the values set later by name.
 */
#include "bench/catalog_generator.h"

#include <array>
#include <cstdio>

#include "bench/picture_files.h"
#include "bench/random_text.h"
#include "bench/system_calls.h"
#include "catalog/movie_list.h"
#include "runtime/date_text.h"
#include "runtime/locale_settings.h"

namespace bench {

namespace {

// The array's length is deduced from its type, so a table can grow or shrink without a count to
// keep in step.
template <std::size_t N>
const char* PickFrom(TRandomText& random, const std::array<const char*, N>& items) {
  return random.Pick(items.data(), static_cast<int>(N));
}

// These tables feed the seeded draws: changing the entries or their number changes the catalogs a
// given seed produces, and so the comparison with earlier measurements.
constexpr std::array<const char*, 5> MediaTypes = {"DVD", "Blu-ray", "VHS", "DivX", "4K UHD"};
constexpr std::array<const char*, 5> Sources = {"Shop", "Gift", "TV recording", "Download", "Rental"};
constexpr std::array<const char*, 8> Countries = {"France",         "Italy",   "Japan",          "USA",
                                                  "United Kingdom", "Germany", "Czech Republic", "South Korea"};
constexpr std::array<const char*, 8> Categories = {"Drama",     "Comedy",          "Thriller", "Documentary",
                                                   "Animation", "Science Fiction", "Western",  "Drama, Romance"};
constexpr std::array<const char*, 4> VideoFormats = {"MPEG-2", "H.264", "HEVC", "XviD"};
constexpr std::array<const char*, 4> AudioFormats = {"AC3 5.1", "DTS", "AAC", "MP3"};
constexpr std::array<const char*, 3> Resolutions = {"720x576", "1920x1080", "3840x2160"};
constexpr std::array<const char*, 3> Framerates = {"25", "23.976", "29.97"};
constexpr std::array<const char*, 4> Languages = {"English", "French, English", "Japanese", "German, Italian"};
constexpr std::array<const char*, 3> Sizes = {"4.7 GB", "700 MB", "25 GB"};
constexpr std::array<const char*, 4> Shelves = {"Living room", "Attic", "Office", "Lent out"};

// One definition of every custom field type.
struct TFieldPlan {
  // The key under which the fill functions set values, so a tag renamed here must be renamed there
  // as well.
  const char* Tag;
  cat::FieldType Type;
};
constexpr std::array<TFieldPlan, 8> FieldPlans = {{
    {"Studio", cat::ftString},
    {"DiscCount", cat::ftInteger},
    {"Budget", cat::ftReal},
    {"Seen", cat::ftBoolean},
    {"Bought", cat::ftDate},
    {"Shelf", cat::ftList},
    {"Notes", cat::ftText},
    {"Trailer", cat::ftUrl},
}};

// Shelf and Seen must stay in FieldPlans, because the pointers that Find returns for them are used
// without a test.
void DefineCustomFields(cat::TCustomFieldsProperties& definitions) {
  definitions.CustomInfo1 = "Collection fields";
  for (const TFieldPlan& plan : FieldPlans) {
    cat::TCustomFieldProperties* field = definitions.AddField(plan.Tag);
    field->FieldType = plan.Type;
    field->FieldName = std::string(plan.Tag) + " (custom)";
  }
  cat::TCustomFieldProperties* shelf = definitions.Find("Shelf");
  // The same table supplies the values drawn for movies, so a drawn shelf is always one of the
  // listed choices.
  shelf->ListValues.assign(Shelves.begin(), Shelves.end());
  shelf->DefaultValue = Shelves[0];
  definitions.Find("Seen")->DefaultValue = "False";
}

// Mostly a few hundred bytes, some long, a few very long, some empty.
int DescriptionLength(TRandomText& random) {
  // One draw picks the length class: up to 10 gives an empty text, 11 to 70 a usual one, 71 to 95
  // a long one and above 95 a very long one. A draw of 45, for example, leads to a length between
  // 80 and 600.
  const int kind = random.Between(1, 100);
  if (kind <= 10) return 0;
  if (kind <= 70) return random.Between(80, 600);
  if (kind <= 95) return random.Between(600, 2000);
  return random.Between(2000, 6000);
}

// Index 1 gives "0000001.jpg". The padding is a minimum width: larger indexes simply get longer
// names, and the buffer has room for any int.
std::string PictureName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "%07d.jpg", index);
  return name;
}

// The path on disk uses slashes while the link in the catalog uses a backslash. Both take the file
// name from PictureName, which keeps link and file together.
std::string PicturePath(const std::string& folder, int index) { return folder + "/pictures/" + PictureName(index); }

// Each field is set only with a certain chance, so movies differ in which values they carry. A
// field that is passed over gets no SetValue call at all.
void SetCustomValues(cat::TMovie& movie, TRandomText& random) {
  const rt::TFormatSettings& settings = rt::FormatSettings();
  cat::TCustomFields& values = movie.CustomFields;
  if (random.Chance(70)) values.SetValue("Studio", random.Title() + " Pictures");
  if (random.Chance(50)) values.SetValue("DiscCount", std::to_string(random.Between(1, 6)));
  if (random.Chance(40)) {
    // Budget is put together as text with the separator of the current format settings. The
    // fraction is not padded: 12 and 7 give "12.7" where the separator is a point, not "12.007".
    values.SetValue("Budget", std::to_string(random.Between(1, 250)) + settings.DecimalSeparator +
                                  std::to_string(random.Between(0, 999)));
  }
  if (random.Chance(60)) values.SetValue("Seen", random.Chance(50) ? "True" : "False");
  if (random.Chance(45)) values.SetValue("Bought", rt::DateToText(random.Between(36000, 45500), settings));
  if (random.Chance(80)) values.SetValue("Shelf", PickFrom(random, Shelves));
  if (random.Chance(25)) values.SetValue("Notes", random.Paragraphs(random.Between(20, 400)));
  if (random.Chance(35))
    values.SetValue("Trailer", "https://video.example.org/t/" + std::to_string(random.Next() % 1000000));
}

std::string ShortText(TRandomText& random) {
  std::string text(static_cast<std::size_t>(random.Between(1, 4)), 'a');
  // The string is first made at its final length, then every placeholder is overwritten with a
  // letter from 'a' to 'z'.
  for (char& c : text) c = static_cast<char>('a' + random.Between(0, 25));
  return text;
}

// Every text member and every custom value short: the file is mostly length
// fields, the most a load can hold per byte of it.
void FillWithShortStrings(cat::TMovie& movie, int index, TRandomText& random) {
  movie.SetNumber(index + 1);
  // Walks a list of setters, which must all take a single string_view. A text member added to the
  // movie stays empty in these catalogs until its setter is listed here.
  for (void (cat::TMovie::*setText)(std::string_view) :
       {&cat::TMovie::SetMediaLabel,  &cat::TMovie::SetMediaType,     &cat::TMovie::SetSource,
        &cat::TMovie::SetBorrower,    &cat::TMovie::SetOriginalTitle, &cat::TMovie::SetTranslatedTitle,
        &cat::TMovie::SetDirector,    &cat::TMovie::SetProducer,      &cat::TMovie::SetCountry,
        &cat::TMovie::SetCategory,    &cat::TMovie::SetActors,        &cat::TMovie::SetURL,
        &cat::TMovie::SetDescription, &cat::TMovie::SetComments,      &cat::TMovie::SetVideoFormat,
        &cat::TMovie::SetAudioFormat, &cat::TMovie::SetResolution,    &cat::TMovie::SetFramerate,
        &cat::TMovie::SetLanguages,   &cat::TMovie::SetSubtitles,     &cat::TMovie::SetSize}) {
    (movie.*setText)(ShortText(random));
  }
  // Only fields that can take free text get random letters. DiscCount is an integer field and gets
  // a digit below; Budget, Seen and Bought are left without a value.
  for (const char* tag : {"Studio", "Shelf", "Notes", "Trailer"}) movie.CustomFields.SetValue(tag, ShortText(random));
  movie.CustomFields.SetValue("DiscCount", std::to_string(random.Between(1, 9)));
}

// Standard texts empty, every custom field holding a value: the file is
// mostly custom values, each of which the load reads and normalises.
void FillWithCustomValues(cat::TMovie& movie, int index, TRandomText& random) {
  // Uses the same value ranges as SetCustomValues but without its chances, and with longer notes,
  // so that every movie carries all eight fields.
  const rt::TFormatSettings& settings = rt::FormatSettings();
  cat::TCustomFields& values = movie.CustomFields;
  movie.SetNumber(index + 1);
  values.SetValue("Studio", random.Title() + " Pictures");
  values.SetValue("DiscCount", std::to_string(random.Between(1, 6)));
  values.SetValue("Budget", std::to_string(random.Between(1, 250)) + settings.DecimalSeparator +
                                std::to_string(random.Between(0, 999)));
  values.SetValue("Seen", random.Chance(50) ? "True" : "False");
  values.SetValue("Bought", rt::DateToText(random.Between(36000, 45500), settings));
  values.SetValue("Shelf", PickFrom(random, Shelves));
  values.SetValue("Notes", random.Paragraphs(random.Between(80, 240)));
  values.SetValue("Trailer", "https://video.example.org/t/" + std::to_string(random.Next() % 1000000));
}

// Number and label count from 1 while the index and the picture names count from 0: index 0
// becomes number 1 with label "DVD-000001" and picture 0000000.jpg.
void FillMovie(cat::TMovie& movie, int index, TRandomText& random) {
  char label[32];
  std::snprintf(label, sizeof label, "DVD-%06d", index + 1);
  movie.SetNumber(index + 1);
  movie.SetMediaLabel(label);
  movie.SetMediaType(PickFrom(random, MediaTypes));
  movie.SetSource(PickFrom(random, Sources));
  movie.SetDate(random.Between(36000, 45500));
  if (random.Chance(10)) movie.SetBorrower(random.PersonName());
  movie.SetRating(random.Between(0, 100));
  movie.SetOriginalTitle(random.Title());
  if (random.Chance(40)) movie.SetTranslatedTitle(random.Title());
  movie.SetDirector(random.PersonName());
  if (random.Chance(60)) movie.SetProducer(random.People(random.Between(1, 2)));
  movie.SetCountry(PickFrom(random, Countries));
  movie.SetCategory(PickFrom(random, Categories));
  movie.SetYear(random.Between(1930, 2024));
  movie.SetLength(random.Between(70, 200));
  movie.SetActors(random.People(random.Between(2, 12)));
  movie.SetURL("https://www.example.org/movie/" + std::to_string(index + 1));
  movie.SetDescription(random.Paragraphs(DescriptionLength(random)));
  if (random.Chance(30)) movie.SetComments(random.Sentence(random.Between(3, 25)));
  movie.SetVideoFormat(PickFrom(random, VideoFormats));
  movie.SetVideoBitrate(random.Between(800, 40000));
  movie.SetAudioFormat(PickFrom(random, AudioFormats));
  movie.SetAudioBitrate(random.Between(96, 1536));
  movie.SetResolution(PickFrom(random, Resolutions));
  movie.SetFramerate(PickFrom(random, Framerates));
  movie.SetLanguages(PickFrom(random, Languages));
  if (random.Chance(70)) movie.SetSubtitles(PickFrom(random, Languages));
  movie.SetSize(PickFrom(random, Sizes));
  movie.SetDisks(random.Between(1, 3));
  movie.SetChecked(random.Chance(50) ? 1 : 0);
  movie.SetColorTag(random.Between(0, 12));
  SetCustomValues(movie, random);
}

}  // namespace

// Realistic has no case of its own and shares the default, so a kind added to the enumeration
// would also be called "realistic" until it gets a case here.
std::string KindName(TCatalogKind kind) {
  switch (kind) {
    case TCatalogKind::ShortStrings: return "short-strings";
    case TCatalogKind::CustomValues: return "custom-values";
    default: return "realistic";
  }
}

// The shape must be the one the catalog was generated with: picture paths and their total size are
// worked out from it, and only the catalog's own size is read from disk.
TGeneratedCatalog DescribeCatalog(const std::string& folder, const TCatalogShape& shape) {
  TGeneratedCatalog result;
  result.CatalogPath = folder + "/catalog.vrb";
  // With a picture size of 0 the condition fails at once and the list of paths stays empty.
  for (int i = 0; shape.PictureBytes > 0 && i < shape.Movies; ++i)
    result.PicturePaths.push_back(PicturePath(folder, i));
  // Widened before multiplying, so that large sets fit: 65536 bytes for each of 100000 movies is
  // 6553600000, more than 32 bits hold.
  result.PictureBytesTotal = static_cast<std::int64_t>(shape.PictureBytes) * shape.Movies;
  result.CatalogBytes = FileSize(result.CatalogPath);
  return result;
}

TGeneratedCatalog GenerateCatalog(const std::string& folder, const TCatalogShape& shape) {
  MakeFolder(folder);
  const bool withPictures = shape.PictureBytes > 0;
  if (withPictures) MakeFolder(folder + "/pictures");

  TRandomText random(shape.Seed);
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->Properties.CatalogInfo1 = "Benchmark collection";
  list->Properties.CatalogInfo2 = "Generated with a fixed seed";
  DefineCustomFields(list->CustomFieldsProperties);
  for (int i = 0; i < shape.Movies; ++i) {
    cat::TMovie& movie = *list->Add();
    switch (shape.Kind) {
      case TCatalogKind::Realistic: FillMovie(movie, i, random); break;
      case TCatalogKind::ShortStrings: FillWithShortStrings(movie, i, random); break;
      case TCatalogKind::CustomValues: FillWithCustomValues(movie, i, random); break;
    }
    if (!withPictures) continue;
    // Every picture gets a seed of its own, as distinct indexes flip distinct bits; index 0 uses
    // the catalog's seed itself. The cast comes before the shift because an int would overflow
    // from index 2048 on. The text stream is not touched, so the texts are the same with or
    // without pictures.
    WritePictureFile(PicturePath(folder, i), shape.PictureBytes, shape.Seed ^ (static_cast<std::uint64_t>(i) << 20));
    movie.SetPicture("pictures\\" + PictureName(i));
  }
  // Must come before DescribeCatalog, which reads the size of the saved file.
  list->SaveToFile(folder + "/catalog.vrb", 99);
  return DescribeCatalog(folder, shape);
}

}  // namespace bench
