#pragma once
// Custom field type codes, their names in the file, and the normalisation
// that every custom value and default value passes through: what a value of
// each type may hold, apart from any one definition or movie. The
// definitions and values themselves are in custom_fields.h; the standard
// fields, which have no type code, in fields.h.

#include <cstdint>
#include <string>
#include <string_view>

namespace cat {

using FieldType = std::uint8_t;
inline constexpr FieldType ftString = 0;
inline constexpr FieldType ftInteger = 1;
inline constexpr FieldType ftReal = 2;
inline constexpr FieldType ftBoolean = 3;
inline constexpr FieldType ftDate = 4;
inline constexpr FieldType ftList = 5;
inline constexpr FieldType ftText = 6;
inline constexpr FieldType ftUrl = 7;

// Case-insensitive; anything unknown (FTSTRING and "" included) gives ftString.
FieldType FieldTypeFromName(const std::string& name);
// "ftString" for any code outside 1-7.
std::string FieldTypeToName(FieldType type);

// True for the types whose values normalisation leaves as they are (texts,
// lists, URLs and unknown codes).
bool NormalizationKeepsText(FieldType type);

// Uses the process's FormatSettings(). Never fails: unparsable values give "".
std::string NormalizeFieldValue(const std::string& value, FieldType type, bool allowToday, bool emptyIfFalse);

// True only where a movie's value `text` is in the form normalisation
// writes (NormalizeFieldValue(text, type, false, true) gives it back),
// told without normalising it: integers, reals, true booleans and dates
// as they are written. False says nothing.
bool KnownNormalized(std::string_view text, FieldType type);

}  // namespace cat
