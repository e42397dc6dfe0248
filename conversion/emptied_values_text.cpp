/*
 * Turns the record of one field's emptied values into the sentence a run reports and the number
 * its totals add. The sentence has two forms: one for a default lost alone, one for counted values
 * that quotes the first and appends a lost default.
 */
#include "conversion/emptied_values_text.h"

#include "conversion/totals_text.h"
#include "runtime/translation.h"

namespace conversion {

// Only the types whose texts are parsed can lose a value.
std::string FieldTypeWord(cat::FieldType type) {
  switch (type) {
    // NC_ only marks the word for translators; the English text is returned, and EmptiedValuesLine
    // looks up its translation under the same context.
    case cat::ftInteger: return NC_("field type", "integer");
    case cat::ftReal: return NC_("field type", "real");
    case cat::ftDate: return NC_("field type", "date");
    default: return cat::FieldTypeToName(type);
  }
}

std::string EmptiedValuesLine(const cat::TEmptiedValues& emptied, const TCodePage& codePage) {
  const std::string tag = codePage.Shown(emptied.FieldTag);
  const std::string type = rt::TranslatedInContext("field type", FieldTypeWord(emptied.Type).c_str());
  const std::string defaultValue = codePage.Shown(emptied.DefaultValue);
  // With no value counted, the default is reported without a look at DefaultEmptied, so a record
  // that lost nothing must not come here.
  if (emptied.Count == 0) {
    return rt::FormatText(rt::Translated("Custom field \"%s\" (%s): its default value \"%s\" could not be read in "
                                         "this locale and was emptied"),
                          {tag, type, defaultValue});
  }
  std::string line = rt::FormatText(
      rt::TranslatedPlural("Custom field \"%s\" (%s): %s value could not be read in this locale and was emptied "
                           "(first in movie num=%s: \"%s\")",
                           "Custom field \"%s\" (%s): %s values could not be read in this locale and were emptied "
                           "(first in movie num=%s: \"%s\")",
                           emptied.Count),
      {tag, type, GroupedNumber(emptied.Count), std::to_string(emptied.FirstMovieNumber),
       codePage.Shown(emptied.FirstValue)});
  if (emptied.DefaultEmptied)
    line += rt::FormatText(rt::Translated("; so was its default value \"%s\""), {defaultValue});
  return line;
}

// Three values and an emptied default give 4.
int EmptiedValuesCount(const cat::TEmptiedValues& emptied) { return emptied.Count + (emptied.DefaultEmptied ? 1 : 0); }

}  // namespace conversion
