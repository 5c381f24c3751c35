// telm-workbook: the host program around the workbook generator plug-in.
#include <exception>
#include <iostream>

#include "AppError.h"
#include "Cancellation.h"
#include "CommandLine.h"
#include "Commands.h"
#include "JobFile.h"
#include "TerminalText.h"

namespace {

// A job file's case, sheets and output join the command line's; what is still missing then is
// a usage error. watch reads its job file again for every run.
ExitCode Run(CommandLine& line) {
  ApplyJob(line.generate.request, &line.generate.output, false);
  ApplyJob(line.describe.request, &line.describe.output, true);
  ApplyJob(line.check.request, nullptr, false);
  ApplyJob(line.preview.request, nullptr, false);
  switch (line.command) {
    case Command::kGenerate:
      return RunGenerate(line.generate);
    case Command::kDescribe:
      return RunDescribe(line.describe);
    case Command::kCheck:
      return RunCheck(line.check);
    case Command::kInspect:
      return RunInspect(line.inspect);
    case Command::kDemo:
      return RunDemo(line.demo);
    case Command::kApply:
      return RunApply(line.apply);
    case Command::kPreview:
      return RunPreview(line.preview);
    case Command::kWatch:
      return RunWatch(line.watch);
  }
  return kExitError;
}

}  // namespace

int main(int argc, char** argv) {
  Cancellation::Install();
  CommandLine line;
  if (const std::optional<int> ended = ParseCommandLine(argc, argv, line)) {
    return *ended;
  }
  try {
    return Run(line);
  } catch (const AppError& error) {
    std::cout.flush();
    std::cerr << "telm-workbook: error: " << TerminalSafeLines(error.what()) << "\n";
    return error.Code();
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "telm-workbook: error: " << TerminalSafeLines(error.what()) << "\n";
    return kExitError;
  }
}
