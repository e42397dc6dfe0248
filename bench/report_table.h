#pragma once
// The benchmark's results as a Markdown table, ready for the README.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/timing.h"

namespace bench {

class TReportTable {
public:
  explicit TReportTable(std::vector<std::string> headings) : Headings(std::move(headings)) {}
  void AddRow(std::vector<std::string> cells) { Rows.push_back(std::move(cells)); }
  std::string Text() const;

private:
  std::vector<std::string> Headings;
  std::vector<std::vector<std::string>> Rows;
};

std::string FixedText(double value, int decimals);
std::string SecondsText(double seconds);        // "1.234 s"
std::string SpreadText(const TSpread& spread);  // "1.234 s (1.200-1.300)": median (min-max)
std::string MebibytesText(std::int64_t bytes);  // "625.0 MiB"
std::string RatioText(double ratio);            // "1.07x"
std::string CountText(std::int64_t count);      // "200,000"

}  // namespace bench
