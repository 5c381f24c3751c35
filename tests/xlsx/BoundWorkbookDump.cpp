// bound_workbook_dump WORKBOOK: prints what ReadBoundWorkbook reads from the
// workbook as JSON, for the tests that compare it with what openpyxl reads;
// an error's message goes to stderr, with exit status 1.
#include <iostream>
#include <nlohmann/json.hpp>

#include "xlsx/read/BoundWorkbook.h"

namespace {

using namespace TelmXlsx;
using nlohmann::json;

// Follows the numbering of the written text rather than of the parsed structs, so that the output
// can be compared with the sheet's own lines.
json BindingsJson(const BindingsDocument& bindings) {
  json details = json::array();
  for (const BindingDetails& entry : bindings.details) {
    details.push_back({{"kind", ValueKindWord(entry.kind)},
                       {"state", BoundStateWord(entry.state)},
                       {"quantity", entry.quantity},
                       {"unit", entry.unit},
                       {"access", AccessWord(entry.access)}});
  }
  json cells = json::array();
  for (const BindingCell& cell : bindings.cells) {
    // The sheet is given by its name, looked up by index, and the details by their number from 1,
    // one more than the parsed index.
    cells.push_back({{"sheet", bindings.sheets[cell.sheet]},
                     {"cell", cell.cell},
                     {"details", cell.details + 1},
                     {"moniker", cell.moniker},
                     {"internal", cell.internal},
                     {"shown", cell.shown}});
  }
  return {{"version", bindings.version},  {"case", bindings.caseName},
          {"unit-set", bindings.unitSet}, {"sheets", bindings.sheets},
          {"details", details},           {"cells", cells}};
}

json ValueJson(const CellContent& content) {
  switch (content.kind) {
    case CellContent::Kind::kNumber:
      // JSON has no NaN or infinity; nlohmann writes a number that is either as null.
      return {{"kind", "number"}, {"number", content.number}};
    case CellContent::Kind::kText:
      return {{"kind", "text"}, {"text", content.text}};
    case CellContent::Kind::kBoolean:
      // A boolean is kept in the number field, where 0 is false.
      return {{"kind", "boolean"}, {"value", content.number != 0}};
    case CellContent::Kind::kError:
      return {{"kind", "error"}, {"text", content.text}};
    case CellContent::Kind::kUncalculated:
      return {{"kind", "uncalculated"}};
    case CellContent::Kind::kMissingSheet:
      return {{"kind", "missing-sheet"}};
    // Leaves the switch for the return below, which thus also covers a value outside the
    // enumeration.
    case CellContent::Kind::kEmpty:
      break;
  }
  return {{"kind", "empty"}};
}

// The value, and the formula that gave it (or did not yet) where there is one.
json ContentJson(const CellContent& content) {
  json value = ValueJson(content);
  // The key is left out where there is no formula, so an uncalculated cell can be told from an
  // empty one by its formula as well.
  if (content.hasFormula) {
    value["formula"] = content.formula.Str();
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong call exits with 2, which keeps it apart from a workbook that could not be read, which
  // exits with 1.
  if (argc != 2) {
    std::cerr << "usage: bound_workbook_dump WORKBOOK\n";
    return 2;
  }
  try {
    const BoundWorkbook workbook = ReadBoundWorkbook(argv[1]);
    json cells = json::array();
    // The contents stand in the order of the bindings' cells, so the two lists in the output match
    // entry by entry.
    for (const CellContent& content : workbook.cells) {
      cells.push_back(ContentJson(content));
    }
    const json dump = {{"bindings", BindingsJson(workbook.bindings)}, {"cells", cells}};
    // Indents by one space and leaves characters outside ASCII as UTF-8. Bytes that are no valid
    // UTF-8 are replaced by U+FFFD; with the default handler dump would throw instead.
    std::cout << dump.dump(1, ' ', false, json::error_handler_t::replace) << "\n";
  } catch (const WorkbookReadError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
