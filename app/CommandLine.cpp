#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <initializer_list>
#include <iostream>
#include <map>

#include "BashCompletion.h"
#include "ExitCodes.h"

namespace {

constexpr const char* kProgram = "telm-workbook";

// What each exit status means, for the help of the commands that can end with it.
struct ExitCodeHelp {
  ExitCode code;
  const char* meaning;
};
constexpr ExitCodeHelp kExitCodeMeanings[] = {
    {kExitDone, "done"},
    {kExitError,
     "an error was reported: a case or template file that is missing or wrong,\n"
     "     an object the case does not have, an output that cannot be written, or\n"
     "     an error of the plug-in or the Excel front end"},
    {kExitUsage, "the command line is wrong"},
    {kExitCancelled,
     "cancelled: no file name was given for the workbook (no --output, and\n"
     "     no terminal to ask at)"},
    {kExitReports,
     "the templates gave reports (check, or --strict): a name, element or\n"
     "     attribute the plug-in could not use; with --strict nothing was written"},
    {kExitNoFrontEnd,
     "no workbook written: the Excel front end (libTelmInterfaceWrapper.so) is\n"
     "     not installed beside the plug-in"},
    {kExitConflicts,
     "the case changed since the workbook was made: an edited cell would\n"
     "     replace a value the workbook did not show; nothing written (--force)"},
    {kExitMismatch,
     "the workbook does not match the case (another case, unit set, unit,\n"
     "     object or variable); nothing written (--other-case, --partial)"},
};

// What status 1 means for apply, whose errors are of its own files.
constexpr const char* kApplyErrorMeaning =
    "an error was reported: a case file or workbook that is missing or cannot\n"
    "     be read, a cell that cannot be applied, or an output that cannot be\n"
    "     written; nothing was written";

// The help's list of exit statuses, for a command that can end with `codes`;
// `errorMeaning` says what status 1 means where the common words do not fit.
std::string ExitCodesHelp(std::initializer_list<ExitCode> codes,
                          const char* errorMeaning = nullptr) {
  std::string help = "Exit status:";
  for (const ExitCodeHelp& entry : kExitCodeMeanings) {
    if (std::find(codes.begin(), codes.end(), entry.code) != codes.end()) {
      const char* meaning =
          entry.code == kExitError && errorMeaning != nullptr ? errorMeaning : entry.meaning;
      help += "\n  " + std::to_string(entry.code) + "  " + meaning;
    }
  }
  return help;
}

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

// The options that choose a template's objects, in the order they were given.
constexpr const char* kObjectOption = "--object";
constexpr const char* kTypeOption = "--type";
constexpr const char* kMatchOption = "--match";

void AddObjectChoice(CLI::App& command, const char* name, const char* help, const char* value) {
  command.add_option(name)
      ->description(help)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name(value);
}

void AddWorkbookInputs(CLI::App& command, WorkbookRequest& request) {
  command
      .add_option("--job", request.jobPath,
                  "A job file (JSON) naming the case, the output and the sheets: each template "
                  "with its objects, type or pattern (docs/templates.md, \"Job files\")")
      ->type_name("FILE");
  command.add_option("--case", request.casePath, "The case file (JSON) with the objects")
      ->type_name("FILE");
  command
      .add_option("--template", request.templates,
                  "A workbook template (XML); give one --object, --type or --match for each, in "
                  "the same order")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("FILE");
  AddObjectChoice(command, kObjectOption,
                  "The object the template before it is for: its name in the case (E-100), "
                  "or a path of attachments from it (E-100/Feed)",
                  "OBJECT");
  AddObjectChoice(command, kTypeOption,
                  "Lay the template before it out for every object of this type, or of a kind "
                  "of it, in case order (Stream)",
                  "TYPE");
  AddObjectChoice(command, kMatchOption,
                  "Lay the template before it out for every object whose name matches this "
                  "shell-style pattern, in case order ('S-1*', 'E-10?')",
                  "GLOB");
  command
      .add_option("--unit-set", request.unitSet,
                  "The case's unit set to show values and units in (default: the case's own "
                  "default unit set)")
      ->type_name("NAME");
  command
      .add_option("--max-template-size", request.maxTemplateBytes,
                  "Refuse a template larger than this before reading it (default 64MB; "
                  "suffixes KB, MB, GB)")
      ->transform(CLI::AsSizeValue(false))
      ->type_name("SIZE");
  command
      .add_option("--max-cells", request.maxCells,
                  "Stop with an error when the description would hold more cells than this "
                  "(default 10000000)")
      ->check(CLI::PositiveNumber)
      ->type_name("N");
}

// The object choices of `command` in the order they were given, each as the option says.
std::vector<ObjectChoice> ObjectChoices(const CLI::App& command) {
  std::vector<ObjectChoice> choices;
  std::map<const CLI::Option*, std::size_t> used;
  for (const CLI::Option* option : command.parse_order()) {
    const std::string name = option->get_name();
    ObjectChoice::By by = ObjectChoice::By::kObject;
    if (name == kTypeOption) {
      by = ObjectChoice::By::kType;
    } else if (name == kMatchOption) {
      by = ObjectChoice::By::kMatch;
    } else if (name != kObjectOption) {
      continue;
    }
    const std::size_t index = used[option]++;
    if (index < option->results().size()) {
      choices.push_back({by, option->results()[index]});
    }
  }
  return choices;
}

constexpr const char* kPreviewFooter =
    "\nExample:\n"
    "  telm-workbook preview --case plant.case.json --template heater.xml --object E-100 \\\n"
    "      --output heater.html\n\n"
    "Writes one HTML page that shows every worksheet of the workbook the same run would\n"
    "write: each cell where the workbook puts it, in the workbook's colours, with its value\n"
    "and unit; hover a bound cell for its moniker, modify state, kind and entries. The\n"
    "templates' reports are listed at the top with their file and line, and marked on the\n"
    "sheets where they name a cell or a table title. The page needs nothing else: open it\n"
    "in any web browser. With --workbook the same run writes the workbook too (a job\n"
    "file's output is not used: give --workbook). Without the Excel front end nothing is\n"
    "written and the exit status is 4.\n\n";

constexpr const char* kWatchFooter =
    "\nExample:\n"
    "  telm-workbook watch --job plant.job.json --output plant.html\n\n"
    "Writes the page as 'telm-workbook preview' does, then again each time the case file, a\n"
    "template or the job file changes, 200 ms after the last change (editors that save by\n"
    "renaming are seen too). Each run shows the templates' reports and \"updated PAGE\"; a\n"
    "run that fails (a template that is not well-formed XML, say) shows the error and leaves\n"
    "the last good page as it was. A page open in a browser reloads itself once it is\n"
    "updated, keeping its sheet and place: it looks for PAGE.stamp-KEY.js, which watch\n"
    "writes beside it (KEY new for each watch; the file is removed when watch ends). Ctrl-C\n"
    "ends watch, with exit status 0.\n\n";

// preview and watch: the inputs of generate, the page, and the workbook if asked for.
CLI::App* AddPreviewCommand(CLI::App& app, const char* name, const char* description,
                            const char* footer, PreviewOptions& options) {
  CLI::App* command = app.add_subcommand(name, description);
  const bool watching = std::string(name) == "watch";
  AddWorkbookInputs(*command, options.request);
  command
      ->add_option("--case-name", options.caseName,
                   "The case name the page shows as its title, and the workbook as generate "
                   "writes it (default: the case's own name)")
      ->type_name("NAME");
  command
      ->add_option("--output", options.output,
                   "The page to write (HTML; .html is added to a name that does not end in "
                   ".html or .htm)")
      ->required()
      ->type_name("FILE");
  command
      ->add_option("--workbook", options.workbook,
                   "Write the workbook too, from the same run, to this file")
      ->type_name("FILE");
  command->add_flag("-q,--quiet", options.quiet,
                    "Do not show the progress; warnings and errors still show");
  command->add_flag("--no-front-page", options.noFrontPage,
                    "Leave the front page out of the workbook that --workbook writes (the page "
                    "shows the template's sheets; its own top tells what the front page does)");
  command->add_flag("--strict", options.strict,
                    watching ? "Check the templates first and leave the page as it was when they "
                               "give any report"
                             : "Check the templates first and write nothing when they give any "
                               "report (exit status 5)");
  command->footer(std::string(footer) +
                  (watching ? ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitNoFrontEnd})
                            : ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitNoFrontEnd,
                                             kExitReports})));
  return command;
}

// Template i goes with the objects of choice i: the counts must agree.
std::string PairingProblem(const WorkbookRequest& request) {
  const std::size_t templates = request.templates.size();
  const std::size_t objects = request.objects.size();
  if (templates > objects) {
    return "the template " + request.templates[objects] +
           " has no --object, --type or --match: give each --template the objects it is for";
  }
  if (objects > templates) {
    const ObjectChoice& spare = request.objects[templates];
    const char* option = spare.by == ObjectChoice::By::kType    ? kTypeOption
                         : spare.by == ObjectChoice::By::kMatch ? kMatchOption
                                                                : kObjectOption;
    return std::string(option) + " " + spare.text +
           " has no --template: give each --object, --type or --match the --template to lay "
           "it out with";
  }
  return std::string();
}

// What a run without a job file lacks: a case, a template.
std::string MissingInput(const WorkbookRequest& request) {
  if (!request.jobPath.empty()) {
    return std::string();  // the job file may give them; checked once it is read
  }
  if (request.casePath.empty()) {
    return "--case is required (or a job file, --job, that names the case)";
  }
  if (request.templates.empty()) {
    return "--template is required (or a job file, --job, with sheets)";
  }
  return std::string();
}

// Without a command CLI11 only says one is required; say which there are.
std::string NoCommandProblem(int argc, char** argv) {
  const std::string commands =
      "the commands are generate, describe, check, inspect, demo, apply, preview and watch";
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("-")) {
      return "there is no option " + argument + " before the command; " + commands;
    }
    return "there is no command \"" + argument + "\"; " + commands;
  }
  return "a command is needed: " + commands;
}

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

  CLI::App* generate = app.add_subcommand(
      "generate", "Generate an Excel workbook from templates for objects of a case");
  AddWorkbookInputs(*generate, parsed.generate.request);
  generate
      ->add_option("--case-name", parsed.generate.caseName,
                   "The case name the workbook shows: on its front page, and as its title and "
                   "\"Case name\" in its document properties (default: the case's own name; "
                   "the bindings keep the case's own name, which apply checks)")
      ->type_name("NAME");
  generate
      ->add_option("--output", parsed.generate.output,
                   "The workbook file to write; without it you are asked at the terminal")
      ->type_name("FILE");
  generate->add_flag("-q,--quiet", parsed.generate.quiet,
                     "Do not show the progress; warnings and errors still show");
  generate->add_flag("--no-front-page", parsed.generate.noFrontPage,
                     "Leave out the front page, the first sheet (\"About this workbook\"): the "
                     "case, case file, unit set, time and program version, what the cell colours "
                     "mean, and each sheet linked, with its object and counts of cells and inputs");
  generate->add_flag("--strict", parsed.generate.strict,
                     "Check the templates first and stop, writing nothing, when they give any "
                     "report (exit status 5)");
  generate->footer(
      "\nExample:\n"
      "  telm-workbook generate --case plant.case.json \\\n"
      "      --template heater.xml --object E-100 \\\n"
      "      --template column.xml --object T-100 --output plant.xlsx\n\n"
      "The Excel front end (libTelmInterfaceWrapper.so, installed beside the plug-in) writes\n"
      "the workbook. Each phase of the work shows its progress: on a terminal on one line\n"
      "redrawn in place, otherwise a line when it starts and one when it ends. What was\n"
      "adjusted, skipped or dropped is shown as a warning and summed up at the end. Without\n"
      "the front end no workbook is written and the exit status is 4; 'telm-workbook\n"
      "describe' writes the workbook description instead.\n\n" +
      ExitCodesHelp(
          {kExitDone, kExitError, kExitUsage, kExitCancelled, kExitNoFrontEnd, kExitReports}));

  CLI::App* describe = app.add_subcommand(
      "describe", "Write the workbook description (XML) for templates and objects to a file");
  AddWorkbookInputs(*describe, parsed.describe.request);
  describe->add_option("--output", parsed.describe.output, "The description file to write")
      ->type_name("FILE");
  describe->add_flag("--indent", parsed.describe.indent,
                     "Write one element to a line, indented by its depth (white space between "
                     "elements only, never inside a text)");
  describe->add_flag("-q,--quiet", parsed.describe.quiet,
                     "Do not show the progress; warnings and errors still show");
  describe->add_flag("--strict", parsed.describe.strict,
                     "Stop, writing nothing, when the templates give any report (exit status 5)");
  describe->footer(
      "\nExample:\n"
      "  telm-workbook describe --case plant.case.json --template heater.xml --object E-100 \\\n"
      "      --output heater-description.xml\n\n"
      "The description lists the worksheets, their messages and tables, and the moniker of\n"
      "the variable behind every cell: what the Excel front end turns into a workbook. It\n"
      "is written on one line; --indent makes it readable in a text editor. An existing\n"
      "file is replaced only once the new one is complete.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitReports}));

  CLI::App* check =
      app.add_subcommand("check",
                         "Read templates for objects of a case and report every name, element and "
                         "attribute the plug-in could not use; write nothing");
  AddWorkbookInputs(*check, parsed.check.request);
  check
      ->add_option("--format", parsed.check.format,
                   "text (one report a line, the default) or json (for tools)")
      ->check(CLI::IsMember({"text", "json"}))
      ->type_name("FORMAT");
  check->add_flag("-q,--quiet", parsed.check.quiet, "Do not show the progress");
  check->footer(
      "\nExample:\n"
      "  telm-workbook check --case plant.case.json --template heater.xml --object E-100\n\n"
      "The templates are forgiving: a name that names no variable, an element or attribute\n"
      "the reader does not know, are passed over and the rest is used. check says where each\n"
      "one is (file and line), what was made of it and, for a misspelt name, the nearest\n"
      "names there are.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitReports}));

  CLI::App* inspect = app.add_subcommand(
      "inspect", "List the objects of a case, or show the variables of one object");
  inspect->add_option("--case", parsed.inspect.casePath, "The case file (JSON)")
      ->required()
      ->type_name("FILE");
  inspect
      ->add_option("--format", parsed.inspect.format,
                   "text (a readable table, the default) or json (for tools: every field of the "
                   "table, named)")
      ->check(CLI::IsMember({"text", "json"}))
      ->type_name("FORMAT");
  inspect
      ->add_option("object", parsed.inspect.object,
                   "The object to show: its name (T-100) or a path of attachments (T-100/Feed)")
      ->type_name("OBJECT");
  inspect->footer(
      "\nExamples:\n"
      "  telm-workbook inspect --case plant.case.json\n"
      "  telm-workbook inspect --case plant.case.json T-100\n\n"
      "For one object: every variable of its type with the text a template's DATA element\n"
      "names it by, its kind, its flexible dimensions and their indexes on this object, its\n"
      "unit in the case's default unit set, who sets it (specified, calculated ...), the\n"
      "entries of an enumeration, the object an attachment leads to, its label variables and\n"
      "the moniker a workbook cell binds; then the object's tags.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage}));

  CLI::App* demo = app.add_subcommand(
      "demo", "Run the bundled gas-plant example: write its description and its workbook");
  demo->add_option("folder", parsed.demo.folder, "Where to write the files (default: telm-demo)")
      ->type_name("DIR");
  demo->add_flag("-q,--quiet", parsed.demo.quiet,
                 "Do not show the progress; warnings and errors still show");
  demo->footer(
      "\nExample:\n"
      "  telm-workbook demo /tmp/telm-demo\n\n"
      "Writes DIR/gas-plant-description.xml (indented) and, when the Excel front end is\n"
      "installed, the workbook DIR/gas-plant.xlsx. Without the front end only the\n"
      "description is written, and the exit status is still 0.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage}));

  CLI::App* apply = app.add_subcommand(
      "apply", "Write the inputs edited in a workbook back into the case file it was made from");
  apply
      ->add_option("--case", parsed.apply.casePath,
                   "The case file (JSON) the workbook was made from")
      ->required()
      ->type_name("FILE");
  apply
      ->add_option("--workbook", parsed.apply.workbookPath,
                   "The edited workbook (.xlsx or .xlsm) made by 'telm-workbook generate'")
      ->required()
      ->type_name("FILE");
  CLI::Option* applyOutput =
      apply
          ->add_option("--output", parsed.apply.output,
                       "Write the changed case to this new file; the case file stays as it is")
          ->type_name("FILE");
  CLI::Option* inPlace = apply->add_flag(
      "--in-place", parsed.apply.inPlace,
      "Change the case file itself, keeping the original as CASE.bak (an earlier .bak is "
      "replaced)");
  applyOutput->excludes(inPlace);
  apply->add_flag("--dry-run", parsed.apply.dryRun, "Show what would change, and write nothing");
  apply->add_flag("--force", parsed.apply.force,
                  "Write edited values over values the case changed since the workbook was made "
                  "(never over a value that is no input now, nor through a path that leads to "
                  "another object)");
  apply->add_flag("--partial", parsed.apply.partial,
                  "Apply the edits that match the case and skip, listed, those that do not (an "
                  "object or variable the case lacks, another unit ...)");
  apply->add_flag("--other-case", parsed.apply.otherCase,
                  "Apply a workbook made from another case: its cells are matched by moniker");
  apply->add_flag("-q,--quiet", parsed.apply.quiet,
                  "Do not show the progress; warnings and errors still show");
  apply->footer(
      "\nExamples:\n"
      "  telm-workbook apply --case plant.case.json --workbook plant.xlsx --dry-run --in-place\n"
      "  telm-workbook apply --case plant.case.json --workbook plant.xlsx --output new.case.json\n"
      "  telm-workbook apply --case plant.case.json --workbook plant.xlsx --in-place\n\n"
      "Every input cell (specified or adjustable) whose content differs from what the\n"
      "workbook was made with is an edit. Numbers are converted from the unit the workbook\n"
      "shows them in to the case's own; an emptied cell means no value. A formula gives\n"
      "the value it was last calculated to; one saved without it is an error: open and save\n"
      "the workbook in a spreadsheet program first. An entry must be\n"
      "one of its list, an attachment an object the case offers there. Edits of calculated\n"
      "cells are listed and not applied. Any cell that cannot be applied is listed with its\n"
      "sheet, cell and moniker, and nothing is written. A workbook made from another case\n"
      "is refused unless --other-case. The case file is written with only the edited\n"
      "values changed: its order, spelling and layout stay as they are.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitConflicts, kExitMismatch},
                    kApplyErrorMeaning));

  CLI::App* preview = AddPreviewCommand(
      app, "preview",
      "Write one HTML page that shows every worksheet the workbook would have, cell by cell",
      kPreviewFooter, parsed.preview);
  CLI::App* watch = AddPreviewCommand(
      app, "watch",
      "Write the preview page, and again each time the case, a template or the job file changes",
      kWatchFooter, parsed.watch);

  // Hidden: the build writes the bash completion script with it.
  app.add_flag_callback("--bash-completion",
                        [&app] {
                          WriteBashCompletion(app, std::cout);
                          throw CLI::Success();
                        })
      ->group("");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return app.exit(error);  // help or version, on standard output
    }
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
    if (parsed.apply.output.empty() && !parsed.apply.inPlace) {
      return UsageFailure(
          "--output FILE or --in-place is required: where the changed case goes (with "
          "--dry-run too, to check what that run would do)");
    }
  } else {
    parsed.command = Command::kDemo;
  }
  const WorkbookRequest* request = parsed.Request(parsed.command);
  if (request != nullptr) {
    CLI::App* command = parsed.command == Command::kGenerate   ? generate
                        : parsed.command == Command::kDescribe ? describe
                        : parsed.command == Command::kPreview  ? preview
                        : parsed.command == Command::kWatch    ? watch
                                                               : check;
    parsed.Request(parsed.command)->objects = ObjectChoices(*command);
    if (const std::string problem = PairingProblem(*request); !problem.empty()) {
      return UsageFailure(problem);
    }
    if (const std::string problem = MissingInput(*request); !problem.empty()) {
      return UsageFailure(problem);
    }
    if (parsed.command == Command::kDescribe && parsed.describe.output.empty() &&
        request->jobPath.empty()) {
      return UsageFailure("--output is required: the description file to write");
    }
  }
  return std::nullopt;
}
