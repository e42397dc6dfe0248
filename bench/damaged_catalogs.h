#pragma once
// What recovering past damage costs: a conversion of a catalog with one
// damaged record near its start against the conversion of the catalog
// itself, and giving up on random bytes after a catalog's header against
// loading a catalog of that size.

#include "bench/benchmark_cases.h"
#include "bench/catalog_generator.h"

namespace bench {

// The conversion of a copy whose 11th record claims a 2 GiB text, which
// recovers every movie after it, against the conversion of the intact
// catalog; both write next to it. Movies: those the damaged copy gave.
TCaseResult MeasureDamagedConvert(const TGeneratedCatalog& catalog, int repetitions);

// The recovering load of the intact catalog against LoadFromFile of it:
// what reading on past damage costs where there is none.
TCaseResult MeasureRecoveringLoadOfIntact(const TGeneratedCatalog& catalog, int repetitions);

// The same for the catalog converted, its linked pictures stored: what
// reading on past damage costs where the records are mostly picture bytes.
// Bytes: those of the converted catalog, written next to it and removed.
TCaseResult MeasureRecoveringLoadOfStored(const TGeneratedCatalog& catalog, int repetitions);

// The recovering load of the catalog's header followed by as many random
// bytes (fixed seed) as its records take, against LoadFromFile of the
// catalog itself. Bytes: the random ones.
TCaseResult MeasureRandomBytesGivenUp(const TGeneratedCatalog& catalog, int repetitions);

}  // namespace bench
