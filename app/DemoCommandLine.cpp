/*
 * Declares the demo command with its folder and quiet flag, bound to `options`, which must live
 * until the line is parsed.
 */
#include "CommandOptions.h"

#include <CLI/CLI.hpp>

#include "ExitCodesHelp.h"

CLI::App* AddDemoOptions(CLI::App& app, DemoOptions& options) {
  CLI::App* command = app.add_subcommand(
      "demo", "Run the bundled gas-plant example: write its description and its workbook");
  // Without dashes the name is a positional argument, so "demo /tmp/x" sets the folder and plain
  // "demo" keeps the one DemoOptions starts with. The help text repeats that default by hand, so
  // the two must change together.
  command->add_option("folder", options.folder, "Where to write the files (default: telm-demo)")
      ->type_name("DIR");
  command->add_flag("-q,--quiet", options.quiet,
                    "Do not show the progress; warnings and errors still show");
  command->footer(
      "\nExample:\n"
      "  telm-workbook demo /tmp/telm-demo\n\n"
      "Writes DIR/gas-plant-description.xml (indented) and, when the Excel front end is\n"
      "installed, the workbook DIR/gas-plant.xlsx. Without the front end only the\n"
      "description is written, and the exit status is still 0.\n\n" +
      ExitCodesHelp({kExitDone, kExitError, kExitUsage}));
  return command;
}
