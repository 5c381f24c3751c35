#pragma once

#include <string>

#include "CommandLine.h"
#include "ExitCodes.h"
#include "ProgressDisplay.h"
#include "WorkbookInputs.h"

// One run of preview (and of each change watch sees): the front end writes
// the page, and the workbook when asked, from one reading of the description.

// The files a preview run writes, by the program's rules for their names.
struct PreviewTargets {
  std::string page;
  std::string workbook;  // empty: the page alone
};

// The page and the workbook the options name, checked (an ending that can be
// written, a folder that can be written to) and made ready to be written (a
// stopped run's partial files are removed): an AppError for a problem.
PreviewTargets PreviewTargetsFor(const PreviewOptions& options, ProgressDisplay& display);

// The page's file for the name given: as given when it ends in .html or .htm
// (any case), else with .html added; `adjustment` says so.
std::string PageFileFor(const std::string& given, std::string* adjustment = nullptr);

// What a page written by watch keeps to reload itself: its stamp, and the
// name of the stamp file beside it that it looks for. Empty: no stamp.
struct PageStamp {
  std::string value;
  std::string file;
};

// Runs the plug-in for `request` (its job file already applied) as the
// options say and writes `targets`; the page keeps `stamp` (empty: none) for
// watch. Its progress, reports and warnings show on `display`. Returns
// kExitDone once the page is written, another exit code when it is not (the
// error shown); problems of the input raise an AppError.
ExitCode RunPreviewOnce(const PreviewOptions& options, const WorkbookRequest& request,
                        const PreviewTargets& targets, const PageStamp& stamp,
                        ProgressDisplay& display);
