#pragma once

#include <xlsxwriter.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

#include "StatusReporter.h"

// Every write to one worksheet goes through here: positions off the sheet
// are counted and skipped, texts are checked, every return code of the
// workbook library is checked and a refused write counted, never dropped
// silently.
namespace TelmFrontEnd {

class SheetCells {
 public:
  SheetCells(lxw_worksheet* sheet, std::string name, StatusReporter& report);

  // `what` names the kind of content for the counts ("cells", "labels").
  bool WriteText(std::int64_t row, std::int64_t column, std::string_view text, lxw_format* format,
                 const char* what);
  bool WriteNumber(std::int64_t row, std::int64_t column, double number, std::string_view shown,
                   lxw_format* format, const char* what);
  bool WriteBlank(std::int64_t row, std::int64_t column, lxw_format* format, const char* what);

  // Counts a refused call; true when `error` is none.
  bool Check(lxw_error error);

  // Widens the columns written to, to fit their longest text (within limits).
  void FitColumns();

  lxw_worksheet* Sheet() const { return sheet_; }
  const std::string& Name() const { return name_; }
  StatusReporter& Report() const { return report_; }

 private:
  bool Place(std::int64_t row, std::int64_t column, const char* what);
  void Widen(std::int64_t column, std::size_t characters);

  lxw_worksheet* sheet_;
  std::string name_;
  StatusReporter& report_;
  std::unordered_set<std::uint64_t> written_;
  std::map<std::int64_t, std::size_t> widths_;
};

}  // namespace TelmFrontEnd
