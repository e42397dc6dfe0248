#pragma once
// Whether a movie record's texts before its stored picture hold no control
// byte other than tab, CR and LF: the test a strict read makes of each,
// made of the record's bytes at once, sixteen at a time, instead of text
// by text, as a load that looks at every movie can afford.

#include <cstdint>
#include <span>

#include "catalog/signatures.h"

namespace cat {

// `record`: a record of catalog version `version` from its first byte on,
// at least up to its picture's size. A negative length is an empty text,
// as a read gives it; a record too short for its texts holds none that
// pass.
bool PlausibleTexts(std::span<const std::uint8_t> record, CatalogVersion version);

}  // namespace cat
