#pragma once
// Runs a part of a test in a forked child, for limits (file sizes, mounts)
// that must not touch the test process itself.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace support {

// Runs `action` in a forked child and returns the text it reports.
inline std::string InChild(const std::function<std::string()>& action) {
  int channel[2];
  if (pipe(channel) != 0) return "(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const std::string text = action();
    const bool sent = write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  std::string text;
  char chunk[512];
  for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the child did not report)";
  return text;
}

}  // namespace support
