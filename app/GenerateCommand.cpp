#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "AppError.h"
#include "Commands.h"
#include "OutputPath.h"
#include "PluginLoader.h"
#include "PluginProgress.h"
#include "TemplateReport.h"
#include "TerminalSession.h"
#include "WorkbookFileName.h"
#include "WorksheetCount.h"
#include "driver/ExcelProgressView.h"
#include "driver/FrontEndEntry.h"

namespace {

namespace fs = std::filesystem;

// The front end saves under the chosen name with an extension of its own.
std::vector<fs::path> WorkbookFiles(const std::string& chosen) {
  fs::path stem(chosen);
  stem.replace_extension();
  std::vector<fs::path> files;
  for (const char* extension : {".xlsx", ".xlsm"}) {
    files.push_back(fs::path(stem) += extension);
  }
  return files;
}

std::optional<fs::file_time_type> TimeOf(const fs::path& path) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(path, error);
  return error ? std::nullopt : std::optional(time);
}

// What the workbook files looked like before the run, so that a file left
// by an earlier run is not taken for the new workbook.
class WorkbookFilesBefore {
 public:
  // `given`: the file name known before the run; empty when it is asked for.
  explicit WorkbookFilesBefore(const std::string& given)
      : start_(fs::file_time_type::clock::now() - std::chrono::seconds(1)) {
    if (!given.empty()) {
      for (const fs::path& file : WorkbookFiles(given)) {
        before_.emplace_back(file, TimeOf(file));
      }
    }
  }

  // The file written for `chosen` in the run; empty when none is found.
  std::string Written(const std::string& chosen) const {
    for (const fs::path& file : WorkbookFiles(chosen)) {
      const std::optional<fs::file_time_type> now = TimeOf(file);
      const bool changed = std::none_of(before_.begin(), before_.end(), [&](const auto& entry) {
        return entry.first == file && entry.second == now;
      });
      if (now.has_value() && *now >= start_ && changed) {
        return file.string();
      }
    }
    return std::string();
  }

 private:
  fs::file_time_type start_;  // a second early: file times run on a coarser clock
  std::vector<std::pair<fs::path, std::optional<fs::file_time_type>>> before_;
};

}  // namespace

WorkbookOutcome GenerateThroughPlugin(const WorkbookInputs& inputs, const Text& caseName,
                                      const std::string& output,
                                      const std::vector<std::string>& runInputs,
                                      ProgressDisplay& display, const FrontEndStart& start) {
  const PluginLoader plugin;
  WorkbookOutcome outcome;
  outcome.frontEnd = plugin.FrontEndPath().string();
  {
    TerminalSession session(display, runInputs);
    session.WhenFrontEndStarts(start.work, start.action);
    PluginProgress progress(display);
    progress.StepsHiddenWhile([&session] { return session.ViewOpened(); });
    if (!output.empty()) {
      session.AnswerPromptsWith(output);
    }
    // The plug-in takes its arguments as a host hands them over: modifiable copies.
    Text name = caseName;
    HVector<Text> templates = inputs.templates;
    HVector<Viewable*> objects = inputs.objects;
    const WorkbookFilesBefore before(output);
    plugin.CreateTelmWorkbook()(name, templates, objects);
    // A front end that failed to save leaves its view for the next run to
    // close; there is none in this program.
    if (OrvexToExcelTransform::ExcelProgressView::pSingleton != nullptr) {
      OrvexToExcelTransform::ExcelProgressView::UpdateStatus("");
    }
    outcome.file = session.ChosenFile();
    outcome.askedAtTerminal = session.AskedAtTerminal();
    if (session.TemplateProblem()) {
      outcome.result = WorkbookResult::kTemplateProblem;
      outcome.templateProblem = session.HeldBackError();
    } else if (session.PromptCancelled()) {
      outcome.result = WorkbookResult::kCancelled;
    } else if (session.ErrorShown()) {
      outcome.result = WorkbookResult::kFailed;
    } else if (!session.ViewOpened()) {
      outcome.result = WorkbookResult::kNoFrontEnd;
      outcome.frontEndProblem = plugin.FrontEndProblem();
    } else {
      outcome.result = WorkbookResult::kWritten;
      outcome.workbook = before.Written(outcome.file);
    }
  }
  return outcome;
}

std::string NoFrontEndExplanation(const WorkbookOutcome& outcome) {
  if (!outcome.frontEndProblem.empty()) {
    return "the Excel front end " + outcome.frontEnd + " did not run: " + outcome.frontEndProblem;
  }
  return "the Excel front end (" + std::string(OrvexToExcelTransform::FrontEnd::kLibraryName) +
         ") is not installed beside the plug-in: it belongs at " + outcome.frontEnd;
}

// The plug-in's words for a template it could not read name no file: read the
// templates again to find it and say where the problem is.
ExitCode TemplateProblem(const WorkbookInputs& inputs, const WorkbookOutcome& outcome,
                         ProgressDisplay& display) {
  BuildGenerator(inputs, display, TemplateReading::kChecking);  // raises the named problem
  display.Error(outcome.templateProblem);
  return kExitError;
}

// The workbook file --output names, by the program's rule for its ending;
// checked, and prepared for, before anything is read or written.
std::string WorkbookOutput(const GenerateOptions& options, ProgressDisplay& display) {
  if (options.output.empty()) {
    return std::string();
  }
  const WorkbookFileName file = WorkbookFileFor(options.output, WorkbookHasMacros());
  if (!file.refusal.empty()) {
    throw UsageError(file.refusal);
  }
  CheckOutputIsNoInput(file.path, RunInputs(options.request));
  CheckOutputPath(file.path);
  if (!file.adjustment.empty()) {
    display.Warn("workbook name adjusted: " + file.adjustment);
  }
  PrepareToWrite(file.path, display);
  return file.path;
}

ExitCode RunGenerate(const GenerateOptions& options) {
  ProgressDisplay display(options.quiet);
  const std::string output = WorkbookOutput(options, display);
  ApplyLimits(options.request);
  const WorkbookInputs inputs = LoadWorkbookInputs(options.request, display);
  CheckWorksheetCount(inputs);
  // With --strict the templates are checked first, and a run with reports writes nothing.
  // Otherwise the plug-in reads them once, and what it reports is shown after its run.
  if (options.strict && TemplatesReport(inputs, display)) {
    return StrictStop(display);
  }
  const Text caseName = options.caseName.empty() ? inputs.plant->Name() : Text(options.caseName);
  TellFrontEnd(options.request.casePath, !options.noFrontPage);
  WorkbookOutcome outcome;
  {
    const TemplateReport report;
    outcome = GenerateThroughPlugin(inputs, caseName, output, RunInputs(options.request), display);
    if (!options.strict) {
      report.Warn(display);
    }
  }
  display.PrintSummary();
  switch (outcome.result) {
    case WorkbookResult::kTemplateProblem:
      return TemplateProblem(inputs, outcome, display);
    case WorkbookResult::kWritten:
      if (outcome.workbook.empty()) {
        std::cout << "The Excel front end has finished the workbook for " << outcome.file << "\n";
      } else {
        std::cout << "Wrote the workbook " << outcome.workbook << "\n";
      }
      return kExitDone;
    case WorkbookResult::kFailed:
      return kExitError;  // the errors are shown already
    case WorkbookResult::kCancelled:
      if (outcome.askedAtTerminal) {
        std::cerr << "telm-workbook: cancelled: no file name was given, no workbook written.\n";
      } else {
        std::cerr << "telm-workbook: cancelled: no workbook written, as no file name was given "
                     "for it. Give one with --output FILE (or run at a terminal to be asked).\n";
      }
      return kExitCancelled;
    case WorkbookResult::kNoFrontEnd:
      std::cerr << "telm-workbook: no workbook written: " << NoFrontEndExplanation(outcome)
                << ". Without it, 'telm-workbook describe' writes the workbook description "
                   "(XML) instead.\n";
      return kExitNoFrontEnd;
  }
  return kExitError;
}
