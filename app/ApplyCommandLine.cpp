/*
 * Declares the apply subcommand with CLI11 and ties its options to the fields of one ApplyOptions,
 * which the parser fills in when it runs. The parser itself refuses missing required files and the
 * pair --output with --in-place. That one of these two must be given is checked separately by
 * ApplyOptionsProblem, which is meant to be asked after parsing and answers with a text, empty
 * when nothing is wrong. The help's footer ends with the exit codes, where status 1 gets a meaning
 * of apply's own.
 */
#include "CommandOptions.h"

#include <CLI/CLI.hpp>

#include "ExitCodesHelp.h"

namespace {

// What status 1 means for apply, whose errors are of its own files.
constexpr const char* kApplyErrorMeaning =
    "an error was reported: a case file or workbook that is missing or cannot\n"
    "     be read, a cell that cannot be applied, or an output that cannot be\n"
    "     written; nothing was written";

}  // namespace

// CLI11 keeps references to the fields of `options` and writes them during the parse, so the
// struct must outlive it. The returned subcommand belongs to `app` and must not be deleted by the
// caller.
CLI::App* AddApplyOptions(CLI::App& app, ApplyOptions& options) {
  CLI::App* command = app.add_subcommand(
      "apply", "Write the inputs edited in a workbook back into the case file it was made from");
  command->add_option("--case", options.casePath, "The case file (JSON) the workbook was made from")
      ->required()
      ->type_name("FILE");
  command
      ->add_option("--workbook", options.workbookPath,
                   "The edited workbook (.xlsx or .xlsm) made by 'telm-workbook generate'")
      ->required()
      ->type_name("FILE");
  CLI::Option* applyOutput =
      command
          ->add_option("--output", options.output,
                       "Write the changed case to this new file; the case file stays as it is")
          ->type_name("FILE");
  CLI::Option* inPlace = command->add_flag(
      "--in-place", options.inPlace,
      "Change the case file itself, keeping the original as CASE.bak (an earlier .bak is "
      "replaced)");
  // CLI11 makes the exclusion mutual, so one call covers both orders on the command line.
  applyOutput->excludes(inPlace);
  command->add_flag("--dry-run", options.dryRun, "Show what would change, and write nothing");
  // Lifts the plan's conflicts and nothing else: DecideApply tests the unforceable edits before it
  // looks at this choice.
  command->add_flag("--force", options.force,
                    "Write edited values over values the case changed since the workbook was made "
                    "(never over a value that is no input now, nor through a path that leads to "
                    "another object)");
  // Lifts mismatches and unforceable edits, but neither errors nor conflicts, and a workbook of
  // another case still needs --other-case.
  command->add_flag("--partial", options.partial,
                    "Apply the edits that match the case and skip, listed, those that do not (an "
                    "object or variable the case lacks, another unit ...)");
  command->add_flag("--other-case", options.otherCase,
                    "Apply a workbook made from another case: its cells are matched by moniker");
  command->add_flag("-q,--quiet", options.quiet,
                    "Do not show the progress; warnings and errors still show");
  // The codes passed at the end are the ones apply can end with; a new one returned by RunApply
  // has to be added there to show in the help.
  command->footer(
      "\nExamples:\n"
      "  telm-workbook apply --case plant.case.json --workbook plant.xlsx --dry-run --in-place\n"
      "  telm-workbook apply --case plant.case.json --workbook plant.xlsx --output new.case.json\n"
      "  telm-workbook apply --case plant.case.json --workbook plant.xlsx --in-place\n\n"
      "Every cell of a variable the case holds as an input (specified or adjustable)\n"
      "whose content differs from what the workbook was made with is an edit: the case,\n"
      "not the workbook, decides what is an input. Numbers are converted from the unit\n"
      "the workbook shows them in to the case's own; an emptied cell means no value. A\n"
      "formula gives the value it was last calculated to; one saved without it is an\n"
      "error: open and save the workbook in a spreadsheet program first. An entry must\n"
      "be one of its list, an attachment an object the case offers there. Edits of\n"
      "calculated cells are listed and not applied. Any cell that cannot be applied is\n"
      "listed with its sheet, cell and moniker, and nothing is written. A sheet whose\n"
      "labels and titles moved (rows or columns inserted, deleted or sorted, cells cut\n"
      "and pasted) is refused, and a workbook made from another case unless\n"
      "--other-case. The case file is written with only the edited values changed: its\n"
      "order, spelling and layout stay as they are.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitConflicts, kExitMismatch},
                    kApplyErrorMeaning));
  return command;
}

// Covers what the option declarations leave open, that neither target was given. It tests the text
// of the output and not whether the option was present, so an empty path counts as missing.
std::string ApplyOptionsProblem(const ApplyOptions& options) {
  if (options.output.empty() && !options.inPlace) {
    return "--output FILE or --in-place is required: where the changed case goes (with "
           "--dry-run too, to check what that run would do)";
  }
  return std::string();
}
