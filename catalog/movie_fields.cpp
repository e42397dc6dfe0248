// TMovie's text access to its standard fields by index.

#include <array>
#include <cstdint>
#include <string>

#include "catalog/field_types.h"
#include "catalog/fields.h"
#include "catalog/movie.h"
#include "runtime/integer_text.h"
#include "runtime/locale_settings.h"

namespace cat {

namespace {

struct TFieldMember {
  std::string TMovie::*Text = nullptr;
  std::int32_t TMovie::*Integer = nullptr;
};

// By field index. Checked is a byte and FormattedTitle has no member: neither
// has an entry.
const std::array<TFieldMember, FieldCount> Members = {{
    {.Integer = &TMovie::Number},
    {},
    {.Text = &TMovie::MediaLabel},
    {.Text = &TMovie::MediaType},
    {.Text = &TMovie::Source},
    {.Integer = &TMovie::Date},
    {.Text = &TMovie::Borrower},
    {.Integer = &TMovie::Rating},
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
    {.Integer = &TMovie::ColorTag},
}};

constexpr TFieldIndex NumberIndex = 0;
constexpr TFieldIndex CheckedIndex = 1;
constexpr TFieldIndex DateIndex = 5;
constexpr TFieldIndex RatingIndex = 7;
constexpr TFieldIndex ColorTagIndex = 31;

constexpr std::int32_t ColorTagCount = 13;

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
    case NumberIndex:
      movie.Number = rt::TextToInt32(value).value_or(0);
      break;
    case CheckedIndex:
      movie.Checked = NormalizeFieldValue(value, ftBoolean, false, true) == "True";
      break;
    case DateIndex:
      movie.Date = rt::TextToDate(value).value_or(0);
      break;
    case RatingIndex:
      movie.Rating = rt::TextToInt32(value).value_or(-1);
      break;
    case ColorTagIndex:
      // Truncating remainder: a negative tag stays negative (-27 gives -1).
      movie.ColorTag = rt::TextToInt32(value).value_or(0) % ColorTagCount;
      break;
    default:
      break;
  }
}

}  // namespace

std::string TMovie::GetFieldValue(TFieldIndex fieldIndex) {
  switch (FieldKindOf(fieldIndex)) {
    case TFieldKind::Text:
      return this->*Members[fieldIndex].Text;
    case TFieldKind::OptionalInteger: {
      const std::int32_t value = this->*Members[fieldIndex].Integer;
      return value == -1 ? std::string() : std::to_string(value);
    }
    case TFieldKind::Special:
      return SpecialFieldValue(*this, fieldIndex);
    case TFieldKind::None:
      break;
  }
  return {};
}

std::int32_t TMovie::GetIntFieldValue(TFieldIndex fieldIndex) {
  const auto member = fieldIndex < FieldCount ? Members[fieldIndex].Integer : nullptr;
  return member != nullptr ? this->*member : -1;
}

void TMovie::SetFieldValue(TFieldIndex fieldIndex, const std::string& value) {
  switch (FieldKindOf(fieldIndex)) {
    case TFieldKind::Text:
      this->*Members[fieldIndex].Text = value;
      break;
    case TFieldKind::OptionalInteger:
      this->*Members[fieldIndex].Integer = rt::TextToInt32(value).value_or(-1);
      break;
    case TFieldKind::Special:
      SetSpecialFieldValue(*this, fieldIndex, value);
      break;
    case TFieldKind::None:
      break;
  }
}

}  // namespace cat
