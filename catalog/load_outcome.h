#pragma once
// What a load reports beside the catalog itself: how its movie records
// ended, and the values it emptied because they do not read in the
// conventions in force.

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/field_types.h"

namespace cat {

// Bytes of the movie records that a recovering load could not read as
// movies, and what it read after them up to the next such span.
struct TDamagedSpan {
  std::int64_t First = 0;  // offsets of the span's first and last byte
  std::int64_t Last = 0;
  int MoviesRecovered = 0;
};

// How the last load ended.
struct TLoadOutcome {
  bool Complete = true;          // the movie records ran exactly to the end of the file
  std::int64_t CompleteEnd = 0;  // offset just past the last complete movie before any damage (header end when none)
  std::int64_t FileSize = 0;
  int MoviesRead = 0;  // movies before any damage
  // Only a recovering load fills it: the first span starts at CompleteEnd.
  std::vector<TDamagedSpan> DamagedSpans = {};  // an initializer keeps {Complete, ..., MoviesRead} complete
};

// One field's values that the load emptied because they do not read as the
// field's type in the conventions in force (locale).
struct TEmptiedValues {
  std::string FieldTag;  // the definition's tag
  FieldType Type = ftString;
  int Count = 0;                      // movie values emptied
  std::int32_t FirstMovieNumber = 0;  // Number of the first movie that lost one
  std::string FirstValue;             // that value's text, as the file holds it
  bool DefaultEmptied = false;        // the definition's default value was emptied
  std::string DefaultValue;           // its text, as the file holds it
};

}  // namespace cat
