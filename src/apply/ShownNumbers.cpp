#include "ShownNumbers.h"

#include "roundtrip/SheetNumbers.h"

double InternalShownAs(double shown, const UnitConvList& units, UnitSet set) {
  return units.FromUnitSet(TelmRoundTrip::RoundToSheetDigits(shown), set);
}
