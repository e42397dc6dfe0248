#pragma once
// The 65-byte signature at the start of a catalog file: which format
// version a file is in, and which signature a save writes.

#include <cstddef>
#include <string>

#include "runtime/streams.h"

namespace cat {

// 31, 33, 35, 40, 41 for formats 3.1 to 4.1; the writer maps any integer.
using CatalogVersion = int;

inline constexpr std::size_t SignatureSize = 65;

// The version whose signature the stream starts with; 0 when none matches.
// Reads up to SignatureSize bytes from the start; a shorter stream never fails.
CatalogVersion IdentifyVersion(rt::TStream& stream);

// The signature written for `version`: above 40 the 4.1 one, 40 the 4.0
// one, anything below 40 the 3.5 one.
const std::string& SignatureForWriting(CatalogVersion version);

}  // namespace cat
