#pragma once
// What a run says about custom values that the load emptied because they
// do not read in the conventions in force: a German date in an English
// locale, a decimal comma where a point is expected.

#include <string>

#include "catalog/load_outcome.h"
#include "conversion/code_page.h"

namespace conversion {

// One line per field, for instance
// Custom field "Bought" (date): 1 value could not be read in this locale and was emptied (first in movie num=1:
// "24.12.2020") with "; so was its default value \"...\"" added, or, for the default alone, Custom field "Bought"
// (date): its default value "01.01.2000" could not be read in this locale and was emptied Tag and values are catalog
// texts, decoded from `codePage`.
std::string EmptiedValuesLine(const cat::TEmptiedValues& emptied, const TCodePage& codePage);

// "integer", "real", "date" for the types whose texts are parsed, and the
// type's name for the others.
std::string FieldTypeWord(cat::FieldType type);

// Values and defaults together, as the totals count them.
int EmptiedValuesCount(const cat::TEmptiedValues& emptied);

}  // namespace conversion
