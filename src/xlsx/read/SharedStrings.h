#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "xlsx/package/ZipPackage.h"
#include "xlsx/read/SharedText.h"

// The shared strings some cells need, read from the shared strings part
// keeping those alone, so that memory follows the cells and not the table.
namespace TelmXlsx {

class NeededSharedStrings {
 public:
  // A string needed by the cell before is noted once: cells that repeat one
  // string cost nothing more.
  void Need(std::uint32_t index) {
    if (indices_.empty() || indices_.back() != index) {
      indices_.push_back(index);
    }
  }
  bool Empty() const { return indices_.empty(); }

  // Reads the needed strings from `part` (nothing for a workbook without
  // one). Throws WorkbookReadError for a damaged part, or one that does not
  // hold every string needed.
  void Read(const ZipPackage& package, const std::optional<std::string>& part);

  // A needed string's text, once read; held once, however many cells take it.
  const SharedText& Text(std::uint32_t index) const;

 private:
  std::vector<std::uint32_t> indices_;  // sorted and unique once read
  std::vector<SharedText> texts_;       // of indices_, in their order
};

}  // namespace TelmXlsx
