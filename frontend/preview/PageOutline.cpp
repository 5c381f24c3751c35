#include "preview/PageOutline.h"

#include <algorithm>

namespace TelmFrontEnd {

long long InputCount(const SheetPicture& sheet) {
  return static_cast<long long>(
      std::count_if(sheet.Cells().begin(), sheet.Cells().end(), [](const PictureCell& cell) {
        return cell.role == CellRole::kSpecified || cell.role == CellRole::kAdjustable;
      }));
}

void PageOutline::Add(const SheetPicture& sheet) {
  OutlinedSheet& outlined = sheets_.emplace_back();
  outlined.name = sheet.Name();
  outlined.object = sheet.Object();
  outlined.cells = static_cast<long long>(sheet.Cells().size());
  outlined.inputs = InputCount(sheet);
  cells_ += outlined.cells;
  inputs_ += outlined.inputs;
  for (std::size_t role = 0; role < kCellRoles; ++role) {
    if (!looks_[role].seen) {
      looks_[role] = sheet.Look(static_cast<CellRole>(role));
    }
  }
}

const RoleLook* PageOutline::LookOf(CellRole role) const {
  const RoleLook& look = looks_[static_cast<std::size_t>(role)];
  return look.seen ? &look : nullptr;
}

}  // namespace TelmFrontEnd
