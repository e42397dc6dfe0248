#pragma once
// The totals of a run or a check in one line of text. Numbers are grouped
// in thousands with "," whatever the locale: the lines are English, like
// every other text of the programs, and scripts may read them.

#include <cstdint>
#include <string>

#include "conversion/conversion_run.h"

namespace conversion {

// 1234567 -> "1,234,567".
std::string GroupedNumber(std::int64_t number);

// After a conversion: "1,097 pictures stored, 3 failed", and, where there
// are any, ", 12 found by name rules" and ", 2 values emptied"; for a
// source that could not be read to its end "; catalog damaged at byte
// 1,234 of 5,678".
std::string RunTotalsText(const TConversionTotals& totals);

// After a check: "1,234 movies, 1,100 linked pictures: 1,097 would be
// stored, 3 would fail, 120 already stored", with the same additions.
std::string CheckTotalsText(const TConversionTotals& totals);

}  // namespace conversion
