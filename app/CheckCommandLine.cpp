/*
 * Declares the check command and binds its options to the fields of `options`. CLI11 writes into
 * them only when the line is parsed later, so `options` must live until then.
 */
#include "CommandOptions.h"

#include <CLI/CLI.hpp>

#include "ExitCodesHelp.h"
#include "WorkbookInputOptions.h"

CLI::App* AddCheckOptions(CLI::App& app, CheckOptions& options) {
  CLI::App* command =
      app.add_subcommand("check",
                         "Read templates for objects of a case and report every name, element and "
                         "attribute the plug-in could not use; write nothing");
  AddWorkbookInputs(*command, options.request);
  // IsMember turns any other word into a parse error, and upper case counts as another word:
  // "JSON" is refused. Without the option the field keeps the "text" that CheckOptions starts
  // with.
  command
      ->add_option("--format", options.format,
                   "text (one report a line, the default) or json (for tools)")
      ->check(CLI::IsMember({"text", "json"}))
      ->type_name("FORMAT");
  command->add_flag("-q,--quiet", options.quiet, "Do not show the progress");
  command->footer(
      "\nExample:\n"
      "  telm-workbook check --case plant.case.json --template heater.xml --object E-100\n\n"
      "The templates are forgiving: a name that names no variable, an element or attribute\n"
      "the reader does not know, are passed over and the rest is used. check says where each\n"
      "one is (file and line), what was made of it and, for a misspelt name, the nearest\n"
      "names there are.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitReports}));
  return command;
}
