/*
 * Runs the program under test as a child process and collects what it prints and how it ends.
 * Run() prepares arguments, environment and pipes or a pseudo-terminal, forks, lets the caller's
 * callbacks act on the live child, reads the output to its end and only then collects the status.
 * That order matters: the child stays unreaped while callbacks use its process id, so the id
 * cannot pass to another process. The remaining helpers send a signal at a chosen moment, pick a
 * line from the output, and build a throwaway installation to run from.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Reads both pipes until the program closes them, so that neither fills up.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
  // One thread has to serve both pipes: reading one to its end first would block the program as
  // soon as the other was full.
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // A closed pipe is marked with -1, which poll ignores. Any event leads to a read, since a
      // hang-up may still have data before it.
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// Waits until the program has filled the output pipe, or has ended.
void HoldOutput(pid_t child, int outFd) {
  // With the pipe one page long, as Run() sets it, 4096 unread bytes count as full.
  const int capacity = fcntl(outFd, F_GETPIPE_SZ);
  for (;;) {
    int waiting = 0;
    if (ioctl(outFd, FIONREAD, &waiting) != 0 || waiting >= capacity) {
      return;
    }
    siginfo_t info{};
    // WNOWAIT leaves the status for waitpid in Run(). With WNOHANG the call also returns 0 while
    // the child runs, and only si_pid tells the two apart.
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A pseudo-terminal 200 columns wide. Its program side is taken from the
// terminal itself rather than by its name in /dev/pts, which a chroot may not
// have mounted.
void OpenTerminal(int& terminal, int& programSide) {
  terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  programSide = ioctl(terminal, TIOCGPTPEER, O_RDWR | O_NOCTTY);
  if (programSide < 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  winsize size{};
  size.ws_row = 50;
  // Wide enough that lines of ordinary length are not wrapped or cut to fit by a program that asks
  // for the width.
  size.ws_col = 200;
  ioctl(programSide, TIOCSWINSZ, &size);
}

// Reads what the terminal shows until the program has closed it.
void DrainTerminal(int terminal, std::string& out) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got > 0) {
      out.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // EIO once the last holder of the terminal has closed it
    }
  }
}

}  // namespace

ProgramResult ProgramRun::Run() const {
  // Everything the child needs is made before fork: after it only plain system calls.
  std::vector<std::string> argumentTexts{program};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  // The pointers are taken once the list of texts is complete, because growing it could move the
  // strings they point into.
  std::vector<char*> argv;
  for (std::string& text : argumentTexts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> environmentTexts;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    environmentTexts.emplace_back(*entry);
  }
  for (const auto& [name, value] : environment) {
    environmentTexts.push_back(name + "=" + value);  // a later entry wins
  }
  std::vector<char*> envp;
  for (std::string& text : environmentTexts) {
    envp.push_back(text.data());
  }
  envp.push_back(nullptr);
  const std::string folder = workingFolder.string();

  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  int terminal = -1;
  int terminalSide = -1;
  if (onTerminal) {
    OpenTerminal(terminal, terminalSide);
  } else if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
    throw std::runtime_error("no pipes");
  } else if (onceOutputIsHeld && fcntl(outPipe[0], F_SETPIPE_SZ, 4096) < 0) {
    throw std::runtime_error("the output pipe cannot be made a page long");
  }
  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("no fork");
  }
  if (child == 0) {
    if (onTerminal) {
      // Only the leader of a session without a terminal can take one as its controlling terminal,
      // so setsid comes before TIOCSCTTY.
      setsid();
      ioctl(terminalSide, TIOCSCTTY, 0);
      // All three streams share the terminal, so error output arrives in result.out and result.err
      // stays empty.
      for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        dup2(terminalSide, stream);
      }
      close(terminal);
      close(terminalSide);
    } else {
      const int nothing = open("/dev/null", O_RDONLY);
      dup2(nothing, STDIN_FILENO);
      dup2(outPipe[1], STDOUT_FILENO);
      dup2(errPipe[1], STDERR_FILENO);
      close(outPipe[0]);
      close(errPipe[0]);
    }
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    if (refuseFileWrites) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of ending the program
      // The limit holds across execve and applies to files, not pipes, so the program's messages
      // still reach the test.
      const rlimit none{0, 0};
      setrlimit(RLIMIT_FSIZE, &none);
    }
    // Returns only on failure. Status 127 then stands for a program that could not be started or a
    // folder that could not be entered.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ProgramResult result;
  // Runs on this thread before anything is read, so the program is blocked on a full pipe or has
  // ended when the callback gets it.
  if (onceOutputIsHeld && !onTerminal) {
    HoldOutput(child, outPipe[0]);
    onceOutputIsHeld(child);
  }
  std::thread watcher;
  if (whileRunning) {
    watcher = std::thread(whileRunning, child);
  }
  if (onTerminal) {
    // While the parent held its own copy of this side, the terminal would never report its end and
    // the read would wait forever.
    close(terminalSide);
    DrainTerminal(terminal, result.out);
    close(terminal);
  } else {
    // The same holds for the pipes: end of file comes once no write end is open, the parent's
    // included.
    close(outPipe[1]);
    close(errPipe[1]);
    Drain(outPipe[0], errPipe[0], result.out, result.err);
  }
  // Joined before waitpid, as the watcher may still signal the child by its id.
  if (watcher.joinable()) {
    watcher.join();
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else {
    result.signalled = true;
  }
  return result;
}

std::string NoPseudoTerminal() {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0) {
    return "this machine offers no pseudo-terminal (/dev/ptmx cannot be opened, as in a bare "
           "chroot)";
  }
  close(terminal);
  return std::string();
}

ProgramResult RunProgram(std::vector<std::string> arguments) {
  ProgramRun run;
  run.arguments = std::move(arguments);
  return run.Run();
}

namespace {

// Whether the process has ended, without collecting its status.
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

}  // namespace

// Tells whether the signal was sent, not whether the program obeyed it. False means that the
// program ended first or that two minutes passed without ready() being true.
bool SignalOnceReady(pid_t program, const std::function<bool()>& ready, int signal) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!Ended(program) && std::chrono::steady_clock::now() < until) {
    if (ready()) {
      kill(program, signal);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Gives the first line that holds the text, without its line break, or an empty string if there is
// none.
std::string LineWith(const std::string& text, const std::string& part) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(part) != std::string::npos) {
      return line;
    }
  }
  return std::string();
}

InstalledCopy::InstalledCopy(bool withFakeFrontEnd) {
  namespace fs = std::filesystem;
  // Numbers the copies within one process: process 1234 makes telm-app-test-1234-0, then
  // telm-app-test-1234-1.
  static std::atomic<int> made{0};
  root_ = fs::temp_directory_path() /
          ("telm-app-test-" + std::to_string(getpid()) + "-" + std::to_string(made++));
  // A folder left by an earlier process with the same id would make copy_file fail on files that
  // exist.
  fs::remove_all(root_);
  fs::create_directories(root_ / "bin");
  fs::create_directories(root_ / "lib");
  fs::copy_file(TELM_PROGRAM_PATH, root_ / "bin" / "telm-workbook");
  fs::copy_file(TELM_ZANTH_PATH, root_ / "lib" / fs::path(TELM_ZANTH_PATH).filename());
  fs::copy_file(TELM_PLUGIN_PATH, root_ / "lib" / fs::path(TELM_PLUGIN_PATH).filename());
  // Without this copy the lib folder has no front end, which is how a test gets the "not
  // installed" case.
  if (withFakeFrontEnd) {
    fs::copy_file(TELM_FAKE_FRONTEND_PATH, root_ / "lib" / "libTelmInterfaceWrapper.so");
  }
  // The examples where the program looks for them, as in the build tree.
  const fs::path examples = (root_ / "bin" / TELM_EXAMPLES_DIR_FROM_PROGRAM).lexically_normal();
  // The link itself can be created only if the folder above it exists.
  fs::create_directories(examples.parent_path());
  fs::create_directory_symlink(TELM_EXAMPLES_DIR, examples);
}

InstalledCopy::~InstalledCopy() {
  // A destructor must not throw, so a failed removal is ignored. remove_all deletes the link to
  // the examples, not the examples behind it.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}
