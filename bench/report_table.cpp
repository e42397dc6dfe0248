/*
 * Lays out the collected rows as an aligned Markdown table and formats the figures that go into
 * its cells. Text works in two passes: it finds the widest cell of each column, then pads every
 * line to those widths.
 */
#include "bench/report_table.h"

#include <algorithm>
#include <cstdio>

namespace bench {

std::string TReportTable::Text() const {
  std::vector<std::size_t> widths(Headings.size());
  for (std::size_t c = 0; c < Headings.size(); ++c) widths[c] = Headings[c].size();
  for (const auto& row : Rows) {
    // The headings fix the number of columns: cells beyond them are ignored here and in the
    // output.
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string text = "|";
    for (std::size_t c = 0; c < widths.size(); ++c) {
      // A row shorter than the headings is filled up with blank cells.
      const std::string cell = c < cells.size() ? cells[c] : "";
      text += ' ';
      text += cell;
      text.append(widths[c] - cell.size(), ' ');
      text += " |";
    }
    return text + "\n";
  };
  std::string text = line(Headings);
  text += "|";
  // The 2 extra dashes cover the blanks on either side of a cell.
  for (const std::size_t width : widths) text += std::string(width + 2, '-') + "|";
  text += "\n";
  for (const auto& row : Rows) text += line(row);
  return text;
}

std::string FixedText(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string SecondsText(double seconds) { return FixedText(seconds, 3) + " s"; }

// The unit follows the median only; the range in brackets is in seconds as well.
std::string SpreadText(const TSpread& spread) {
  return SecondsText(spread.Median) + " (" + FixedText(spread.Min, 3) + "-" + FixedText(spread.Max, 3) + ")";
}

std::string MebibytesText(std::int64_t bytes) {
  return FixedText(static_cast<double>(bytes) / (1024.0 * 1024.0), 1) + " MiB";
}

std::string RatioText(double ratio) { return FixedText(ratio, 2) + "x"; }

std::string CountText(std::int64_t count) {
  const std::string digits = std::to_string(count);
  const std::size_t sign = count < 0 ? 1 : 0;
  std::string grouped = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    // A comma goes wherever a multiple of three digits remains: 1234567 gets one with 6 and with 3
    // left, giving 1,234,567. Testing against `sign` keeps -123456 from becoming -,123,456.
    if (i > sign && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace bench
