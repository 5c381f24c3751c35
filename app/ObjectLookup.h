#pragma once

#include <string>

class SimulationCase;
class Viewable;

// The object of the active case that `moniker` names: an object by its name
// ("E-100", also "/E-100") or an object reached from it through attachments
// ("E-100/Feed", "T-100/Feed/FluidPackage"). A moniker that names nothing
// raises an input error saying which step fails and what exists there.
Viewable& FindCaseObject(const SimulationCase& plant, const std::string& moniker);

// The moniker a template author writes for `moniker` as an absolute path: "/E-100/Feed".
std::string AbsoluteObjectMoniker(const std::string& moniker);

// "FP-100, Inlet-Gas, ... (10 objects)": a few object names of the case, to
// point the user at what exists.
std::string SomeObjectNames(const SimulationCase& plant);
