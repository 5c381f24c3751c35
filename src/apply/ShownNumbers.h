#pragma once

#include "host/UnitConversion.h"

namespace TelmApply {

// The internal value for a number typed into a workbook in the unit of a unit
// set: (shown - offset) / scale of the typed number as a sheet keeps it (15
// significant digits). Shown again it is the typed number, as a cell rounds
// away the conversion's last digits (TelmXlsx::SheetValueOf).
double InternalShownAs(double shown, const UnitConvList& units, UnitSet set);
// The same for a unit given by its map (shown = internal * scale + offset),
// as a case that is not the active one shows a quantity (CaseVariable).
double InternalShownAs(double shown, double scale, double offset);

}  // namespace TelmApply
