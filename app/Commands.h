#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ExitCodes.h"
#include "ProgressDisplay.h"
#include "WorkbookInputs.h"
#include "driver/InterfaceGenerator.h"

// Each command returns its exit code; problems with the user's input are
// raised as AppError and shown by main().
ExitCode RunGenerate(const GenerateOptions& options);
ExitCode RunDescribe(const DescribeOptions& options);
ExitCode RunCheck(const CheckOptions& options);
ExitCode RunInspect(const InspectOptions& options);
ExitCode RunDemo(const DemoOptions& options);
ExitCode RunApply(const ApplyOptions& options);
ExitCode RunPreview(const PreviewOptions& options);
ExitCode RunWatch(const PreviewOptions& options);

// Whether the templates are read to be used, or only to find their problems.
enum class TemplateReading { kReading, kChecking };

// The generator with the pages of every template, shown as a phase of
// `display`. A template that is not well-formed XML, or holds a value that
// cannot be used, raises an input error naming the template, and where in it
// the problem is.
std::unique_ptr<OrvexToExcelTransform::InterfaceGenerator> BuildGenerator(
    const WorkbookInputs& inputs, ProgressDisplay& display,
    TemplateReading reading = TemplateReading::kReading);

// Writes the workbook description to `path`, its assembly and saving shown
// on `display`; an input error when it cannot be.
void WriteDescription(const OrvexToExcelTransform::InterfaceGenerator& generator,
                      const std::string& path, ProgressDisplay& display);

// Ends a --strict run whose templates gave reports: says so, writes nothing.
ExitCode StrictStop(ProgressDisplay& display);

// For --strict before the plug-in's run: reads and assembles the templates
// once for what they report, and shows it; true when they reported anything.
bool TemplatesReport(const WorkbookInputs& inputs, ProgressDisplay& display);

// How a run of the plug-in ended.
enum class WorkbookResult { kWritten, kFailed, kCancelled, kNoFrontEnd, kTemplateProblem };

struct WorkbookOutcome {
  WorkbookResult result = WorkbookResult::kFailed;
  std::string file;      // the file name given for the workbook
  std::string workbook;  // the file the front end wrote, when it can be found
  bool askedAtTerminal = false;
  std::string frontEnd;         // where the front end belongs
  std::string frontEndProblem;  // why a front end that is there did not run
  std::string templateProblem;  // the plug-in's words for a template it could not read
};

// What the front end's phase is called, what the host does just before it
// starts, and what once the description is assembled (with the description
// streamed, the front end is under way by then, and reads what this sets only
// after the last page).
struct FrontEndStart {
  std::string work = "writing the workbook";
  std::function<void()> action;
  std::function<void()> whenAssembled;
};

// Runs the plug-in's entry as a host does, the prompt for the workbook's
// file answered with `output` (empty: asked at the terminal, if there is
// one), its progress and warnings shown on `display`.
// A file name chosen at the terminal is refused when it is one of `runInputs`.
WorkbookOutcome GenerateThroughPlugin(const WorkbookInputs& inputs, const Text& caseName,
                                      const std::string& output,
                                      const std::vector<std::string>& runInputs,
                                      ProgressDisplay& display,
                                      const FrontEndStart& start = FrontEndStart());

// Why no workbook was written, for a run without a front end.
std::string NoFrontEndExplanation(const WorkbookOutcome& outcome);
