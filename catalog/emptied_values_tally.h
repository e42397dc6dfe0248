#pragma once
// Counts, during one load, the custom values and defaults that the file
// holds as text but that normalisation empties because they do not read
// as their field's type in the conventions in force.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalog/custom_fields.h"
#include "catalog/load_outcome.h"

namespace cat {

class TEmptiedValuesTally {
  struct TPendingValue {
    const TCustomFieldProperties* Definition;
    std::string Text;
  };

public:
  // What one movie's record emptied, not yet counted.
  using TMovieValues = std::vector<TPendingValue>;

  // `text` as the file holds it, `kept` what the load keeps of it. A value
  // counts once its movie is complete: a record cut short is no movie.
  void MovieValue(const TCustomFieldProperties& definition, const std::string& text, const std::string& kept);
  void MovieComplete(std::int32_t movieNumber);
  void MovieDiscarded() { Pending.clear(); }
  // For a load that decides on a movie only after reading on: the values
  // pending for the movie just read, taken out, and counted with it later.
  TMovieValues TakePending() { return std::move(Pending); }
  void MovieComplete(std::int32_t movieNumber, TMovieValues values);
  // The last definition record read for a tag decides.
  void DefaultValue(const TCustomFieldProperties& definition, const std::string& text, const std::string& kept);

  // One entry per definition that lost anything, in the list's order.
  std::vector<TEmptiedValues> InOrderOf(const TCustomFieldsProperties& definitions) const;

private:
  TMovieValues Pending;
  std::unordered_map<const TCustomFieldProperties*, TEmptiedValues> ByDefinition;
};

}  // namespace cat
