/*
 * Gathers all rows before printing, because a column's width is known only once its widest cell
 * is. Rows are cut or filled to the number of headings, which keeps every cell index within the
 * widths.
 */
#include "TextTable.h"

#include <algorithm>

namespace {

// Width on a terminal: every character but UTF-8 continuation bytes counts.
std::size_t DisplayWidth(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // An "é" is the bytes C3 A9; A9 is a continuation byte, so the width is 1.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

TextTable::TextTable(std::vector<std::string> headings) : headings_(std::move(headings)) {}

void TextTable::AddRow(std::vector<std::string> cells) {
  cells.resize(headings_.size());
  rows_.push_back(Row{std::move(cells), {}});
}

void TextTable::AddNote(std::string note) {
  // Without a row to belong to, a note is dropped.
  if (!rows_.empty()) {
    rows_.back().notes.push_back(std::move(note));
  }
}

void TextTable::Print(std::ostream& out, const std::string& indent) const {
  std::vector<std::size_t> widths;
  for (const std::string& heading : headings_) {
    widths.push_back(DisplayWidth(heading));
  }
  for (const Row& row : rows_) {
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      widths[c] = std::max(widths[c], DisplayWidth(row.cells[c]));
    }
  }
  const auto printLine = [&](const std::vector<std::string>& cells) {
    std::string line = indent;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      line += cells[c];
      if (c + 1 < cells.size()) {
        // In a column 5 wide, "ab" gets 5 - 2 + 2 = 5 spaces, so the next column starts at 7.
        line += std::string(widths[c] - DisplayWidth(cells[c]) + 2, ' ');
      }
    }
    // For a line of spaces alone the search gives npos, and npos + 1 is 0, so all of it goes.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
  };
  printLine(headings_);
  for (const Row& row : rows_) {
    printLine(row.cells);
    for (const std::string& note : row.notes) {
      out << indent << "    " << note << "\n";
    }
  }
}
