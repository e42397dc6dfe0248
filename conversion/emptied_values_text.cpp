#include "conversion/emptied_values_text.h"

#include "conversion/totals_text.h"

namespace conversion {

// Only the types whose texts are parsed can lose a value.
std::string FieldTypeWord(cat::FieldType type) {
  switch (type) {
    case cat::ftInteger: return "integer";
    case cat::ftReal: return "real";
    case cat::ftDate: return "date";
    default: return cat::FieldTypeToName(type);
  }
}

std::string EmptiedValuesLine(const cat::TEmptiedValues& emptied, const TCodePage& codePage) {
  std::string line =
      "Custom field \"" + codePage.Shown(emptied.FieldTag) + "\" (" + FieldTypeWord(emptied.Type) + "): ";
  const std::string defaultText = "default value \"" + codePage.Shown(emptied.DefaultValue) + "\"";
  if (emptied.Count == 0) return line + "its " + defaultText + " could not be read in this locale and was emptied";
  line += GroupedNumber(emptied.Count) + (emptied.Count == 1 ? " value" : " values") +
          " could not be read in this locale and " + (emptied.Count == 1 ? "was" : "were") +
          " emptied (first in movie num=" + std::to_string(emptied.FirstMovieNumber) + ": \"" +
          codePage.Shown(emptied.FirstValue) + "\")";
  if (emptied.DefaultEmptied) line += "; so was its " + defaultText;
  return line;
}

int EmptiedValuesCount(const cat::TEmptiedValues& emptied) { return emptied.Count + (emptied.DefaultEmptied ? 1 : 0); }

}  // namespace conversion
