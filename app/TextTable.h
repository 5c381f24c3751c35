#pragma once

#include <ostream>
#include <string>
#include <vector>

// Rows of text in columns as wide as their widest cell, for a terminal.
// A row may be followed by notes: indented lines of their own.
class TextTable {
 public:
  explicit TextTable(std::vector<std::string> headings);

  void AddRow(std::vector<std::string> cells);
  // A line shown under the last row added.
  void AddNote(std::string note);
  void Print(std::ostream& out, const std::string& indent) const;

 private:
  struct Row {
    std::vector<std::string> cells;
    std::vector<std::string> notes;
  };
  std::vector<std::string> headings_;
  std::vector<Row> rows_;
};
