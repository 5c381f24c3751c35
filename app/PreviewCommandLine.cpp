/*
 * Defines the command lines of preview and watch, which share one set of options and differ in
 * name, help text and listed exit codes. AddPreviewOptions and AddWatchOptions both go through
 * AddPreviewCommand, which ties each option to a field of the caller's PreviewOptions. Nothing is
 * checked or run here: the fields are filled when the CLI::App parses, and other code acts on
 * them.
 */
#include "CommandOptions.h"

#include <CLI/CLI.hpp>

#include "ExitCodesHelp.h"
#include "WorkbookInputOptions.h"

namespace {

// Ends with a blank line because the list of exit codes is appended straight after it; the status
// 4 in the text has to agree with that list.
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

// The delay, the stamp file's name and the exit status given here describe behaviour coded
// elsewhere, so a change there needs one here.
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
  // CLI11 keeps references to the fields bound below, so `options` must outlive the parsing. The
  // command belongs to `app`, and the returned pointer must not be deleted.
  CLI::App* command = app.add_subcommand(name, description);
  // Compared as a std::string, since == on two char pointers would compare addresses. Renaming the
  // watch command means changing this line too, or it would get preview's help.
  const bool watching = std::string(name) == "watch";
  AddWorkbookInputs(*command, options.request);
  command
      ->add_option("--case-name", options.caseName,
                   "The case name the page shows as its title, and the workbook as generate "
                   "writes it (default: the case's own name)")
      ->type_name("NAME");
  // Parsing fails without this option. The name is stored as typed; PageFileFor adds the ending
  // later.
  command
      ->add_option("--output", options.output,
                   "The page to write (HTML; .html is added to a name that does not end in "
                   ".html or .htm)")
      ->required()
      ->type_name("FILE");
  // Left empty when not given, which PreviewTargetsFor takes to mean the page alone.
  command
      ->add_option("--workbook", options.workbook,
                   "Write the workbook too, from the same run, to this file")
      ->type_name("FILE");
  command->add_flag("-q,--quiet", options.quiet,
                    "Do not show the progress; warnings and errors still show");
  command->add_flag("--no-front-page", options.noFrontPage,
                    "Leave the front page out of the workbook that --workbook writes (the page "
                    "shows the template's sheets; its own top tells what the front page does)");
  // One flag and one field for both commands; only the help differs, because watch goes on after a
  // run that gives reports while preview ends with status 5.
  command->add_flag("--strict", options.strict,
                    watching ? "Check the templates first and leave the page as it was when they "
                               "give any report"
                             : "Check the templates first and write nothing when they give any "
                               "report (exit status 5)");
  // kExitReports is listed for preview alone, in step with the help of --strict above.
  command->footer(std::string(footer) +
                  (watching ? ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitNoFrontEnd})
                            : ExitCodesHelp({kExitDone, kExitError, kExitUsage, kExitNoFrontEnd,
                                             kExitReports})));
  return command;
}

}  // namespace

CLI::App* AddPreviewOptions(CLI::App& app, PreviewOptions& options) {
  return AddPreviewCommand(
      app, "preview",
      "Write one HTML page that shows every worksheet the workbook would have, cell by cell",
      kPreviewFooter, options);
}

// Takes the same PreviewOptions type as preview, so an option added to the shared function appears
// in both commands.
CLI::App* AddWatchOptions(CLI::App& app, PreviewOptions& options) {
  return AddPreviewCommand(
      app, "watch",
      "Write the preview page, and again each time the case, a template or the job file changes",
      kWatchFooter, options);
}
