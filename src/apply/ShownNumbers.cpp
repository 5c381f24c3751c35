#include "apply/ShownNumbers.h"

#include "xlsx/sheet/SheetNumbers.h"

namespace TelmApply {

double InternalShownAs(double shown, const UnitConvList& units, UnitSet set) {
  return units.FromUnitSet(TelmXlsx::RoundToSheetDigits(shown), set);
}

// As UnitConvList::FromUnitSet does, which leaves a number of a unit without scale as it is.
double InternalShownAs(double shown, double scale, double offset) {
  const double typed = TelmXlsx::RoundToSheetDigits(shown);
  return scale == 0.0 ? typed : (typed - offset) / scale;
}

}  // namespace TelmApply
