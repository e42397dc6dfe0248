#pragma once
// Peak memory of one conversion, measured in a fresh process so that no
// memory of the benchmark itself (generated lists, earlier runs) counts.

#include <cstdint>
#include <string>

namespace bench {

inline constexpr const char* ChildConversionFlag = "--child-conversion";

// Starts this program again as `ChildConversionFlag SOURCE TARGET`, waits
// for it and returns its peak resident set size (VmHWM) in bytes.
std::int64_t ConversionPeakMemory(const std::string& source, const std::string& target);

// The child's side: runs the conversion and prints its peak in bytes on
// standard output; the process's exit code.
int RunChildConversion(const std::string& source, const std::string& target);

}  // namespace bench
