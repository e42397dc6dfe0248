#pragma once
// Runs a piece of code in a forked child (support/forked_child.h) and
// reports the message it failed with: for checks that must not touch this
// process (what the child allocates, the limits it sets) and for checks of
// "Permission denied" that root would pass, run as the unprivileged user
// 65534.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "runtime/exceptions.h"
#include "support/forked_child.h"

namespace support {

inline constexpr const char* NoFailureText = "(no failure)";

// The message of the rt::Exception that `action` raised, NoFailureText when
// it raised none.
template <typename TAction>
std::string FailureOf(TAction& action) {
  try {
    action();
  } catch (const rt::Exception& failure) {
    return failure.Message;
  }
  return NoFailureText;
}

inline bool NothingToPrepare() { return true; }

// FailureOf(action) as found in a forked child, after `prepare` has run
// there; ChildFailedText when the child ended without reporting, nullopt
// when there is no child or `prepare` returned false.
template <typename TAction, typename TPrepare = bool (*)()>
std::optional<std::string> FailureInChild(TAction action, TPrepare prepare = NothingToPrepare) {
  constexpr int NotPreparedExit = 77;
  const std::optional<TChildReport> report = ReportOfChild([&]() -> std::string {
    if (!prepare()) _exit(NotPreparedExit);
    return FailureOf(action);
  });
  if (!report) return std::nullopt;
  if (WIFEXITED(report->Status) && WEXITSTATUS(report->Status) == NotPreparedExit) return std::nullopt;
  if (!ReportedInFull(*report)) return ChildFailedText;
  return report->Text;
}

// FailureOf(action) as the user 65534: as root in a child that drops its
// group and user first, otherwise in place; nullopt when the test cannot
// become unprivileged.
inline bool BecomeUnprivileged() { return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0; }

template <typename TAction>
std::optional<std::string> FailureAsUnprivileged(TAction action) {
  if (geteuid() != 0) return FailureOf(action);
  return FailureInChild(action, BecomeUnprivileged);
}

// Runs `body`, a test's whole work with its own assertions, as a user whom
// file permissions bind: in place when this process is not root, otherwise
// in a forked child as the user 65534, whose failures are printed there and
// fail the test here. Skips the test when the child cannot drop root.
template <typename TBody>
void AsUnprivilegedUser(TBody body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  constexpr int NotDroppedExit = 77;
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0) << "fork failed";
  if (child == 0) {
    if (!BecomeUnprivileged()) _exit(NotDroppedExit);
    body();
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged part ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == NotDroppedExit) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "the unprivileged part failed (its messages are above)";
}

}  // namespace support
