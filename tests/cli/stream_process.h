#pragma once
// Runs a program with standard output on a pipe and standard error either on
// a second pipe or on a pseudo-terminal, as a shell pipeline or an
// interactive shell would give them, and kills it when it takes longer than
// a test may wait.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace support {

struct TStreamResult {
  int ExitCode = -1;  // -1 when killed or stopped by a signal
  bool TimedOut = false;
  std::string Out;
  std::string Err;  // what reached the pipe or the terminal, byte for byte
};

enum class TErrorStream { Pipe, Terminal };

namespace detail {

class TPipe {
public:
  TPipe() {
    if (pipe2(Ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  }
  ~TPipe() {
    CloseRead();
    CloseWrite();
  }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;
  int Read() const { return Ends[0]; }
  int Write() const { return Ends[1]; }
  void CloseRead() { Close(Ends[0]); }
  void CloseWrite() { Close(Ends[1]); }

private:
  static void Close(int& end) {
    if (end >= 0) close(end);
    end = -1;
  }
  int Ends[2] = {-1, -1};
};

// In the child: only async-signal-safe calls until exec.
[[noreturn]] inline void ExecChild(const std::vector<char*>& argv, const std::string& workingFolder, int out, int err) {
  const int in = open("/dev/null", O_RDONLY);
  if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || (err >= 0 && dup2(err, 2) < 0)) _exit(127);
  if (chdir(workingFolder.c_str()) != 0) _exit(127);
  execv(argv[0], argv.data());
  _exit(127);
}

// Reads every handle until it ends (a terminal ends with EIO once the child
// is gone) or the deadline passes.
inline bool ReadAll(std::vector<std::pair<int, std::string*>> sources, std::chrono::steady_clock::time_point deadline) {
  char buffer[4096];
  while (!sources.empty()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    std::vector<pollfd> polled;
    for (const auto& source : sources) polled.push_back({source.first, POLLIN, 0});
    const int ready = poll(polled.data(), polled.size(), static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) throw std::runtime_error("poll failed");
    for (std::size_t i = polled.size(); i-- > 0;) {
      if (polled[i].revents == 0) continue;
      const ssize_t got = read(polled[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) {
        sources[i].second->append(buffer, static_cast<std::size_t>(got));
      } else {
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  return true;
}

}  // namespace detail

// `columns`: the width of the terminal, when standard error is one.
inline TStreamResult RunWithStreams(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& workingFolder, TErrorStream errorStream,
                                    std::chrono::seconds timeout = std::chrono::seconds(30), int columns = 80) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  detail::TPipe out, err;
  int terminal = -1;
  pid_t child = -1;
  if (errorStream == TErrorStream::Terminal) {
    // The child's standard error stays on the terminal that forkpty gives it,
    // raw so that the bytes arrive as written, line feeds included.
    termios raw{};
    cfmakeraw(&raw);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    child = forkpty(&terminal, nullptr, &raw, &size);
    if (child == 0) detail::ExecChild(argv, workingFolder, out.Write(), -1);
  } else {
    child = fork();
    if (child == 0) detail::ExecChild(argv, workingFolder, out.Write(), err.Write());
  }
  if (child < 0) throw std::runtime_error("cannot start " + program);
  out.CloseWrite();
  err.CloseWrite();

  TStreamResult result;
  std::vector<std::pair<int, std::string*>> sources = {{out.Read(), &result.Out}};
  sources.emplace_back(terminal >= 0 ? terminal : err.Read(), &result.Err);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  result.TimedOut = !detail::ReadAll(sources, deadline);
  if (result.TimedOut) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (terminal >= 0) close(terminal);
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace support
