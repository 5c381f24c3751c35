/*
 * Decides for a cell's possible values whether its validation holds them itself or refers to a
 * column of the lists sheet. Add asks PlaceList, and gives each distinct ranged list a column
 * number in `columns_`. WriteLists later fills those columns, so it must run after the last Add,
 * or some validations would refer to cells never written.
 */
#include "sheets/DropDowns.h"

#include <algorithm>

#include "sheets/TextChecks.h"
#include "xlsx/sheet/CellReference.h"

namespace TelmFrontEnd {

namespace {

// Commas separate inline items and quotes delimit the list, so an item with
// either cannot be written inline; nor can one with a control character, nor
// one a reader would take for character codes (the lists sheet escapes those),
// nor one that would be entered as a number.
bool PlainItem(const std::string& item) {
  return !item.empty() && IsValidUtf8(item) && !HasCharacterCode(item) && !LooksLikeNumber(item) &&
         std::none_of(item.begin(), item.end(), [](char c) {
           const auto byte = static_cast<unsigned char>(c);
           return c == ',' || c == '"' || byte < 0x20 || byte == 0x7F;
         });
}

// Raises ASCII letters by hand, whatever the locale, so "True" and "false" match as well.
bool IsTruthValue(std::string_view item) {
  std::string upper;
  for (const char c : item) {
    upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return upper == "TRUE" || upper == "FALSE";
}

}  // namespace

bool LooksLikeNumber(std::string_view item) {
  const auto first = item.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return false;
  }
  // Only spaces at the ends go: " 12 " has first 1 and last 2, which gives a length of 2.
  const std::string_view trimmed = item.substr(first, item.find_last_not_of(' ') + 1 - first);
  if (IsTruthValue(trimmed)) {
    return true;
  }
  bool digit = false;
  for (const char c : trimmed) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (std::string_view("+-.,/:%$()eE ").find(c) == std::string_view::npos) {
      return false;
    }
  }
  // Signs and letters alone are no number: "e" or "-" passes the loop but has no digit, while "12
  // kg" already stopped at the k.
  return digit;
}

ListPlacement PlaceList(const std::vector<std::string>& items) {
  if (items.empty() || items.size() > kInlineListItems) {
    return ListPlacement::kRange;
  }
  // The empty list has returned above, so this cannot wrap; "a", "bc", "d" come to 2 commas and 4
  // bytes, 6 in all.
  std::size_t bytes = items.size() - 1;  // the commas
  for (const std::string& item : items) {
    if (!PlainItem(item)) {
      return ListPlacement::kRange;
    }
    bytes += item.size();
  }
  return bytes <= kInlineListBytes ? ListPlacement::kInline : ListPlacement::kRange;
}

void DropDowns::Add(SheetCells& sheet, std::int64_t row, std::int64_t column,
                    const std::vector<std::string>& items) {
  // Row and column are narrowed to the library's types further down, so a place off the sheet must
  // be turned away first.
  if (items.empty() || !TelmXlsx::OnSheet(row, column)) {
    return;
  }
  lxw_data_validation validation{};
  // The validation only points into these two, so they are declared outside the branches and live
  // until the library call at the end.
  std::vector<char*> inlineItems;
  std::string formula;
  if (PlaceList(items) == ListPlacement::kInline) {
    validation.validate = LXW_VALIDATION_TYPE_LIST;
    for (const std::string& item : items) {
      inlineItems.push_back(const_cast<char*>(item.c_str()));
    }
    // The library finds the end of the list by this null.
    inlineItems.push_back(nullptr);
    validation.value_list = inlineItems.data();
  } else {
    std::vector<std::string> list;
    for (const std::string& item : items) {
      list.push_back(CellText(item));
    }
    if (list.size() > static_cast<std::size_t>(TelmXlsx::kSheetRows)) {
      report_.Count("possible values beyond a sheet's rows");
      list.resize(static_cast<std::size_t>(TelmXlsx::kSheetRows));
    }
    // Looked up after cleaning and cutting, so lists that end up with the same texts share one
    // column.
    auto found = columns_.find(list);
    if (found == columns_.end()) {
      // Nothing is ever removed from the map, so its size is the next free column: 0 for the first
      // list, 1 for the second.
      const auto next = static_cast<std::int64_t>(columns_.size());
      if (next >= TelmXlsx::kSheetColumns) {
        report_.Count("drop-down lists beyond the lists sheet's columns");
        return;
      }
      found = columns_.emplace(list, next).first;
    }
    // Rows count from 0, so a list of 3 items spans rows 0 to 2, where WriteLists puts them.
    const std::string range = TelmXlsx::ColumnRange(kListsSheet, found->second, 0,
                                                    static_cast<std::int64_t>(list.size()) - 1);
    formula.reserve(range.size() + 1);
    formula.push_back('=');
    formula.append(range);
    validation.validate = LXW_VALIDATION_TYPE_LIST_FORMULA;
    validation.value_formula = const_cast<char*>(formula.c_str());
  }
  if (sheet.Check(worksheet_data_validation_cell(sheet.Sheet(), static_cast<lxw_row_t>(row),
                                                 static_cast<lxw_col_t>(column), &validation))) {
    ++(validation.validate == LXW_VALIDATION_TYPE_LIST ? inline_ : ranged_);
  }
}

void DropDowns::WriteLists(SheetCells& sheet) const {
  for (const auto& [list, column] : columns_) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      sheet.WriteText(static_cast<std::int64_t>(i), column, list[i], nullptr, "possible values");
    }
  }
}

}  // namespace TelmFrontEnd
