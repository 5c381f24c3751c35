#pragma once

#include <vector>

#include "sheets/CellStyles.h"
#include "sheets/DescriptionModel.h"
#include "sheets/SheetCells.h"

namespace TelmFrontEnd {

// Each message as text at its row and column (positions are checked on reading).
void WriteMessages(SheetCells& sheet, const std::vector<MessageDescription>& messages,
                   CellStyles& styles);

}  // namespace TelmFrontEnd
