// TMovie's text access to its standard fields by index, as RecordItems
// gives each index its member and rule. Custom values are not here: TMovie
// reaches them through its custom fields block (custom_fields.h).

#include <cstdint>
#include <string>

#include "catalog/field_types.h"
#include "catalog/fields.h"
#include "catalog/movie.h"
#include "catalog/record_items.h"
#include "runtime/date_text.h"
#include "runtime/decimal_text.h"
#include "runtime/integer_text.h"
#include "runtime/locale_settings.h"

namespace cat {

namespace {

// Two steps: ItemOfField turns the field index into a position in RecordItems. From FieldCount up
// the result is null, which the getters answer with an empty text or -1 and the setter by doing
// nothing.
const TRecordItem* ItemOf(TFieldIndex fieldIndex) {
  return fieldIndex < FieldCount ? &RecordItems[ItemOfField[fieldIndex]] : nullptr;
}

// -1 means no number and shows as an empty text; 0 is a value and shows as "0".
std::string NumberText(std::int32_t value) { return value == -1 ? std::string() : std::to_string(value); }

}  // namespace

std::string TMovie::GetFieldValue(TFieldIndex fieldIndex) {
  const TRecordItem* item = ItemOf(fieldIndex);
  if (item == nullptr) return {};
  switch (item->Rule) {
    // A null Text member pointer marks a Plain item whose value is the integer.
    case TFieldRule::Plain: return item->Text != nullptr ? Field(item->Text).str() : NumberText(Field(item->Integer));
    case TFieldRule::Number:
    // No empty state here, unlike a Plain integer: 0 reads "0" and -1 would read "-1".
    case TFieldRule::ColorTag: return std::to_string(Field(item->Integer));
    case TFieldRule::Checked: return Checked() != 0 ? "True" : "False";
    // Zero and negative dates read as empty, so the 0 that SetFieldValue stores for text without a
    // date comes back as an empty text.
    case TFieldRule::Date: return Date() <= 0 ? std::string() : rt::DateToText(Date());
    case TFieldRule::Rating: return Rating() == -1 ? std::string() : rt::TenthsToText(Rating());
    case TFieldRule::Special: break;
  }
  return {};
}

std::int32_t TMovie::GetIntFieldValue(TFieldIndex fieldIndex) {
  const TRecordItem* item = ItemOf(fieldIndex);
  // -1 also answers for an unknown index or an item without an integer, so a caller cannot tell
  // these from a stored -1.
  return item != nullptr && item->Integer != nullptr ? Field(item->Integer) : -1;
}

void TMovie::SetFieldValue(TFieldIndex fieldIndex, const std::string& value) {
  const TRecordItem* item = ItemOf(fieldIndex);
  if (item == nullptr) return;
  switch (item->Rule) {
    case TFieldRule::Plain:
      if (item->Text != nullptr) {
        SetText(item->Text, value);
      } else {
        // Text that gives no number is stored as -1, which GetFieldValue turns back into an empty
        // text.
        Edit().*item->Integer = rt::TextToInt32(value).value_or(-1);
      }
      break;
    case TFieldRule::Number: SetNumber(rt::TextToInt32(value).value_or(0)); break;
    // The comparison is with the exact normalized form; whatever does not normalize to "True"
    // unchecks the movie.
    case TFieldRule::Checked: SetChecked(NormalizeFieldValue(value, ftBoolean, false, true) == "True"); break;
    case TFieldRule::Date: SetDate(rt::TextToDate(value).value_or(0)); break;
    case TFieldRule::Rating: SetRating(rt::TextToInt32(value).value_or(-1)); break;
    case TFieldRule::ColorTag:
      // Truncating remainder: a negative tag stays negative (-27 gives -1).
      SetColorTag(rt::TextToInt32(value).value_or(0) % ColorTagCount);
      break;
    case TFieldRule::Special: break;
  }
}

}  // namespace cat
