/*
 * Turns the arguments into a filled CommandLine or an exit code. The commands first bind their
 * options to their own parts of `parsed`, then CLI11 parses the line and fills them, and at last
 * the rules that span several options are checked for the chosen command. When an exit code comes
 * back, `parsed` may be partly filled and is not to be used.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "BashCompletion.h"
#include "CommandOptions.h"
#include "ExitCodesHelp.h"
#include "WorkbookInputOptions.h"

namespace {

constexpr const char* kProgram = "telm-workbook";

// In a raw string the backslashes at the line ends are printed as they stand, so the help shows
// them as shell continuations.
constexpr const char* kProgramFooter = R"(
Examples:
  telm-workbook demo
  telm-workbook inspect --case plant.case.json
  telm-workbook inspect --case plant.case.json E-100
  telm-workbook describe --case plant.case.json --template heater.xml --object E-100 \
      --output heater-description.xml
  telm-workbook generate --case plant.case.json --template heater.xml --object E-100 \
      --output heater.xlsx
  telm-workbook watch --case plant.case.json --template heater.xml --object E-100 \
      --output heater.html
  telm-workbook apply --case plant.case.json --workbook heater.xlsx --in-place

Every command has its own help: telm-workbook COMMAND --help

)";

// Without a command CLI11 only says one is required; say which there are.
std::string NoCommandProblem(int argc, char** argv) {
  const std::string commands =
      "the commands are generate, describe, check, inspect, demo, apply, preview and watch";
  // Both branches return, so only the first argument decides: "foo" is reported as an unknown
  // command and "-x" as an unknown option. The return after the loop serves a line with no
  // arguments.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("-")) {
      return "there is no option " + argument + " before the command; " + commands;
    }
    return "there is no command \"" + argument + "\"; " + commands;
  }
  return "a command is needed: " + commands;
}

// Does not end the program; the caller returns the code.
int UsageFailure(const std::string& message) {
  std::cerr << kProgram << ": error: " << message << "\n"
            << "Run '" << kProgram << " --help' (or '" << kProgram
            << " COMMAND --help') for the commands and their options.\n";
  return kExitUsage;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& parsed) {
  CLI::App app(
      "Makes Excel workbooks for the objects of a process-simulation case: templates (XML) lay "
      "out worksheets and tables, and every data cell is bound to its simulation variable.",
      kProgram);
  app.set_version_flag("--version", std::string(kProgram) + " " + TELM_VERSION,
                       "Show the program's version and exit");
  app.require_subcommand(1);
  app.footer(std::string(kProgramFooter) +
             ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitCancelled, kExitNoFrontEnd,
                            kExitReports, kExitConflicts, kExitMismatch}));

  CLI::App* generate = AddGenerateOptions(app, parsed.generate);
  CLI::App* describe = AddDescribeOptions(app, parsed.describe);
  CLI::App* check = AddCheckOptions(app, parsed.check);
  CLI::App* inspect = AddInspectOptions(app, parsed.inspect);
  AddDemoOptions(app, parsed.demo);
  CLI::App* apply = AddApplyOptions(app, parsed.apply);
  CLI::App* preview = AddPreviewOptions(app, parsed.preview);
  CLI::App* watch = AddWatchOptions(app, parsed.watch);

  // Hidden: the build writes the bash completion script with it.
  app.add_flag_callback("--bash-completion",
                        [&app] {
                          // The callback runs during the parse, when all the commands are
                          // registered, so the script can cover them. Throwing Success then ends
                          // the parse and leads to the handler below.
                          WriteBashCompletion(app, std::cout);
                          throw CLI::Success();
                        })
      ->group("");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports help and version as exceptions with the success code. The completion flag's
    // Success comes this way too, and app.exit adds no text to the script already written.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return app.exit(error);  // help or version, on standard output
    }
    // The list is empty when the parse failed before it reached a command. A mistake after a
    // command, such as an unknown option of generate, keeps CLI11's own message.
    if (app.get_subcommands().empty()) {
      return UsageFailure(NoCommandProblem(argc, argv));
    }
    return UsageFailure(error.what());
  }

  if (generate->parsed()) {
    parsed.command = Command::kGenerate;
  } else if (describe->parsed()) {
    parsed.command = Command::kDescribe;
  } else if (check->parsed()) {
    parsed.command = Command::kCheck;
  } else if (inspect->parsed()) {
    parsed.command = Command::kInspect;
  } else if (preview->parsed()) {
    parsed.command = Command::kPreview;
  } else if (watch->parsed()) {
    parsed.command = Command::kWatch;
  } else if (apply->parsed()) {
    parsed.command = Command::kApply;
    // apply has no workbook request, so its options are checked here and the block below passes it
    // over.
    if (const std::string problem = ApplyOptionsProblem(parsed.apply); !problem.empty()) {
      return UsageFailure(problem);
    }
  } else {
    // One command is required, so demo is what remains here, and its pointer need not be kept
    // above.
    parsed.command = Command::kDemo;
  }
  const WorkbookRequest* request = parsed.Request(parsed.command);
  if (request != nullptr) {
    // Request gives null for inspect, demo and apply, so check is the only command left for the
    // last branch.
    CLI::App* command = parsed.command == Command::kGenerate   ? generate
                        : parsed.command == Command::kDescribe ? describe
                        : parsed.command == Command::kPreview  ? preview
                        : parsed.command == Command::kWatch    ? watch
                                                               : check;
    // `request` points at this same object inside `parsed`, so the checks that follow see the
    // objects set here; they have to come after it.
    parsed.Request(parsed.command)->objects = ObjectChoices(*command);
    if (const std::string problem = PairingProblem(*request); !problem.empty()) {
      return UsageFailure(problem);
    }
    if (const std::string problem = MissingInput(*request); !problem.empty()) {
      return UsageFailure(problem);
    }
    // A describe request with a job file gets past this test without --output.
    if (parsed.command == Command::kDescribe && parsed.describe.output.empty() &&
        request->jobPath.empty()) {
      return UsageFailure("--output is required: the description file to write");
    }
  }
  return std::nullopt;
}
