// TMovie's text access to its standard fields by index (fields.h names
// them): which member each index reads and writes, and the fields with a
// rule of their own. Custom values are not here: TMovie reaches them
// through its custom fields block (custom_fields.h).

#include <array>
#include <cstdint>
#include <string>

#include "catalog/field_types.h"
#include "catalog/fields.h"
#include "catalog/movie.h"
#include "runtime/date_text.h"
#include "runtime/decimal_text.h"
#include "runtime/integer_text.h"
#include "runtime/locale_settings.h"

namespace cat {

namespace {

// How a field's text is read and set: a text member as it is, a whole
// number in which -1 means none, or a rule of its own (SpecialFieldValue).
struct TFieldMember {
  TFieldText TMovie::*Text = nullptr;
  std::int32_t TMovie::*Integer = nullptr;
  bool Special = false;
};

// By field index. Checked is a byte and FormattedTitle has no member: the
// one is special without a member, the other has no entry at all.
const std::array<TFieldMember, FieldCount> Members = {{
    {.Integer = &TMovie::Number, .Special = true},
    {.Special = true},
    {.Text = &TMovie::MediaLabel},
    {.Text = &TMovie::MediaType},
    {.Text = &TMovie::Source},
    {.Integer = &TMovie::Date, .Special = true},
    {.Text = &TMovie::Borrower},
    {.Integer = &TMovie::Rating, .Special = true},
    {.Text = &TMovie::OriginalTitle},
    {.Text = &TMovie::TranslatedTitle},
    {},
    {.Text = &TMovie::Director},
    {.Text = &TMovie::Producer},
    {.Text = &TMovie::Country},
    {.Text = &TMovie::Category},
    {.Integer = &TMovie::Year},
    {.Integer = &TMovie::Length},
    {.Text = &TMovie::Actors},
    {.Text = &TMovie::URL},
    {.Text = &TMovie::Description},
    {.Text = &TMovie::Comments},
    {.Text = &TMovie::VideoFormat},
    {.Integer = &TMovie::VideoBitrate},
    {.Text = &TMovie::AudioFormat},
    {.Integer = &TMovie::AudioBitrate},
    {.Text = &TMovie::Resolution},
    {.Text = &TMovie::Framerate},
    {.Text = &TMovie::Languages},
    {.Text = &TMovie::Subtitles},
    {.Text = &TMovie::Size},
    {.Integer = &TMovie::Disks},
    {.Integer = &TMovie::ColorTag, .Special = true},
}};

// FormattedTitle and indexes above 31 have no member.
const TFieldMember NoMember{};

const TFieldMember& MemberOf(TFieldIndex fieldIndex) {
  return fieldIndex < FieldCount ? Members[fieldIndex] : NoMember;
}

constexpr TFieldIndex NumberIndex = 0;
constexpr TFieldIndex CheckedIndex = 1;
constexpr TFieldIndex DateIndex = 5;
constexpr TFieldIndex RatingIndex = 7;
constexpr TFieldIndex ColorTagIndex = 31;

std::string SpecialFieldValue(const TMovie& movie, TFieldIndex fieldIndex) {
  switch (fieldIndex) {
    case NumberIndex: return std::to_string(movie.Number);
    case CheckedIndex: return movie.Checked != 0 ? "True" : "False";
    case DateIndex: return movie.Date <= 0 ? std::string() : rt::DateToText(movie.Date);
    case RatingIndex: return movie.Rating == -1 ? std::string() : rt::TenthsToText(movie.Rating);
    case ColorTagIndex: return std::to_string(movie.ColorTag);
    default: return {};
  }
}

void SetSpecialFieldValue(TMovie& movie, TFieldIndex fieldIndex, const std::string& value) {
  switch (fieldIndex) {
    case NumberIndex: movie.Number = rt::TextToInt32(value).value_or(0); break;
    case CheckedIndex: movie.Checked = NormalizeFieldValue(value, ftBoolean, false, true) == "True"; break;
    case DateIndex: movie.Date = rt::TextToDate(value).value_or(0); break;
    case RatingIndex: movie.Rating = rt::TextToInt32(value).value_or(-1); break;
    case ColorTagIndex:
      // Truncating remainder: a negative tag stays negative (-27 gives -1).
      movie.ColorTag = rt::TextToInt32(value).value_or(0) % ColorTagCount;
      break;
    default: break;
  }
}

}  // namespace

std::string TMovie::GetFieldValue(TFieldIndex fieldIndex) {
  const TFieldMember& member = MemberOf(fieldIndex);
  if (member.Special) return SpecialFieldValue(*this, fieldIndex);
  if (member.Text != nullptr) return (this->*member.Text).str();
  if (member.Integer != nullptr) {
    const std::int32_t value = this->*member.Integer;
    return value == -1 ? std::string() : std::to_string(value);
  }
  return {};
}

std::int32_t TMovie::GetIntFieldValue(TFieldIndex fieldIndex) {
  const auto member = MemberOf(fieldIndex).Integer;
  return member != nullptr ? this->*member : -1;
}

void TMovie::SetFieldValue(TFieldIndex fieldIndex, const std::string& value) {
  const TFieldMember& member = MemberOf(fieldIndex);
  if (member.Special) {
    SetSpecialFieldValue(*this, fieldIndex, value);
  } else if (member.Text != nullptr) {
    this->*member.Text = value;
  } else if (member.Integer != nullptr) {
    this->*member.Integer = rt::TextToInt32(value).value_or(-1);
  }
}

}  // namespace cat
