#pragma once

#include "host/Text.h"
#include "writer/ExcelCell.h"
#include "xml/XMLElement.h"

namespace OrvexToExcelTransform {

// The ModifyState text of the description for a cell's modify state: 1 and
// 4 are "Specified", 2 "Adjustable", everything else "Calculated".
const char* ModifyStateText(ModifyState state);

// Appends the cell as a Cell element: its Moniker (text, then ModifyState)
// and, unless it is calculated, its possible values.
void WriteCell(const ExcelCell& cell, MSXMLWrapper::XMLElement& parent);

// Appends " [unit]" to a label that is not empty, with the default unit of
// the cell's variable type in the default unit set, when it has one.
void AppendUnits(const ExcelCell& cell, Text& label);

}  // namespace OrvexToExcelTransform
