#pragma once

#include "writer/CellContainers.h"

namespace OrvexToExcelTransform {

// Keeps the first entry for each cell moniker where it stands and drops every
// later one; labels play no part, and the empty moniker counts like any other.
// Monikers are the same when neither orders before the other. O(n log n).
void RemoveDuplicateMonikers(LabelledCellList& list);

// Stable partition: the entries the user sets (modify state other than
// calculated, defaulted included) first, then the calculated ones, each group
// in list order. O(n).
void MoveCalculatedToEnd(LabelledCellList& list);

}  // namespace OrvexToExcelTransform
