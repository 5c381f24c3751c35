// Reads a joined bindings text on standard input with the program's own
// reader (ParseBindings) and prints what it read, for the workbook tests to
// compare with what openpyxl gives: the header, then one line a cell, the
// fields escaped as the form escapes them.
//   frontend_bindings_dump < TEXT
#include <iostream>
#include <iterator>
#include <string>

#include "xlsx/bindings/BindingsForm.h"

namespace {

using namespace TelmXlsx;

void PrintLine(std::initializer_list<std::string> fields) {
  std::string line;
  for (const std::string& field : fields) {
    if (!line.empty()) {
      line += '\t';
    }
    AppendEscaped(line, field);
  }
  std::cout << line << '\n';
}

}  // namespace

int main() {
  const std::string text{std::istreambuf_iterator<char>(std::cin),
                         std::istreambuf_iterator<char>()};
  try {
    const BindingsDocument read = ParseBindings(text);
    PrintLine({std::to_string(read.version), read.caseName, read.unitSet});
    for (const BindingCell& cell : read.cells) {
      const BindingDetails& details = read.details[cell.details];
      PrintLine({read.sheets[cell.sheet], cell.cell, ValueKindWord(details.kind),
                 BoundStateWord(details.state), details.quantity, details.unit,
                 AccessWord(details.access), cell.moniker, cell.internal, cell.shown});
    }
  } catch (const BindingsFormError& error) {
    std::cout << "error: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
