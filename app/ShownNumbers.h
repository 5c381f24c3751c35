#pragma once

#include "host/UnitConversion.h"

// The internal value for a number typed into a workbook in the unit of a unit
// set. (shown - offset) / scale rarely reads back exactly: 90 F is 305.37222...
// K, which shows as 90.0000000000001 F. So of the numbers next to it, the one
// that shows as the typed number again (at the 15 digits a sheet keeps) is
// taken, with the shortest text where several do; (shown - offset) / scale
// itself when none near it does.
double InternalShownAs(double shown, const UnitConvList& units, UnitSet set);
