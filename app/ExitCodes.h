#pragma once

// What the program's exit status tells a script that runs it.
enum ExitCode : int {
  kExitDone = 0,
  kExitError = 1,       // an error was shown, or an output could not be written
  kExitUsage = 2,       // the command line is wrong
  kExitCancelled = 3,   // no file name was given for the workbook
  kExitNoFrontEnd = 4,  // the Excel front end is not installed: no workbook written
  kExitReports = 5,     // the templates gave reports (check, or --strict): nothing written
  kExitConflicts = 6,   // apply: the case changed since the workbook was made: nothing written
  kExitMismatch = 7,    // apply: the workbook does not match the case: nothing written
};
