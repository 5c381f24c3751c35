#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "preview/SheetPicture.h"

// What the top of the preview page tells of the sheets (its index, its
// counts, the looks of the cells' roles), gathered sheet by sheet as each
// sheet's part of the page is written: the top comes first in the page but
// is written last, once every sheet's picture has gone.
namespace TelmFrontEnd {

struct OutlinedSheet {
  std::string name;
  std::string object;
  long long cells = 0;
  long long inputs = 0;
};

class PageOutline {
 public:
  // The next sheet of the page.
  void Add(const SheetPicture& sheet);

  const std::vector<OutlinedSheet>& Sheets() const { return sheets_; }
  long long Cells() const { return cells_; }
  long long Inputs() const { return inputs_; }
  // The look of a role from the first sheet that has a cell of it; null when none has.
  const RoleLook* LookOf(CellRole role) const;

 private:
  std::vector<OutlinedSheet> sheets_;
  long long cells_ = 0;
  long long inputs_ = 0;
  RoleLook looks_[kCellRoles];
};

// The inputs among a sheet's cells: those the user sets or gives a first value.
long long InputCount(const SheetPicture& sheet);

}  // namespace TelmFrontEnd
