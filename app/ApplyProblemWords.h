#pragma once

#include <string>
#include <vector>

#include "apply/ApplyPlan.h"

// The words of apply's typed problems, as the report shows them.

// Why a moniker names no variable of the case: "the case has no object "E-100"".
std::string VariableProblemWords(TelmApply::VariableProblemKind kind,
                                 const std::vector<std::string>& values);

// "the workbook no longer has the sheet "Heater 1"", without the cells it concerns.
std::string MismatchWords(const TelmApply::Mismatch& mismatch);

// What changed since the workbook was made: "the Feed of V-100 was Inlet-Gas when
// the workbook was made and is Sep-Liquid now", without the cell.
std::string UnforceableWords(const TelmApply::Unforceable& cell);

// Why an edited cell is not applied: "the case calculates this value; edits to it are not
// applied", "\"abc\" is not a number".
std::string CellProblemWords(const TelmApply::CellProblemReason& why);

// A warning of the plan, without the "warning: " before it.
std::string WarningWords(TelmApply::ApplyWarning warning);
