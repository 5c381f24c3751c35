#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WorkbookContents.h"

// The cells an anchor writes, handed to it as files of lines: what a user's
// own program would have at hand before it writes a workbook. Each line ends
// with a line feed and holds fields separated by tabs, escaped as the
// bindings form escapes them (\\, \t, \n, \r, \xHH); rows and columns count
// from 0.
//
// The visible cells, sheet by sheet, row by row:
//   sheet  NAME                 a visible sheet; the cells after it are on it
//   n      ROW  COLUMN  NUMBER  a number, as the shortest text that reads back to it
//   s      ROW  COLUMN  TEXT    a text
//
// The bindings, which the anchor writes in the bindings form:
//   case      NAME
//   unit-set  NAME
//   sheet     NAME              the bindings' sheet N (from 1), in order
//   cell      SHEET  CELL  KIND  STATE  QUANTITY  UNIT  ACCESS  MONIKER  INTERNAL  SHOWN
//
// Throws std::runtime_error when a file cannot be written.
void WriteVisibleCells(const WorkbookContents& contents, const std::filesystem::path& path);
// The same lines for any sheets: the floor's copy of the bindings sheet.
void WriteSheetCells(const std::vector<ShownSheet>& sheets, const std::filesystem::path& path);
void WriteBindingFacts(const TelmXlsx::BindingsDocument& bindings,
                       const std::filesystem::path& path);

// Calls `take` with the unescaped fields of every line of `path`; false when
// the file cannot be read.
bool ForEachLine(const std::filesystem::path& path,
                 const std::function<void(const std::vector<std::string>&)>& take);
