/*
 * Estimates the remaining time from the average pace so far and formats it like a clock.
 */
#include "conversion/time_left.h"

namespace conversion {

std::optional<std::chrono::seconds> TimeLeft(int done, int total, std::chrono::milliseconds elapsed) {
  if (done <= 0 || done >= total || elapsed.count() <= 0) return std::nullopt;
  // Multiplied before dividing, to lose less: 3 of 10 done in 1000 ms leave 1000 * 7 / 3 = 2333
  // ms, which becomes 3 s.
  const long long leftMs = elapsed.count() * (total - done) / done;
  return std::chrono::seconds((leftMs + 999) / 1000);
}

std::string DurationText(std::chrono::seconds duration) {
  const long long seconds = duration.count();
  const auto twoDigits = [](long long n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  const long long hours = seconds / 3600, minutes = seconds / 60 % 60;
  const std::string tail = twoDigits(seconds % 60);
  // Minutes are padded only behind hours: 605 s gives "10:05", 65 s gives "1:05".
  if (hours > 0) return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + tail;
  return std::to_string(minutes) + ":" + tail;
}

std::string TimeLeftText(std::chrono::seconds left) { return DurationText(left) + " left"; }

}  // namespace conversion
