#pragma once
// The 65-byte signature at the start of a catalog file: which format
// version a file is in, and which signature a save writes.

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/streams.h"

namespace cat {

// 31, 33, 35, 40, 41 for formats 3.1 to 4.1; the writer maps any integer.
using CatalogVersion = int;

// What the formats differ in, as readers and the writer compare versions.
inline constexpr CatalogVersion FirstVersionWithMediaType = 33;          // MediaType and Source
inline constexpr CatalogVersion FirstVersionWithRatingTenths = 35;       // ratings before are whole points
inline constexpr CatalogVersion FirstVersionWithFourHeaderStrings = 35;  // before: a fifth, unused one
inline constexpr CatalogVersion FirstVersionWithCustomFields = 40;       // definitions and values blocks
inline constexpr CatalogVersion FirstVersionWithColorTag = 41;
inline constexpr CatalogVersion FirstVersionWithDefinitionExtras = 41;  // ExtraText1/2, option group, ListOptions

inline constexpr std::size_t SignatureSize = 65;
// What every version's signature starts with.
inline constexpr std::string_view SignatureStart = " VRB_";

// The version whose signature the stream starts with; 0 when none matches.
// Reads up to SignatureSize bytes from the start; a shorter stream, or a FIFO
// or device that refuses the read, gives 0. A read error of any other stream
// propagates.
CatalogVersion IdentifyVersion(rt::TStream& stream);

// The signature written for `version`: above 40 the 4.1 one, 40 the 4.0
// one, anything below 40 the 3.5 one.
const std::string& SignatureForWriting(CatalogVersion version);
// The version whose layout a write for `version` follows: that of the
// signature SignatureForWriting gives.
CatalogVersion WrittenLayoutVersion(CatalogVersion version);

}  // namespace cat
