#pragma once

#include <xlsxwriter.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/BindingsSheet.h"
#include "sheets/CellStyles.h"
#include "sheets/StatusReporter.h"
#include "sheets/WorkbookFacts.h"

// The workbook's first sheet, active when it opens: what the workbook shows
// (case, case file, unit set, when and by what it was written), what its
// cell colours mean, in cells styled as the sheets' own, and one row per
// worksheet with a link to it, its object and its counts of bound cells and
// inputs. Visible and protected; its name is reserved like the hidden sheets'.
namespace TelmFrontEnd {

inline constexpr const char* kFrontPageSheet = "About this workbook";
// A worksheet holds no more links than this (the workbook library's limit,
// which is the spreadsheet's); sheets beyond it are listed without one.
inline constexpr std::size_t kMostLinks = LXW_MAX_NUMBER_URLS;

// The link to cell A1 of `sheet`: internal:'Sheet name'!A1.
std::string SheetLink(std::string_view sheet);

class FrontPage {
 public:
  // Adds the page's worksheet: the first, so called before any other is added.
  FrontPage(lxw_workbook* workbook, const WorkbookFacts& facts, StatusReporter& report);

  // Whether the page is in the workbook (the library may refuse it).
  bool Added() const { return sheet_ != nullptr; }

  // A worksheet of the workbook, in order: its name as written, the object it
  // shows, and its number in `bindings` for its counts.
  void ListSheet(std::string name, std::string object, std::uint32_t bindingsSheet);

  // Writes the page, once every worksheet has been written and listed.
  void Write(CellStyles& styles, const Bindings& bindings);

 private:
  struct ListedSheet {
    std::string name;
    std::string object;
    std::uint32_t bindingsSheet;
  };

  const WorkbookFacts& facts_;
  StatusReporter& report_;
  lxw_worksheet* sheet_;
  std::vector<ListedSheet> sheets_;
};

}  // namespace TelmFrontEnd
