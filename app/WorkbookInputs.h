#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ProgressDisplay.h"
#include "host/HVector.h"
#include "host/HostSettings.h"
#include "host/Text.h"
#include "host/Viewable.h"
#include "host/model/SimulationCase.h"

// A template larger than this is refused before it is read, unless the user
// allows more: reading one takes many times its size in memory.
inline constexpr std::uint64_t kDefaultMaxTemplateBytes = 64ULL * 1024 * 1024;

// The objects a template lays out: one object (E-100, or a path of
// attachments from one, E-100/Feed), every object of a type or a kind of it,
// in case order (--type), or every object whose name matches a shell-style
// pattern, in case order (--match).
struct ObjectChoice {
  enum class By { kObject, kType, kMatch };
  By by = By::kObject;
  std::string text;
};

// What the command line names for a workbook: a case file and templates,
// template i for the objects of choice i, and the limits of the run.
struct WorkbookRequest {
  std::string jobPath;  // a job file giving the case, sheets and output; empty: none
  std::string casePath;
  std::vector<std::string> templates;
  std::vector<ObjectChoice> objects;
  std::uint64_t maxTemplateBytes = kDefaultMaxTemplateBytes;
  long long maxCells = kDefaultMaxDescriptionCells;
  std::string unitSet;  // empty: the case's default unit set
};

// Every file the run reads (the case file, the templates, a VBA project), so
// that no output replaces one of them.
std::vector<std::string> RunInputs(const WorkbookRequest& request);

// Tells the plug-in the run's limits, through the host's settings.
void ApplyLimits(const WorkbookRequest& request);

// Tells the front end, through the host's settings, what the workbook's front
// page and properties show that its call does not carry: the case file (made
// absolute), this program's version, and whether to write the page at all.
void TellFrontEnd(const std::string& casePath, bool frontPage);

// The loaded case (the active one while this lives) and the plug-in's
// arguments made from a request.
struct WorkbookInputs {
  std::unique_ptr<SimulationCase> plant;
  HVector<Text> templates;
  HVector<Viewable*> objects;
  std::vector<std::string> objectMonikers;  // as the user wrote them, for messages
};

// Loads a case file, shown as a phase of `display`; a file that is missing or
// cannot be loaded raises an input error that says why.
std::unique_ptr<SimulationCase> LoadCase(const std::string& casePath, ProgressDisplay& display);

// Takes the loaded case, finds every object and checks that every template
// file can be read and is no larger than `maxTemplateBytes`. Raises an input
// error for the first problem.
WorkbookInputs MakeWorkbookInputs(std::unique_ptr<SimulationCase> plant,
                                  const std::vector<std::string>& templates,
                                  const std::vector<ObjectChoice>& objects,
                                  std::uint64_t maxTemplateBytes = kDefaultMaxTemplateBytes);

// Makes the case's unit set `name` the one values and labels are shown in (nothing for the
// empty name); an input error naming the case's unit sets when it has none of that name.
void SelectUnitSet(const std::string& name);

// Loads the case, finds every object and checks that every template file
// can be read. Raises an input error for the first problem.
WorkbookInputs LoadWorkbookInputs(const WorkbookRequest& request, ProgressDisplay& display);
