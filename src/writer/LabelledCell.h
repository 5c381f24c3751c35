#pragma once

#include "host/Text.h"
#include "writer/ExcelCell.h"

namespace OrvexToExcelTransform {

// A cell together with the label written beside it. The default is an empty
// label beside the filler cell.
struct LabelledCell {
  Text label;
  ExcelCell cell;
};

}  // namespace OrvexToExcelTransform
