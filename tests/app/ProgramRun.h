#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What a run of the program gave: its exit status and everything it wrote.
struct ProgramResult {
  int exitCode = -1;
  bool signalled = false;  // it ended by a signal: a crash
  std::string out;
  std::string err;
};

// One run of a program as a separate process. Without a terminal, standard
// input is /dev/null and standard output and error are captured apart; on a
// terminal (a pseudo-terminal 200 columns wide), all three are the terminal
// and everything it shows is in `out`.
struct ProgramRun {
  std::string program = TELM_PROGRAM_PATH;
  std::vector<std::string> arguments;
  std::vector<std::pair<std::string, std::string>> environment;  // added to the test's own
  std::filesystem::path workingFolder;                           // empty: the test's own
  bool refuseFileWrites = false;  // a file-size limit of 0: every write to a file fails
  bool onTerminal = false;
  // Called with the program's process id while it runs, on a thread of its own.
  std::function<void(pid_t)> whileRunning;
  // Without a terminal: standard output is a pipe of one page that is left unread until the
  // program has filled it (or ended); then this is called with the program's process id,
  // and the output is read as usual. A program that prints more than a page before some
  // step is thus held, waiting to print, before that step while this runs.
  std::function<void(pid_t)> onceOutputIsHeld;

  ProgramResult Run() const;
};

// Why this machine offers no pseudo-terminal for `onTerminal`; empty when it does.
std::string NoPseudoTerminal();

// Shorthand: the build's program with these arguments.
ProgramResult RunProgram(std::vector<std::string> arguments);

// The first line of `text` that holds `part`; empty when none does.
std::string LineWith(const std::string& text, const std::string& part);

// Sends `signal` to the running `program` as soon as `ready` says so (asked
// every 2 ms, for at most two minutes); false when the program ended first or
// the time ran out. For `ProgramRun::whileRunning`.
bool SignalOnceReady(pid_t program, const std::function<bool()>& ready, int signal);

// The program and its libraries copied into a folder of their own (bin/ and
// lib/, as built, and the examples linked in where the program finds them), so
// that a test decides whether a front end lies beside the plug-in whatever the
// build folder holds.
class InstalledCopy {
 public:
  explicit InstalledCopy(bool withFakeFrontEnd);
  InstalledCopy(const InstalledCopy&) = delete;
  InstalledCopy& operator=(const InstalledCopy&) = delete;
  ~InstalledCopy();

  std::string Program() const { return (root_ / "bin" / "telm-workbook").string(); }

 private:
  std::filesystem::path root_;
};
