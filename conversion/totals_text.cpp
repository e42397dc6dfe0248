/*
 * Builds the summary line of a run or a check out of counted phrases. Both start with their own
 * counts and end with the same two optional notes, first the name rules and emptied values, then
 * the damage. Every number goes through GroupedNumber.
 */
#include "conversion/totals_text.h"

namespace conversion {

namespace {

// "1 movie", "2 movies": the nouns here all form their plural with "s".
std::string Counted(int number, const std::string& noun) {
  return GroupedNumber(number) + " " + noun + (number == 1 ? "" : "s");
}

// Empty for a source that was read completely; otherwise it brings its own "; ", so it can be
// appended without a test.
std::string DamageNote(const cat::TLoadOutcome& source) {
  if (source.Complete) return "";
  return "; catalog damaged at byte " + GroupedNumber(source.CompleteEnd) + " of " + GroupedNumber(source.FileSize);
}

// What only catalogs from another system have: said only where it happened.
std::string NameRulesAndEmptiedText(const TConversionTotals& totals) {
  std::string text;
  if (totals.FoundByNameRules > 0) text += ", " + GroupedNumber(totals.FoundByNameRules) + " found by name rules";
  if (totals.EmptiedValues > 0) text += ", " + Counted(totals.EmptiedValues, "value") + " emptied";
  return text;
}

}  // namespace

std::string GroupedNumber(std::int64_t number) {
  const std::string digits = std::to_string(number);
  // The minus sign is copied first and kept out of the grouping; otherwise -123456 would become
  // "-,123,456".
  const std::size_t start = digits[0] == '-' ? 1 : 0;
  std::string grouped = digits.substr(0, start);
  for (std::size_t i = start; i < digits.size(); ++i) {
    // A comma precedes a digit when the digits from it to the end are a multiple of three: in
    // 1234567 that is before the 2 (six left) and the 5 (three left).
    if (i > start && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string RunTotalsText(const TConversionTotals& totals) {
  return Counted(totals.Stored, "picture") + " stored, " + GroupedNumber(totals.Failed) + " failed" +
         NameRulesAndEmptiedText(totals) + DamageNote(totals.SourceLoad);
}

std::string CheckTotalsText(const TConversionTotals& totals) {
  return Counted(totals.Movies, "movie") + ", " + Counted(totals.LinkedPictures, "linked picture") + ": " +
         GroupedNumber(totals.Stored) + " would be stored, " + GroupedNumber(totals.Failed) + " would fail, " +
         GroupedNumber(totals.AlreadyStored) + " already stored" + NameRulesAndEmptiedText(totals) +
         DamageNote(totals.SourceLoad);
}

}  // namespace conversion
