/*
 * Prepares UTF-8 lines for the locale's encoding; the converter is chosen once, at construction,
 * and without one the lines stay UTF-8.
 */
#include "cli/locale_output.h"

#include "conversion/shown_text.h"

namespace cli {

namespace {

std::optional<conversion::TCharsetConversion> ConversionTo(const std::string& codeset) {
  if (codeset == "UTF-8") return std::nullopt;
  try {
    return conversion::TCharsetConversion(codeset, "UTF-8");
  } catch (const conversion::EUnknownCodePage&) {
    return std::nullopt;  // nothing better than the bytes as they are
  }
}

}  // namespace

TLocaleOutput::TLocaleOutput(const std::string& codeset) : FromUtf8(ConversionTo(codeset)) {}

std::string TLocaleOutput::operator()(const std::string& line) const {
  // Escaped before the conversion, so that lines are escaped on both paths, converted or not.
  const std::string escaped = conversion::EscapedControlCharacters(line);
  return FromUtf8 ? FromUtf8->ConvertReplacing(escaped, "?") : escaped;
}

}  // namespace cli
