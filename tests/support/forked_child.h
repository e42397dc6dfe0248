#pragma once
// Runs a part of a test in a forked child, for limits (file sizes, mounts,
// the user) that must not touch the test process itself.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace support {

inline constexpr const char* ChildFailedText = "(the child did not report)";

struct TChildReport {
  std::string Text;  // what the child wrote
  int Status = 0;    // as waitpid gives it
};

// Runs `action` in a forked child, which sends the text it returns and exits
// with 0 once all of it is sent (1 otherwise); `action` may end the child
// with a status of its own instead. nullopt when no child could be started.
inline std::optional<TChildReport> ReportOfChild(const std::function<std::string()>& action) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(channel[0]);
    const std::string text = action();
    const bool sent = write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  TChildReport report;
  char chunk[512];
  for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;) {
    report.Text.append(chunk, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  waitpid(child, &report.Status, 0);
  return report;
}

inline bool ReportedInFull(const TChildReport& report) {
  return WIFEXITED(report.Status) && WEXITSTATUS(report.Status) == 0;
}

// Runs `action` in a forked child and returns the text it reports.
inline std::string InChild(const std::function<std::string()>& action) {
  const std::optional<TChildReport> report = ReportOfChild(action);
  if (!report) return "(no child)";
  if (!ReportedInFull(*report)) return ChildFailedText;
  return report->Text;
}

}  // namespace support
