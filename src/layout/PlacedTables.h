#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Text.h"
#include "layout/OverlapIndex.h"
#include "layout/PlacementRect.h"

// The tables placed on the worksheet being written, for a listening problem
// sink: a table whose room overlaps another's is reported, as the workbook
// would write the later one over the earlier.
namespace OrvexToExcelTransform {

class PlacedTables {
 public:
  // The worksheet of `templatePath` (for the reports) being written while this lives;
  // nothing is kept without a listening sink.
  PlacedTables(std::shared_ptr<const std::string> templatePath, const std::string& object);
  PlacedTables(const PlacedTables&) = delete;
  PlacedTables& operator=(const PlacedTables&) = delete;
  ~PlacedTables();

  // A table of the template's line `line` takes the rows from `room.top` up to, but not
  // including, `room.bottom`, and the columns likewise.
  static void Note(const PlacementRect& room, long line, const Text& title);

 private:
  struct Placed {
    long line;
    std::string title;
  };

  std::shared_ptr<const std::string> templatePath_;
  std::string object_;
  std::vector<Placed> placed_;  // in the order of `rooms_`
  OverlapIndex rooms_;
  PlacedTables* outer_;
};

}  // namespace OrvexToExcelTransform
