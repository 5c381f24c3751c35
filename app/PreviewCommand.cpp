/*
 * Runs the preview: settles the file names, loads the inputs, has the plug-in generate, and
 * confirms that the page was really replaced. RunPreview does this once, with PreviewTargetsFor
 * giving RunPreviewOnce its targets. The front end learns about the page through host settings,
 * which PreviewSettingsScope holds for the length of a run. Without --strict the templates are
 * assembled twice, first to gather their reports and then to generate.
 */
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <iostream>

#include "AppError.h"
#include "Commands.h"
#include "OutputPath.h"
#include "PreviewReportsJson.h"
#include "PreviewRun.h"
#include "TemplateReport.h"
#include "WorkbookFileName.h"
#include "host/HostSettings.h"
#include "host/PreviewSettings.h"

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
  // The size test comes first, as the subtraction below would otherwise start before the text. The
  // casts matter because tolower is undefined for negative char values.
  return text.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// Which file a path names now: a replaced file is a new one.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  // Tells apart a file rewritten in place, which keeps its device and inode.
  timespec modified{};

  static FileStamp Of(const std::string& path) {
    // When stat fails the stamp keeps its defaults, so two stamps of a missing file are equal.
    FileStamp stamp;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
      stamp.exists = true;
      stamp.device = status.st_dev;
      stamp.inode = status.st_ino;
      stamp.modified = status.st_mtim;
    }
    return stamp;
  }
  bool operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// What the front end is told of the page for one run, and no longer after it.
class PreviewSettingsScope {
 public:
  // With no workbook among the targets the front end is told to write the page only. The reports
  // start empty and are filled in later, within the same scope.
  PreviewSettingsScope(const PreviewTargets& targets, const PageStamp& stamp) {
    SetHostSetting(kPreviewFileSetting, targets.page);
    SetHostSetting(kPreviewOnlySetting, targets.workbook.empty() ? "yes" : "no");
    SetHostSetting(kPreviewStampSetting, stamp.value);
    SetHostSetting(kPreviewStampFileSetting, stamp.file);
    SetHostSetting(kPreviewReportsSetting, "");
  }
  PreviewSettingsScope(const PreviewSettingsScope&) = delete;
  PreviewSettingsScope& operator=(const PreviewSettingsScope&) = delete;
  ~PreviewSettingsScope() {
    // The settings are emptied, not put back to earlier values, so one scope must not be opened
    // inside another.
    for (const char* setting : {kPreviewFileSetting, kPreviewOnlySetting, kPreviewStampSetting,
                                kPreviewStampFileSetting, kPreviewReportsSetting}) {
      SetHostSetting(setting, "");
    }
  }
};

}  // namespace

std::string PageFileFor(const std::string& given, std::string* adjustment) {
  // "plant.HTM" is kept as it is, while "plant.xlsx" becomes "plant.xlsx.html" rather than losing
  // its ending.
  if (EndsWithNoCase(given, ".html") || EndsWithNoCase(given, ".htm")) {
    return given;
  }
  if (adjustment != nullptr) {
    *adjustment = given + " is written as " + given + ".html: the page is HTML";
  }
  return given + ".html";
}

PreviewTargets PreviewTargetsFor(const PreviewOptions& options, ProgressDisplay& display) {
  PreviewTargets targets;
  std::string adjustment;
  targets.page = PageFileFor(options.output, &adjustment);
  if (!adjustment.empty()) {
    display.Warn("page name adjusted: " + adjustment);
  }
  if (!options.workbook.empty()) {
    const WorkbookFileName file = WorkbookFileFor(options.workbook, WorkbookHasMacros());
    if (!file.refusal.empty()) {
      throw UsageError("--workbook " + options.workbook + ": " + file.refusal);
    }
    if (!file.adjustment.empty()) {
      display.Warn("workbook name adjusted: " + file.adjustment);
    }
    targets.workbook = file.path;
  }
  // Done on the adjusted names, since those are the files that will be written. The workbook's is
  // empty when none was asked for.
  for (const std::string* path : {&targets.page, &targets.workbook}) {
    if (!path->empty()) {
      CheckOutputPath(*path);
      PrepareToWrite(*path, display);
    }
  }
  return targets;
}

ExitCode RunPreviewOnce(const PreviewOptions& options, const WorkbookRequest& request,
                        const PreviewTargets& targets, const PageStamp& stamp,
                        ProgressDisplay& display) {
  // Checked in each run, not once with the targets, because a later run can come with a request
  // that names other inputs.
  const std::vector<std::string> inputs = RunInputs(request);
  CheckOutputIsNoInput(targets.page, inputs);
  if (!targets.workbook.empty()) {
    CheckOutputIsNoInput(targets.workbook, inputs);
  }
  ApplyLimits(request);
  const WorkbookInputs loaded = LoadWorkbookInputs(request, display);
  // Stops ahead of the generate step, so a page from an earlier run stays as it was.
  if (options.strict && TemplatesReport(loaded, display)) {
    return StrictStop(display);
  }
  const Text caseName = options.caseName.empty() ? loaded.plant->Name() : Text(options.caseName);
  TellFrontEnd(request.casePath, !options.noFrontPage);
  // Must be taken before the front end runs; the comparison after the run has nothing to go by
  // otherwise.
  const FileStamp before = FileStamp::Of(targets.page);
  WorkbookOutcome outcome;
  {
    const PreviewSettingsScope settings(targets, stamp);
    const TemplateReport report;
    // The page marks each sheet's cells as the sheet is written, while later
    // pages are still being assembled: the reports are gathered first, by a
    // check of the templates (with --strict, that check found none).
    if (!options.strict) {
      BuildGenerator(loaded, display, TemplateReading::kChecking)->Assemble();
      // The check's pages are freed, but the tag searches it made among them
      // would keep their room from going back: both let go, the generate that
      // follows peaks no higher than it would alone.
      loaded.plant->ForgetTagSearches();
      malloc_trim(0);
    }
    // Has to follow the check above, which fills `report`, and come before the generate, during
    // which the front end writes the page.
    SetHostSetting(kPreviewReportsSetting, PreviewReportsJson(report));
    const FrontEndStart start{
        targets.workbook.empty() ? "drawing the preview" : "writing the workbook and the preview",
        nullptr};
    // The file the plug-in is asked for: the workbook if there is one, else the page itself.
    const std::string answer = targets.workbook.empty() ? targets.page : targets.workbook;
    {
      const TemplateReport again;  // the same reports once more, already gathered
      outcome = GenerateThroughPlugin(loaded, caseName, answer, inputs, display, start);
    }
    if (!options.strict) {
      report.Warn(display);
    }
  }
  display.PrintSummary();
  switch (outcome.result) {
    case WorkbookResult::kTemplateProblem:
      // Building the generator again normally throws here; if it does not, the plug-in's own words
      // are shown instead.
      BuildGenerator(loaded, display, TemplateReading::kChecking);  // raises the named problem
      display.Error(outcome.templateProblem);
      return kExitError;
    case WorkbookResult::kWritten:
      // A written result is not proof enough: the page must exist and differ from its stamp before
      // the run. A page left over from an earlier run would otherwise pass for a new one.
      if (!FileStamp::Of(targets.page).exists || FileStamp::Of(targets.page) == before) {
        display.Error("the Excel front end " + outcome.frontEnd + " did not write the page " +
                      targets.page + ": it may be an older one that cannot");
        return kExitError;
      }
      if (!targets.workbook.empty()) {
        // The path reported in the outcome is preferred to the one asked for, which serves when
        // the outcome names none.
        std::cout << "Wrote the workbook "
                  << (outcome.workbook.empty() ? targets.workbook : outcome.workbook) << "\n";
      }
      return kExitDone;
    case WorkbookResult::kNoFrontEnd:
      std::cerr << "telm-workbook: nothing written: " << NoFrontEndExplanation(outcome)
                << ". The front end writes the page as it writes the workbook.\n";
      return kExitNoFrontEnd;
    case WorkbookResult::kFailed:
    case WorkbookResult::kCancelled:
      break;
  }
  return kExitError;  // the errors are shown already
}

ExitCode RunPreview(const PreviewOptions& options) {
  ProgressDisplay display(options.quiet);
  const PreviewTargets targets = PreviewTargetsFor(options, display);
  // The empty stamp means the page will not look for updates. The request is passed on as it
  // stands, so its job file must have been applied by now.
  const ExitCode code = RunPreviewOnce(options, options.request, targets, {}, display);
  if (code == kExitDone) {
    std::cout << "Wrote the preview " << targets.page << "\n  (open it in a web browser)\n";
  }
  return code;
}
