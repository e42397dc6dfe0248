// libFuzzer target: any bytes through the catalog loader. A crash, a leak,
// an oversized allocation or a broken round trip is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/round_trip_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzcheck::TRoundTrip result = fuzzcheck::CheckRoundTrip(data, size);
  if (!result.Mismatch.empty()) {
    std::fprintf(stderr, "round trip broken: %s\n", result.Mismatch.c_str());
    std::abort();
  }
  return 0;
}
