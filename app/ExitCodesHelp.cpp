/*
 * Builds the exit status list that closes a command's help, from one table shared by the commands.
 * The caller's codes only select entries; the table decides their order and wording, except that
 * the caller may replace the text for status 1.
 */
#include "ExitCodesHelp.h"

#include <algorithm>

namespace {

// What each exit status means, for the help of the commands that can end with it.
struct ExitCodeHelp {
  ExitCode code;
  const char* meaning;
};
// Table order is print order: a command that passes 4 before 5 still shows 5 first. Continuation
// lines start with five spaces to line up with the text after two spaces, a one-digit code and two
// more spaces.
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
     "     replace a value the workbook did not show, or write a variable that\n"
     "     is no input now or through a path that leads elsewhere; or the case\n"
     "     file changed while apply ran; nothing written (--force, --partial)"},
    {kExitMismatch,
     "the workbook does not match the case (another case, unit set, unit,\n"
     "     object or variable), or cells of a sheet moved; nothing written\n"
     "     (--other-case, --partial)"},
};

}  // namespace

std::string ExitCodesHelp(std::initializer_list<ExitCode> codes, const char* errorMeaning) {
  std::string help = "Exit status:";
  for (const ExitCodeHelp& entry : kExitCodeMeanings) {
    // A code with no entry in the table is left out of the help without an error, so a new
    // ExitCode needs an entry here too.
    if (std::find(codes.begin(), codes.end(), entry.code) != codes.end()) {
      const char* meaning =
          entry.code == kExitError && errorMeaning != nullptr ? errorMeaning : entry.meaning;
      // For kExitUsage this adds a line reading "  2  the command line is wrong". The break comes
      // first, so the list ends without one.
      help += "\n  " + std::to_string(entry.code) + "  " + meaning;
    }
  }
  return help;
}
