#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "xlsx/bindings/BindingsForm.h"

// What a workbook that the front end wrote shows, read back so that the
// anchors can write the very same cells: every visible sheet with the cells
// that hold a value, and the bindings of its hidden bindings sheet.
struct ShownCell {
  std::uint32_t row = 0;     // from 0
  std::uint16_t column = 0;  // from 0
  bool isNumber = false;
  double number = 0.0;
  std::string text;  // a text cell's text (booleans and errors as their text)
};

struct ShownSheet {
  std::string name;
  std::vector<ShownCell> cells;  // row by row, left to right
};

struct WorkbookContents {
  std::vector<ShownSheet> sheets;  // the visible sheets, in the workbook's order
  TelmXlsx::BindingsDocument bindings;
  // The bindings sheet's cells as the workbook holds them, its first row
  // included: what the floor writes again, text for text.
  ShownSheet bindingsSheet;
};

class WorkbookContentsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads `workbook` part by part, streaming each. The bindings sheet may be in
// the bindings form (BindingsForm.h) or in the older form of a row per cell
// (sheet, cell, moniker, modify state), which is turned into the bindings
// form: its values from the cells it names, its case and unit set empty.
WorkbookContents ReadWorkbookContents(const std::filesystem::path& workbook);
