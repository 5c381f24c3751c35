#pragma once

#include <string>
#include <vector>

#include "WorkbookInputs.h"

namespace CLI {
class App;
}

// The options of the commands that lay templates out for objects of a case
// (generate, describe, check, preview, watch), and their checks once parsed.

// --job, --case, --template with --object, --type or --match, --unit-set and the limits.
void AddWorkbookInputs(CLI::App& command, WorkbookRequest& request);

// The object choices of `command` in the order they were given, each as the option says.
std::vector<ObjectChoice> ObjectChoices(const CLI::App& command);

// Template i goes with the objects of choice i: what is wrong when the counts
// do not agree; empty when they do.
std::string PairingProblem(const WorkbookRequest& request);

// What a run without a job file lacks: a case, a template; empty when it lacks nothing.
std::string MissingInput(const WorkbookRequest& request);
