#pragma once

#include <xlsxwriter.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/SheetCells.h"
#include "sheets/StatusReporter.h"

// Drop-down lists on the cells of enumerated inputs. A short, plain list is
// written into the cell's validation; any other goes into a column of the
// hidden lists sheet and the validation refers to that range. The workbook
// library's inline lists misbehave with multi-byte texts near 255 bytes and
// with 256 items or more, so inline is chosen only well inside safe bounds.
namespace TelmFrontEnd {

inline constexpr const char* kListsSheet = "TelmLists";
inline constexpr std::size_t kInlineListBytes = 255;  // the items joined by commas
inline constexpr std::size_t kInlineListItems = 100;

enum class ListPlacement { kInline, kRange };

// Whether a spreadsheet program would read `item`, typed or chosen from an
// inline list, as a number, date, time, percentage or truth value rather
// than as text: a digit among only signs, points, commas, slashes, colons,
// percent and dollar signs, parentheses, e and spaces ("12", "-1.5e3",
// "1/2", "3:30", "50 %"), or TRUE or FALSE. Such a list goes to the lists
// sheet, whose cells are text.
bool LooksLikeNumber(std::string_view item);

// Where a list of possible values goes; `items` as the description gave them.
ListPlacement PlaceList(const std::vector<std::string>& items);

class DropDowns {
 public:
  explicit DropDowns(StatusReporter& report) : report_(report) {}

  // Puts the list on the cell; the cell itself is written elsewhere.
  void Add(SheetCells& sheet, std::int64_t row, std::int64_t column,
           const std::vector<std::string>& items);

  bool NeedListsSheet() const { return !columns_.empty(); }
  // Writes every ranged list into `sheet`, the hidden lists sheet.
  void WriteLists(SheetCells& sheet) const;

  long long InlineCount() const { return inline_; }
  long long RangeCount() const { return ranged_; }

 private:
  std::map<std::vector<std::string>, std::int64_t> columns_;  // list -> column of the lists sheet
  StatusReporter& report_;
  long long inline_ = 0;
  long long ranged_ = 0;
};

}  // namespace TelmFrontEnd
