#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One command run as a process of its own, as a user runs it: the wall time
// from fork to reaping, and the operating system's own accounting of what it
// used (wait4's resource usage).
struct ProcessFigures {
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;     // user and system
  std::int64_t peakBytes = 0;  // the largest resident size (ru_maxrss)
  bool succeeded = false;      // exited with status 0
  std::string failure;         // why not, for a person
};

// Every core the system lets the process use.
inline constexpr int kAnyCore = -1;

// Runs `argv` (argv[0] a path) in `folder`, its standard input empty and its
// output appended to `log`, and waits for it; with `core`, the process and
// every thread it starts run on that core alone.
ProcessFigures RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                          const std::filesystem::path& log, int core = kAnyCore);
