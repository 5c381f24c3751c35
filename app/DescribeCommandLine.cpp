/*
 * Adds the describe subcommand to the CLI11 app and ties each option to a field of the caller's
 * DescribeOptions. Nothing is read here: the later parse writes through these references, so the
 * options object must outlive it. The app owns the returned subcommand.
 */
#include "CommandOptions.h"

#include <CLI/CLI.hpp>

#include "ExitCodesHelp.h"
#include "WorkbookInputOptions.h"

CLI::App* AddDescribeOptions(CLI::App& app, DescribeOptions& options) {
  CLI::App* command = app.add_subcommand(
      "describe", "Write the workbook description (XML) for templates and objects to a file");
  AddWorkbookInputs(*command, options.request);
  // Not marked as required, so a parse without it leaves options.output at its initial value.
  command->add_option("--output", options.output, "The description file to write")
      ->type_name("FILE");
  command->add_flag("--indent", options.indent,
                    "Write one element to a line, indented by its depth (white space between "
                    "elements only, never inside a text)");
  command->add_flag("-q,--quiet", options.quiet,
                    "Do not show the progress; warnings and errors still show");
  command->add_flag("--strict", options.strict,
                    "Stop, writing nothing, when the templates give any report (exit status 5)");
  // The adjacent literals join at compile time into one; the + then appends the std::string from
  // ExitCodesHelp, so the footer is built once, here.
  command->footer(
      "\nExample:\n"
      "  telm-workbook describe --case plant.case.json --template heater.xml --object E-100 \\\n"
      "      --output heater-description.xml\n\n"
      "The description lists the worksheets, their messages and tables, and the moniker of\n"
      "the variable behind every cell: what the Excel front end turns into a workbook. It\n"
      "is written on one line; --indent makes it readable in a text editor. An existing\n"
      "file is replaced only once the new one is complete.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitReports}));
  return command;
}
