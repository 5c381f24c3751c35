/*
 * Turns data cells into elements of the workbook description and adds units to labels.
 */
#include "writer/CellWriter.h"

#include "writer/CellBudget.h"

#include "host/UnitConversion.h"
#include "writer/DescriptionVocabulary.h"

namespace OrvexToExcelTransform {

const char* ModifyStateText(ModifyState state) {
  switch (state) {
    case MS_Specified:
    case MS_Defaulted:
      return Description::kSpecified;
    case MS_Adjustable:
      return Description::kAdjustable;
    default:
      return Description::kCalculated;
  }
}

void WriteCell(const ExcelCell& cell, MSXMLWrapper::XMLElement& parent) {
  // Charged before anything is appended, so a cell over the limit raises its exception with the
  // parent unchanged.
  CellBudget::Spend();
  MSXMLWrapper::XMLElement written = parent.AppendChild(Description::kCell);
  MSXMLWrapper::XMLElement moniker = written.AppendChild(Description::kMoniker);
  moniker.SetText(cell.Moniker().Str());
  moniker.SetAttribute(Description::kModifyState, ModifyStateText(cell.GetModifyState()));
  if (cell.GetModifyState() == MS_Calculated) {
    return;
  }
  for (const Text& value : cell.PossibleValues()) {
    written.AppendChild(Description::kPossibleValue).SetRecurringText(value.Str());
  }
}

void AppendUnits(const ExcelCell& cell, Text& label) {
  const Text unit =
      UnitConvList(GetUnitConvTypeFromVarType(cell.VarType())).DefUnitConvName(DefaultUnits());
  // The label "Flow" with the unit "kg" becomes "Flow [kg]"; an empty label stays empty, so no
  // unit stands alone.
  if (!unit.IsEmpty() && !label.IsEmpty()) {
    label.Append(" [").Append(unit).Append("]");
  }
}

}  // namespace OrvexToExcelTransform
