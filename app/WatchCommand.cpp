#include <algorithm>
#include <chrono>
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

// The stamp file beside the page, which an open page looks for to know it is out of date.
std::string StampFile(const std::string& page) {
  return page + ".stamp.js";
}

// Stamps grow with every page, also from one watch to the next: the time in milliseconds.
class StampClock {
 public:
  std::string Next() {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    last_ = std::max(last_ + 1, static_cast<long long>(now));
    return std::to_string(last_);
  }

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
             StampClock& stamps) {
  ProgressDisplay display(options.quiet);
  ExitCode code = kExitError;
  try {
    if (!run.jobProblem.empty()) {
      throw InputError(run.jobProblem);
    }
    const std::string stamp = stamps.Next();
    code = RunPreviewOnce(options, run.request, targets, stamp, display);
    if (code == kExitDone) {
      WriteTextFile(StampFile(targets.page), "window.telmStamp = " + stamp + ";\n");
      std::cout << "updated " << targets.page << std::endl;
      return true;
    }
  } catch (const std::exception& error) {
    display.ClearLine();
    std::cout.flush();
    std::cerr << "telm-workbook: error: " << error.what() << "\n";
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
  {
    ProgressDisplay display(options.quiet);
    targets = PreviewTargetsFor(options, display);
    CheckOutputPath(StampFile(targets.page));
    PrepareToWrite(StampFile(targets.page), display);
  }
  FileWatcher watcher;
  StampClock stamps;
  bool first = true;
  for (;;) {
    const WatchedRun run = NextRun(options.request);
    // Watched before the run, so that a change made while it runs is seen.
    for (const std::string& problem : watcher.Watch(run.files)) {
      std::cerr << "telm-workbook: warning: the folder " << problem << " cannot be watched\n";
    }
    if (!RunOnce(options, run, targets, stamps)) {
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
