#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rows every printed page of a sheet repeats (its print titles), written
// into the saved workbook part as defined names in one pass. The workbook
// library keeps defined names in a sorted list it searches for every new
// one, which would cost a workbook of ten thousand sheets a quarter of a
// second and grow with the square of their number.
namespace TelmFrontEnd {

struct PrintTitle {
  std::uint32_t sheetIndex;  // the sheet's place in the workbook, from 0
  std::string sheetName;
  std::int64_t firstRow;  // from 0
  std::int64_t lastRow;
};

// The range the name refers to, as a formula: 'Stream S-5'!$3:$4.
std::string PrintTitleRange(const PrintTitle& title);

// `workbook` (xl/workbook.xml) with a defined name _xlnm.Print_Titles for
// each title, after the sheets, where the schema's order puts the defined
// names. Empty when the part has no place for them.
std::string WithPrintTitles(std::string_view workbook, const std::vector<PrintTitle>& titles);

}  // namespace TelmFrontEnd
