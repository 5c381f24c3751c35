/*
 * Writes sheets, cells and bindings as lines of tab-separated fields and reads such lines back.
 * The writers send each line through a LineFile and must end with its Close, the one place where a
 * failed write is noticed. ForEachLine goes the other way: it splits each line at its raw tabs,
 * unescapes the pieces and passes them on.
 */
#include "AnchorCells.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>

#include "xlsx/sheet/SheetNumbers.h"

namespace {

// Lines written through one buffer, checked when done.
class LineFile {
 public:
  explicit LineFile(const std::filesystem::path& path)
      : path_(path), out_(path, std::ios::binary) {}

  void Line(std::initializer_list<std::string_view> fields,
            std::span<const std::string_view> more = {}) {
    line_.clear();
    TelmXlsx::AppendLine(line_, fields, more);
    out_ << line_;
  }

  // Stream errors stick, so this one check covers the open, the writes and the final flush; the
  // destructor alone would drop the error.
  void Close() {
    out_.close();
    if (!out_) {
      throw std::runtime_error("could not write " + path_.string());
    }
  }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  std::string line_;
};

}  // namespace

void WriteVisibleCells(const WorkbookContents& contents, const std::filesystem::path& path) {
  WriteSheetCells(contents.sheets, path);
}

void WriteSheetCells(const std::vector<ShownSheet>& sheets, const std::filesystem::path& path) {
  LineFile out(path);
  for (const ShownSheet& sheet : sheets) {
    out.Line({"sheet", sheet.name});
    for (const ShownCell& cell : sheet.cells) {
      const std::string row = std::to_string(cell.row);
      const std::string column = std::to_string(cell.column);
      if (cell.isNumber) {
        out.Line({"n", row, column, TelmXlsx::ShortestText(cell.number)});
      } else {
        out.Line({"s", row, column, cell.text});
      }
    }
  }
  out.Close();
}

void WriteBindingFacts(const TelmXlsx::BindingsDocument& bindings,
                       const std::filesystem::path& path) {
  LineFile out(path);
  // These two lines go first, as the libxlsxwriter anchor needs both names before it can add a
  // sheet, layout or cell.
  out.Line({"case", bindings.caseName});
  out.Line({"unit-set", bindings.unitSet});
  for (const std::string& sheet : bindings.sheets) {
    out.Line({"sheet", sheet});
  }
  std::vector<std::string_view> objects;
  for (const TelmXlsx::BindingCell& cell : bindings.cells) {
    const TelmXlsx::BindingDetails& details = bindings.details[cell.details];
    // The path objects follow eleven fixed fields, so a reader finds them from field 11 on,
    // counting from 0.
    objects.assign(cell.pathObjects.begin(), cell.pathObjects.end());
    out.Line(
        {"cell", std::to_string(cell.sheet + 1), cell.cell, TelmXlsx::ValueKindWord(details.kind),
         TelmXlsx::BoundStateWord(details.state), details.quantity, details.unit,
         TelmXlsx::AccessWord(details.access), cell.moniker, cell.internal, cell.shown},
        objects);
  }
  for (const TelmXlsx::LayoutCells& row : bindings.layout) {
    out.Line({"layout", std::to_string(row.sheet + 1), std::to_string(row.row),
              std::to_string(row.column), row.digests});
  }
  out.Close();
}

bool ForEachLine(const std::filesystem::path& path,
                 const std::function<void(const std::vector<std::string>&)>& take) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::vector<std::string> fields;
  for (std::string line; std::getline(in, line);) {
    fields.clear();
    std::size_t start = 0;
    for (std::size_t at = line.find(TelmXlsx::kFieldSeparator); at != std::string::npos;
         at = line.find(TelmXlsx::kFieldSeparator, start)) {
      fields.push_back(TelmXlsx::Unescaped(std::string_view(line).substr(start, at - start)));
      start = at + 1;
    }
    // The text after the last tab is a field too, so an empty line gives one empty field and
    // `take` never gets an empty list.
    fields.push_back(TelmXlsx::Unescaped(std::string_view(line).substr(start)));
    take(fields);
  }
  // A loop ended by a read error leaves eof unset, which gives false.
  return in.eof();
}
