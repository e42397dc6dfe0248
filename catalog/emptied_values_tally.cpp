/*
 * Gathers emptied values in two stages: MovieValue holds them in Pending, and only MovieComplete
 * moves them into the entries per definition, so a discarded movie adds nothing. Defaults go
 * straight into those entries. InOrderOf copies the entries out, adding tag and type. They are
 * keyed by a definition's address, so the definitions must stay alive from the first report until
 * InOrderOf.
 */
#include "catalog/emptied_values_tally.h"

namespace cat {

namespace {

// A boolean reads every text: a false-like one is stored as nothing, which
// loses nothing.
bool Emptied(FieldType type, const std::string& text, const std::string& kept) {
  return type != ftBoolean && !text.empty() && kept.empty();
}

}  // namespace

void TEmptiedValuesTally::MovieValue(const TCustomFieldProperties& definition, const std::string& text,
                                     const std::string& kept) {
  if (Emptied(definition.FieldType, text, kept)) Pending.push_back({&definition, text});
}

void TEmptiedValuesTally::MovieComplete(std::int32_t movieNumber) {
  // Most movies empty nothing: their number costs nothing.
  if (Pending.empty()) return;
  MovieComplete(movieNumber, std::move(Pending));
  Pending.clear();
}

void TEmptiedValuesTally::MovieComplete(std::int32_t movieNumber, TMovieValues values) {
  for (TPendingValue& value : values) {
    TEmptiedValues& entry = ByDefinition[value.Definition];
    // Only the first loss sets the movie and text: after losses in movies 7 and 9, Count is 2 and
    // FirstMovieNumber still 7.
    if (entry.Count++ == 0) {
      entry.FirstMovieNumber = movieNumber;
      entry.FirstValue = std::move(value.Text);
    }
  }
}

void TEmptiedValuesTally::DefaultValue(const TCustomFieldProperties& definition, const std::string& text,
                                       const std::string& kept) {
  const bool emptied = Emptied(definition.FieldType, text, kept);
  // A kept default makes no entry, but must still reset one left by an earlier record.
  if (!emptied && ByDefinition.find(&definition) == ByDefinition.end()) return;
  TEmptiedValues& entry = ByDefinition[&definition];
  entry.DefaultEmptied = emptied;
  entry.DefaultValue = emptied ? text : std::string();
}

std::vector<TEmptiedValues> TEmptiedValuesTally::InOrderOf(const TCustomFieldsProperties& definitions) const {
  std::vector<TEmptiedValues> result;
  for (int i = 0; i < definitions.Count(); ++i) {
    const TCustomFieldProperties* definition = definitions.Objects(i);
    const auto found = ByDefinition.find(definition);
    // A later default record may have reset the only loss an entry had.
    if (found == ByDefinition.end() || (found->second.Count == 0 && !found->second.DefaultEmptied)) continue;
    TEmptiedValues entry = found->second;
    entry.FieldTag = definition->FieldTag;
    entry.Type = definition->FieldType;
    result.push_back(std::move(entry));
  }
  return result;
}

}  // namespace cat
