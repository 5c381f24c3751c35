// telm-workbook: the host program around the workbook generator plug-in.
#include <malloc.h>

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

// The plug-in builds a description of millions of small nodes and frees it
// whole; with glibc's fast bins each large block freed among them sweeps them
// all (malloc_consolidate), a tenth of a million-cell run. Without fast bins
// small blocks still come from the per-thread cache; generate, describe and
// check at a million cells run 10 to 20 % faster, apply the same.
void KeepSmallBlocksOutOfFastBins() {
#ifdef M_MXFAST
  mallopt(M_MXFAST, 0);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  KeepSmallBlocksOutOfFastBins();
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
