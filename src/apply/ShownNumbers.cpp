#include "apply/ShownNumbers.h"

#include "roundtrip/SheetNumbers.h"

namespace TelmApply {

double InternalShownAs(double shown, const UnitConvList& units, UnitSet set) {
  return units.FromUnitSet(TelmRoundTrip::RoundToSheetDigits(shown), set);
}

}  // namespace TelmApply
