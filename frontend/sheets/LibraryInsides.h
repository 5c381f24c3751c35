#pragma once

#include <xlsxwriter.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What the front end needs of the workbook library beyond its documented
// calls: its shared strings and their count of uses, the style number of a
// format, its list of worksheets, whether a sheet is written as it goes,
// worksheets of no workbook whose parts it writes into memory, and the bytes
// it writes where the package steps put in what it cannot write itself. Its
// header asks callers not to rely on these, so this file alone does. They
// were checked against libxlsxwriter 1.1.4 (Debian's libxlsxwriter-dev
// 1.1.4-2+b1, as `dpkg -s libxlsxwriter-dev` tells); the front end's
// LibraryInsides tests pin them against the library it is built with.
namespace TelmFrontEnd {

// A worksheet part the library wrote without cells: its empty rows, and the
// dimension it gives such a sheet.
inline constexpr std::string_view kLibraryEmptyRows = "<sheetData/>";
inline constexpr std::string_view kLibraryEmptyDimension = "<dimension ref=\"A1\"/>";
// The start of the book views in the library's xl/workbook.xml.
inline constexpr std::string_view kLibraryBookViews = "<bookViews";

lxw_sst* SharedStringsOf(lxw_workbook* workbook);

// The place of `text` among the shared strings, which keep a copy when it is
// new; nothing (-1) when the library could not add it.
std::int64_t SharedStringIndex(lxw_sst* strings, const std::string& text);

// Counts one more use of a text already among the shared strings, as the
// library's own lookup of it does (the count their part says).
void CountSharedStringUse(lxw_sst* strings);

// The number of the cell style the library gives `format`.
std::int32_t StyleIndexOf(lxw_format* format);

// Whether the library writes the sheet's rows to disk as they are done
// (constant memory), so that rows above them can no longer be written.
bool WritesRowsAsItGoes(const lxw_worksheet* sheet);

// Each worksheet of the workbook, in the order of its parts.
void ForEachWorksheet(const lxw_workbook* workbook,
                      const std::function<void(const lxw_worksheet*)>& visit);

// A worksheet of no workbook, in the place and with the name of `twin` (a
// sheet of `workbook`), set up with the library's documented calls as any
// other; null when there is not enough memory. Freed by FreeDetachedWorksheet.
// In a workbook with a VBA project it has the code name the save gives its
// twin.
lxw_worksheet* NewDetachedWorksheet(lxw_workbook* workbook, const lxw_worksheet* twin);
void FreeDetachedWorksheet(lxw_worksheet* sheet);

// The part the library writes for `sheet` when it saves, into `text`: the
// part of its workbook's first sheet, which the save selects, when
// `selected`. False when there is not enough memory.
bool WorksheetPartText(lxw_worksheet* sheet, bool selected, std::string& text);

// Whether the sheet is its workbook's first.
bool IsFirstWorksheet(const lxw_worksheet* sheet);

}  // namespace TelmFrontEnd
