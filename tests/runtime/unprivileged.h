#pragma once
// Runs a piece of code as the unprivileged user 65534, for checks of
// "Permission denied" that root would pass. As root the code runs in a
// forked child that drops its group and user; otherwise it runs in place.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "runtime/exceptions.h"

namespace rttest {

inline constexpr const char* NoFailureText = "(no failure)";
inline constexpr const char* ChildFailedText = "(the unprivileged child did not report)";
inline constexpr int CannotDropExit = 77;

// The message of the rt::Exception that `action` raised, NoFailureText when
// it raised none; nullopt when the test cannot become unprivileged.
template <typename TAction>
std::optional<std::string> FailureAsUnprivileged(TAction action) {
  auto run = [&]() -> std::string {
    try {
      action();
    } catch (const rt::Exception& failure) {
      return failure.Message;
    }
    return NoFailureText;
  };
  if (geteuid() != 0) return run();

  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(CannotDropExit);
    const std::string message = run();
    const bool sent = write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  std::string message;
  char chunk[256];
  for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;) message.append(chunk, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == CannotDropExit) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return ChildFailedText;
  return message;
}

}  // namespace rttest
