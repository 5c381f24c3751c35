/*
 * Adds the inspect subcommand to the CLI11 app and ties its options to the caller's
 * InspectOptions, which must outlive the later parse that fills it.
 */
#include "CommandOptions.h"

#include <CLI/CLI.hpp>

#include "ExitCodesHelp.h"

CLI::App* AddInspectOptions(CLI::App& app, InspectOptions& options) {
  CLI::App* command = app.add_subcommand(
      "inspect", "List the objects of a case, or show the variables of one object");
  command->add_option("--case", options.casePath, "The case file (JSON)")
      ->required()
      ->type_name("FILE");
  // IsMember compares case-sensitively, so "JSON" is refused during the parse. This matters
  // because RunInspect tests for the exact text "json".
  command
      ->add_option("--format", options.format,
                   "text (a readable table, the default) or json (for tools: every field of the "
                   "table, named)")
      ->check(CLI::IsMember({"text", "json"}))
      ->type_name("FORMAT");
  // Without leading dashes the name makes this a positional argument. It is optional: left empty,
  // RunInspect lists all objects instead of showing one.
  command
      ->add_option("object", options.object,
                   "The object to show: its name (T-100) or a path of attachments (T-100/Feed)")
      ->type_name("OBJECT");
  command->footer(
      "\nExamples:\n"
      "  telm-workbook inspect --case plant.case.json\n"
      "  telm-workbook inspect --case plant.case.json T-100\n\n"
      "For one object: every variable of its type with the text a template's DATA element\n"
      "names it by, its kind, its flexible dimensions and their indexes on this object, its\n"
      "unit in the case's default unit set, who sets it (specified, calculated ...), the\n"
      "entries of an enumeration, the object an attachment leads to, its label variables and\n"
      "the moniker a workbook cell binds; then the object's tags.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage}));
  return command;
}
