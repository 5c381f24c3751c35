/*
 * Adds the generate subcommand to the CLI11 app and ties its options to the caller's
 * GenerateOptions, which the later parse fills and RunGenerate then reads. The options object must
 * therefore outlive the parse.
 */
#include "CommandOptions.h"

#include <CLI/CLI.hpp>

#include "ExitCodesHelp.h"
#include "WorkbookInputOptions.h"

CLI::App* AddGenerateOptions(CLI::App& app, GenerateOptions& options) {
  CLI::App* command = app.add_subcommand(
      "generate", "Generate an Excel workbook from templates for objects of a case");
  AddWorkbookInputs(*command, options.request);
  // Left empty, it makes RunGenerate take the name from the loaded case.
  command
      ->add_option("--case-name", options.caseName,
                   "The case name the workbook shows: on its front page, and as its title and "
                   "\"Case name\" in its document properties (default: the case's own name; "
                   "the bindings keep the case's own name, which apply checks)")
      ->type_name("NAME");
  // Left empty, no answer is set up for the front end's file name prompt, and the output checks in
  // WorkbookOutput are skipped.
  command
      ->add_option("--output", options.output,
                   "The workbook file to write; without it you are asked at the terminal")
      ->type_name("FILE");
  command->add_flag("-q,--quiet", options.quiet,
                    "Do not show the progress; warnings and errors still show");
  // The flag is stored in the negative: RunGenerate passes its inverse to TellFrontEnd, so the
  // front page is wanted unless the flag is given.
  command->add_flag("--no-front-page", options.noFrontPage,
                    "Leave out the front page, the first sheet (\"About this workbook\"): the "
                    "case, case file, unit set, time and program version, what the cell colours "
                    "mean, and each sheet linked, with its object and counts of cells and inputs");
  // Without this flag the same reports do not stop the run: RunGenerate shows them as warnings
  // after the plug-in has finished.
  command->add_flag("--strict", options.strict,
                    "Check the templates first and stop, writing nothing, when they give any "
                    "report (exit status 5)");
  // Keep the codes in step with what RunGenerate returns; status 5 belongs here because of
  // --strict alone.
  command->footer(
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
  return command;
}
