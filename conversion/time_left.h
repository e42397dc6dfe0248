#pragma once
// The time a run still needs, as both programs show it beside the progress.

#include <chrono>
#include <optional>
#include <string>

namespace conversion {

// Extrapolated from the `done` pictures of `total` that took `elapsed`,
// rounded up to whole seconds ("0:00 left" would read as finished);
// nothing before the first picture is through or any time was measured.
std::optional<std::chrono::seconds> TimeLeft(int done, int total, std::chrono::milliseconds elapsed);

// 42 s -> "0:42", 3725 s -> "1:02:05".
std::string DurationText(std::chrono::seconds duration);

// "0:42 left"
std::string TimeLeftText(std::chrono::seconds left);

}  // namespace conversion
