/*
 * Builds the JSON Lines report: each JsonLine overload starts an object with Event, adds its
 * members in the order they are to appear, and has Line turn it into text without a line break.
 * Names and catalog texts go through Put, which adds their bytes where the text alone would not
 * give them back. Nothing is kept between calls, so lines can be made in any order; the newline is
 * left to whoever writes them.
 */
#include "cli/json_report.h"

#include <nlohmann/json.hpp>

#include "conversion/emptied_values_text.h"

namespace cli {

namespace {

// Members in the order they are added, so that "event" leads every line.
using TJson = nlohmann::ordered_json;

std::string Hexadecimal(const std::string& bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // A plain char may be signed, and a byte such as 0xE9 would then give a negative index; as
    // unsigned it gives 14 and 9, hence "e9".
    const auto byte = static_cast<unsigned char>(c);
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0xF];
  }
  return hex;
}

void Put(TJson& object, const std::string& name, const conversion::TReportedText& text) {
  object[name] = text.Text;
  // The bytes follow their text directly, so a reader can take "source_bytes" where present and
  // "source" otherwise.
  if (text.Bytes != text.Text) object[name + "_bytes"] = Hexadecimal(text.Bytes);
}

TJson Event(const char* kind) {
  TJson object;
  object["event"] = kind;
  return object;
}

// One line whatever the texts hold: control characters are escaped, and a
// stray byte that is no UTF-8 becomes U+FFFD, since the library would
// otherwise throw and fail a run that did its work.
std::string Line(const TJson& object) { return object.dump(-1, ' ', false, TJson::error_handler_t::replace); }

}  // namespace

std::string JsonLine(const conversion::TCatalogDamagedEvent& event) {
  TJson object = Event("damaged_catalog");
  Put(object, "source", event.Source);
  object["byte"] = event.Outcome.CompleteEnd;
  object["size"] = event.Outcome.FileSize;
  object["movies_read"] = event.Outcome.MoviesRead;
  // Made an array from the start, so that a load without spans still prints [] and not null.
  TJson spans = TJson::array();
  for (const cat::TDamagedSpan& span : event.Outcome.DamagedSpans) {
    // Three name and value pairs in braces become one object, not a nested list.
    spans.push_back({{"first", span.First}, {"last", span.Last}, {"movies_recovered", span.MoviesRecovered}});
  }
  object["spans"] = spans;
  return Line(object);
}

std::string JsonLine(const conversion::TPictureFailedEvent& event) {
  TJson object = Event("picture_failed");
  object["number"] = event.Number;
  Put(object, "label", event.MediaLabel);
  Put(object, "title", event.OriginalTitle);
  Put(object, "picture", event.Picture);
  object["message"] = event.Message;
  object["link_kept"] = event.KeepsLink;
  return Line(object);
}

std::string JsonLine(const conversion::TPictureFoundEvent& event) {
  TJson object = Event("picture_found");
  object["number"] = event.Number;
  Put(object, "picture", event.Picture);
  Put(object, "file", event.File);
  object["rules"] = conversion::NameRuleNames(event.FoundBy);
  return Line(object);
}

std::string JsonLine(const conversion::TValuesEmptiedEvent& event) {
  TJson object = Event("values_emptied");
  Put(object, "field", event.FieldTag);
  object["type"] = conversion::FieldTypeWord(event.Type);
  object["count"] = event.Count;
  // The first movie and its value mean something only when a movie's value was emptied; with a
  // count of 0 the event can still come for the field's default alone, which is tested separately
  // below.
  if (event.Count > 0) {
    object["first_number"] = event.FirstMovieNumber;
    Put(object, "first_value", event.FirstValue);
  }
  if (event.DefaultEmptied) Put(object, "default_value", event.DefaultValue);
  return Line(object);
}

std::string JsonTotalsLine(const conversion::TConversionTotals& totals, bool check) {
  TJson object = Event("totals");
  object["check"] = check;
  object["movies"] = totals.Movies;
  object["linked_pictures"] = totals.LinkedPictures;
  object["stored"] = totals.Stored;
  object["failed"] = totals.Failed;
  object["already_stored"] = totals.AlreadyStored;
  object["found_by_name_rules"] = totals.FoundByNameRules;
  object["values_emptied"] = totals.EmptiedValues;
  // Turned round from the load's outcome: a complete load gives false.
  object["damaged"] = !totals.SourceLoad.Complete;
  return Line(object);
}

}  // namespace cli
