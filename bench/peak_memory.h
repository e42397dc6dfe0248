#pragma once
// Peak memory of one conversion or one load, measured in a fresh process so
// that no memory of the benchmark itself (generated lists, earlier runs)
// counts.

#include <cstdint>
#include <string>

namespace bench {

inline constexpr const char* ChildConversionFlag = "--child-conversion";
inline constexpr const char* ChildLoadFlag = "--child-load";
inline constexpr const char* ChildCheckFlag = "--child-check";

// Starts this program again as `ChildConversionFlag SOURCE TARGET`, waits
// for it and returns its peak resident set size (VmHWM) in bytes.
std::int64_t ConversionPeakMemory(const std::string& source, const std::string& target);

// Starts this program again as `ChildLoadFlag CATALOG` and returns the
// peak resident set size of that load, the list's destruction included.
std::int64_t LoadPeakMemory(const std::string& catalog);

// Starts this program again as `ChildCheckFlag CATALOG` and returns the
// peak resident set size of the check of that catalog.
std::int64_t CheckPeakMemory(const std::string& catalog);

// The child's side: runs the conversion and prints its peak in bytes on
// standard output; the process's exit code.
int RunChildConversion(const std::string& source, const std::string& target);
int RunChildLoad(const std::string& catalog);
int RunChildCheck(const std::string& catalog);

}  // namespace bench
