// libFuzzer target: any bytes through the catalog loader and the recovering
// load. A crash, a leak, an oversized allocation, a broken round trip or a
// recovered movie not made of the input's bytes is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/recovery_check.h"
#include "fuzz/round_trip_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzcheck::TRoundTrip result = fuzzcheck::CheckRoundTrip(data, size);
  if (!result.Mismatch.empty()) {
    std::fprintf(stderr, "round trip broken: %s\n", result.Mismatch.c_str());
    std::abort();
  }
  const std::string recovery = fuzzcheck::CheckRecovery(data, size);
  if (!recovery.empty()) {
    std::fprintf(stderr, "recovery broken: %s\n", recovery.c_str());
    std::abort();
  }
  return 0;
}
