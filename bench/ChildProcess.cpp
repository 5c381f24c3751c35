/*
 * Runs a command in a forked child and measures it from the parent. The child sets up its input,
 * output, folder and core and then execs; it reports a failed step through exit status 125, 126 or
 * 127, which Failure puts into words in the parent. Processor time and peak memory come from wait4
 * as it reaps the child, the wall time from a steady clock around both.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const timeval& time) {
  // 2 seconds and 500000 microseconds give 2.5.
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecInChild(const std::vector<std::string>& argv,
                              const std::filesystem::path& folder, const std::filesystem::path& log,
                              int core) {
  std::vector<char*> arguments;
  for (const std::string& argument : argv) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);
  const int input = open("/dev/null", O_RDONLY);
  // Opened before chdir, so a relative log path counts from the caller's folder, while a relative
  // argv[0] counts from `folder`.
  const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (input < 0 || output < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
      dup2(output, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0) {
    _exit(126);
  }
  if (core != kAnyCore) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(core, &cores);
    if (sched_setaffinity(0, sizeof cores, &cores) != 0) {
      _exit(125);
    }
  }
  execv(arguments[0], arguments.data());
  // execv returns only on failure; _exit ends the child without flushing stdio buffers copied from
  // the parent.
  _exit(127);
}

std::string Failure(int status) {
  if (WIFSIGNALED(status)) {
    return std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  }
  const int code = WEXITSTATUS(status);
  if (code == 125) {
    return "could not be kept to one core (exit status 125)";
  }
  if (code == 126 || code == 127) {
    return "could not be started (exit status " + std::to_string(code) + ")";
  }
  return "exit status " + std::to_string(code);
}

}  // namespace

ProcessFigures RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                          const std::filesystem::path& log, int core) {
  ProcessFigures figures;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child < 0) {
    figures.failure = std::string("could not be started: ") + std::strerror(errno);
    return figures;
  }
  if (child == 0) {
    ExecInChild(argv, folder, log, core);
  }
  int status = 0;
  rusage usage{};
  pid_t reaped = 0;
  do {
    // A signal can interrupt the wait; stopping there would lose the figures and leave the child
    // unreaped.
    reaped = wait4(child, &status, 0, &usage);
  } while (reaped < 0 && errno == EINTR);
  figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (reaped != child) {
    figures.failure = std::string("could not be waited for: ") + std::strerror(errno);
    return figures;
  }
  figures.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  figures.peakBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;  // in kilobytes on Linux
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
  figures.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!figures.succeeded) {
    figures.failure = Failure(status);
  }
  return figures;
}
