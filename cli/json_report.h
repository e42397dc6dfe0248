#pragma once
// vrb-import --json: each event of a run as one JSON object on a line of its
// own (JSON Lines), for scripts: "event" names its kind, the other members
// hold what the log line would say. Texts are UTF-8; a name or catalog text
// whose bytes are not that very text (a code page other than UTF-8, bytes
// that are no UTF-8) also has them in the member NAME_bytes, in lower-case
// hexadecimal, so that a script can open the file or find the movie by them.

#include <functional>
#include <string>
#include <utility>

#include "conversion/conversion_observer.h"
#include "conversion/conversion_run.h"

namespace cli {

// {"event":"damaged_catalog","source":...,"byte":N,"size":N,"movies_read":N,
//  "spans":[{"first":N,"last":N,"movies_recovered":N}]}, one span per stretch
// of bytes read past (none when the load did not read on).
std::string JsonLine(const conversion::TCatalogDamagedEvent& event);
// {"event":"picture_failed","number":N,"label":...,"title":...,"picture":...,"message":...,
//  "link_kept":false}
std::string JsonLine(const conversion::TPictureFailedEvent& event);
// {"event":"picture_found","number":N,"picture":...,"file":...,"rules":["mapping","case"]}
std::string JsonLine(const conversion::TPictureFoundEvent& event);
// {"event":"values_emptied","field":...,"type":"date","count":N}, with
// "first_number" and "first_value" when count > 0, "default_value" when the
// field's default was emptied.
std::string JsonLine(const conversion::TValuesEmptiedEvent& event);
// The last line of a conversion or, with `check`, of a check:
// {"event":"totals","check":false,"movies":N,"linked_pictures":N,"stored":N,"failed":N,
//  "already_stored":N,"found_by_name_rules":N,"values_emptied":N,"damaged":false}
std::string JsonTotalsLine(const conversion::TConversionTotals& totals, bool check);

// Hands each event's line to `writeLine` as the event comes.
class TJsonReport : public conversion::TConversionObserver {
public:
  explicit TJsonReport(std::function<void(const std::string& line)> writeLine) : WriteLine(std::move(writeLine)) {}

  void CatalogDamaged(const conversion::TCatalogDamagedEvent& event) override { WriteLine(JsonLine(event)); }
  void PictureFailed(const conversion::TPictureFailedEvent& event) override { WriteLine(JsonLine(event)); }
  void PictureFound(const conversion::TPictureFoundEvent& event) override { WriteLine(JsonLine(event)); }
  void ValuesEmptied(const conversion::TValuesEmptiedEvent& event) override { WriteLine(JsonLine(event)); }

private:
  std::function<void(const std::string& line)> WriteLine;
};

}  // namespace cli
