#include "conversion/totals_text.h"

#include "runtime/translation.h"

namespace conversion {

namespace {

// `number` grouped, in `text`: the singular or plural text it asks for.
std::string Counted(std::int64_t number, const char* text) { return rt::FormatText(text, {GroupedNumber(number)}); }

std::string DamageNote(const cat::TLoadOutcome& source) {
  if (source.Complete) return "";
  return rt::FormatText(rt::Translated("; catalog damaged at byte %s of %s"),
                        {GroupedNumber(source.CompleteEnd), GroupedNumber(source.FileSize)});
}

// What only catalogs from another system have: said only where it happened.
std::string NameRulesAndEmptiedText(const TConversionTotals& totals) {
  std::string text;
  // One English text for both: other languages agree the participle with the count.
  if (totals.FoundByNameRules > 0) {
    text += Counted(totals.FoundByNameRules, rt::TranslatedPlural(", %s found by name rules",
                                                                  ", %s found by name rules", totals.FoundByNameRules));
  }
  if (totals.EmptiedValues > 0) {
    text += Counted(totals.EmptiedValues,
                    rt::TranslatedPlural(", %s value emptied", ", %s values emptied", totals.EmptiedValues));
  }
  return text;
}

}  // namespace

std::string GroupedNumber(std::int64_t number) {
  const std::string digits = std::to_string(number);
  const std::size_t start = digits[0] == '-' ? 1 : 0;
  const std::string separator = rt::TranslatedInContext("thousands separator", ",");
  std::string grouped = digits.substr(0, start);
  for (std::size_t i = start; i < digits.size(); ++i) {
    if (i > start && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

std::string RunTotalsText(const TConversionTotals& totals) {
  return rt::FormatText(
             rt::TranslatedPlural("%s picture stored, %s failed", "%s pictures stored, %s failed", totals.Stored),
             {GroupedNumber(totals.Stored), GroupedNumber(totals.Failed)}) +
         NameRulesAndEmptiedText(totals) + DamageNote(totals.SourceLoad);
}

std::string CheckTotalsText(const TConversionTotals& totals) {
  return rt::FormatText(
             rt::Translated("%s, %s: %s would be stored, %s would fail, %s already stored"),
             {Counted(totals.Movies, rt::TranslatedPlural("%s movie", "%s movies", totals.Movies)),
              Counted(totals.LinkedPictures,
                      rt::TranslatedPlural("%s linked picture", "%s linked pictures", totals.LinkedPictures)),
              GroupedNumber(totals.Stored), GroupedNumber(totals.Failed), GroupedNumber(totals.AlreadyStored)}) +
         NameRulesAndEmptiedText(totals) + DamageNote(totals.SourceLoad);
}

}  // namespace conversion
