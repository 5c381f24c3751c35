// telm-workbook: the host program around the workbook generator plug-in.
#include <exception>
#include <iostream>

#include "AppError.h"
#include "Cancellation.h"
#include "CommandLine.h"
#include "Commands.h"

namespace {

ExitCode Run(const CommandLine& line) {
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
    std::cerr << "telm-workbook: error: " << error.what() << "\n";
    return error.Code();
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "telm-workbook: error: " << error.what() << "\n";
    return kExitError;
  }
}
