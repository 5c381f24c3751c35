/*
 * Rounds to a sheet's digits first, then converts from the unit set.
 */
#include "ShownNumbers.h"

#include "xlsx/sheet/SheetNumbers.h"

double InternalShownAs(double shown, const UnitConvList& units, UnitSet set) {
  return units.FromUnitSet(TelmXlsx::RoundToSheetDigits(shown), set);
}
