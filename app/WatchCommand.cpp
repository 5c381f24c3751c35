#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

#include "AppError.h"
#include "Cancellation.h"
#include "CaseFileWriting.h"
#include "Commands.h"
#include "FileWatcher.h"
#include "JobFile.h"
#include "OutputPath.h"
#include "PreviewRun.h"
#include "Wording.h"

namespace {

// A run follows a change once the files have been left alone this long.
constexpr std::chrono::milliseconds kQuietAfterChange{200};

// The stamp file beside the page, which an open page looks for to know it is out of date:
// PAGE.stamp-KEY.js, KEY 16 random bytes new for each watch. Nobody else can foresee the
// name, so nobody can have put a script of that name there for the page to load (in a
// shared folder such as /tmp, anyone may make files).
std::string StampFile(const std::string& page) {
  std::array<unsigned char, 16> key{};
  std::size_t got = 0;
  while (got < key.size()) {
    const ssize_t more = ::getrandom(key.data() + got, key.size() - got, 0);
    if (more < 0 && errno == EINTR) {
      continue;
    }
    if (more <= 0) {
      throw InputError("no name can be made for the stamp file beside " + page +
                       ": the system gives no random numbers (" + std::strerror(errno) + ")");
    }
    got += static_cast<std::size_t>(more);
  }
  std::string hex;
  for (const unsigned char byte : key) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return page + ".stamp-" + hex + ".js";
}

const TelmFiles::ReplacementOptions kStampWriting{TelmFiles::LinkHandling::kReplace, {}};

void WriteStamp(const std::string& stampFile, const std::string& stamp) {
  WriteTextFile(stampFile, "window.telmStamp = " + stamp + ";\n", kStampWriting);
}

// Stamps grow with every page, also from one watch to the next: the time in milliseconds.
class StampClock {
 public:
  std::string Next() {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    last_ = std::max(last_ + 1, static_cast<long long>(now));
    return Last();
  }
  std::string Last() const { return std::to_string(last_); }

 private:
  long long last_ = 0;
};

// The request with its job file applied, and every file the run reads: what watch watches.
// A job file that cannot be read leaves the request as the command line gave it.
struct WatchedRun {
  WorkbookRequest request;
  std::vector<std::string> files;
  std::string jobProblem;  // why the job file could not be applied; empty when it could
};

WatchedRun NextRun(const WorkbookRequest& given) {
  WatchedRun run;
  run.request = given;
  try {
    ApplyJob(run.request, nullptr, false);
  } catch (const AppError& error) {
    run.jobProblem = error.what();
    run.request = given;
  }
  run.files = {given.jobPath, run.request.casePath};
  run.files.insert(run.files.end(), run.request.templates.begin(), run.request.templates.end());
  return run;
}

// "the case file, 3 templates and the job file".
std::string WatchedWords(const WatchedRun& run) {
  std::vector<std::string> templates;
  for (const std::string& path : run.request.templates) {
    if (std::find(templates.begin(), templates.end(), path) == templates.end()) {
      templates.push_back(path);
    }
  }
  std::vector<std::string> parts{"the case file",
                                 Counted(static_cast<long long>(templates.size()), "template")};
  if (!run.request.jobPath.empty()) {
    parts.emplace_back("the job file");
  }
  std::string words;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    words += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  }
  return words;
}

// One run; false when watching has no point (there is no front end to write the page).
bool RunOnce(const PreviewOptions& options, const WatchedRun& run, const PreviewTargets& targets,
             const std::string& stampFile, StampClock& stamps) {
  ProgressDisplay display(options.quiet);
  ExitCode code = kExitError;
  try {
    if (!run.jobProblem.empty()) {
      throw InputError(run.jobProblem);
    }
    const std::string stamp = stamps.Next();
    const PageStamp pageStamp{stamp, std::filesystem::path(stampFile).filename().string()};
    code = RunPreviewOnce(options, run.request, targets, pageStamp, display);
  } catch (const std::exception& error) {
    display.ClearLine();
    std::cout.flush();
    std::cerr << "telm-workbook: error: " << error.what() << "\n";
  }
  if (code == kExitDone) {
    try {
      // A stamp written is a page said updated, also when Ctrl-C comes between the two.
      const Cancellation::HeldStops held;
      WriteStamp(stampFile, stamps.Last());
      std::cout << "updated " << targets.page << std::endl;
    } catch (const std::exception& error) {
      std::cout.flush();
      std::cerr << "telm-workbook: error: " << targets.page << " was updated, but its stamp file "
                << stampFile << " could not be written: " << error.what()
                << "; a browser showing the page will not reload it by itself: reload it by "
                   "hand\n";
    }
    return true;
  }
  if (code == kExitNoFrontEnd) {
    return false;
  }
  std::error_code missing;
  std::cerr << "telm-workbook: " << targets.page
            << (std::filesystem::exists(targets.page, missing)
                    ? " was not updated: the last good page stays; watching for the next change\n"
                    : " is not written yet: watching for the next change\n");
  return true;
}

}  // namespace

ExitCode RunWatch(const PreviewOptions& options) {
  static const char* const kStopped = "telm-workbook: stopped watching\n";
  Cancellation::InterruptEnds(kStopped);
  PreviewTargets targets;
  std::string stampFile;
  StampClock stamps;
  {
    ProgressDisplay display(options.quiet);
    targets = PreviewTargetsFor(options, display);
    stampFile = StampFile(targets.page);
    CheckOutputPath(stampFile, kStampWriting.links);
    PrepareToWrite(stampFile, display, kStampWriting.links);
    // Made before any page names it, so the name is this run's file from the start.
    WriteStamp(stampFile, "0");
    Cancellation::RemovedWhenStopped(stampFile);
  }
  FileWatcher watcher;
  bool first = true;
  for (;;) {
    const WatchedRun run = NextRun(options.request);
    // Watched before the run, so that a change made while it runs is seen.
    for (const std::string& problem : watcher.Watch(run.files)) {
      std::cerr << "telm-workbook: warning: the folder " << problem << " cannot be watched\n";
    }
    if (!RunOnce(options, run, targets, stampFile, stamps)) {
      std::error_code ignored;
      std::filesystem::remove(stampFile, ignored);
      return kExitNoFrontEnd;
    }
    if (first) {
      std::cout << "Watching " << WatchedWords(run) << " for changes (Ctrl-C ends)" << std::endl;
      first = false;
    }
    std::string changed;
    for (const std::string& file : watcher.WaitForChanges(kQuietAfterChange)) {
      changed += (changed.empty() ? "" : ", ") + file;
    }
    std::cout << "changed: " << changed << std::endl;
  }
}
