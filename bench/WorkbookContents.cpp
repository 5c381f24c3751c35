#include "WorkbookContents.h"

#include <libxml/xmlreader.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace {

constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// One part of the package, read as a stream of XML nodes.
class PartReader {
 public:
  // Null reader when the package has no such part.
  PartReader(zip_t* archive, const std::string& name) : name_(name) {
    zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
    if (file != nullptr) {
      // The reader takes the file over: it pulls bytes through Read and closes it through Close
      // when freed, so the archive must outlive this object.
      reader_ = xmlReaderForIO(&Read, &Close, file, name.c_str(), nullptr, XML_PARSE_NONET);
    }
  }
  PartReader(const PartReader&) = delete;
  PartReader& operator=(const PartReader&) = delete;
  ~PartReader() { xmlFreeTextReader(reader_); }

  bool Exists() const { return reader_ != nullptr; }

  // The next node; false at the end. Throws when the part is not well-formed.
  bool Next() {
    // A null reader also makes this return -1, so a missing part would be reported as malformed;
    // callers ask Exists first.
    const int read = xmlTextReaderRead(reader_);
    if (read < 0) {
      throw WorkbookContentsError("the part " + name_ + " is not well-formed XML");
    }
    return read == 1;
  }
  bool AtStart(const char* element) const {
    return xmlTextReaderNodeType(reader_) == XML_READER_TYPE_ELEMENT && Named(element);
  }
  bool AtEnd(const char* element) const {
    // An empty element gets no end node of its own, so its start node counts as its end too;
    // AtStart and AtEnd both hold there.
    return (xmlTextReaderNodeType(reader_) == XML_READER_TYPE_END_ELEMENT ||
            (xmlTextReaderNodeType(reader_) == XML_READER_TYPE_ELEMENT &&
             xmlTextReaderIsEmptyElement(reader_) == 1)) &&
           Named(element);
  }
  bool IsEmptyElement() const { return xmlTextReaderIsEmptyElement(reader_) == 1; }
  std::string Attribute(const char* name, const char* space = nullptr) const {
    xmlChar* value = space == nullptr
                         ? xmlTextReaderGetAttribute(reader_, BAD_CAST name)
                         : xmlTextReaderGetAttributeNs(reader_, BAD_CAST name, BAD_CAST space);
    std::string text = value == nullptr ? "" : reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
  }
  // The text inside the current element.
  std::string Text() const {
    // Reads the element's content without moving the current node, so the following Next still
    // steps into that content.
    xmlChar* value = xmlTextReaderReadString(reader_);
    std::string text = value == nullptr ? "" : reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
  }

 private:
  bool Named(const char* element) const {
    return xmlStrEqual(xmlTextReaderConstLocalName(reader_), BAD_CAST element) == 1;
  }
  static int Read(void* file, char* buffer, int length) {
    return static_cast<int>(
        zip_fread(static_cast<zip_file_t*>(file), buffer, static_cast<zip_uint64_t>(length)));
  }
  static int Close(void* file) { return zip_fclose(static_cast<zip_file_t*>(file)); }

  std::string name_;
  xmlTextReaderPtr reader_ = nullptr;
};

// A cell as the sheet's XML has it, its value resolved.
struct SheetCell {
  std::uint32_t row = 0;
  std::uint16_t column = 0;
  ShownCell value;
};

// Takes capital letters followed by digits and nothing else. "BC12" gives letters = 2 * 26 + 3 =
// 55, so column 54, and row 11. When it returns false, row and column are left as they were.
bool ParseReference(const std::string& reference, std::uint32_t& row, std::uint16_t& column) {
  std::size_t i = 0;
  unsigned letters = 0;
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
    letters = letters * 26 + static_cast<unsigned>(reference[i] - 'A' + 1);
  }
  unsigned number = 0;
  const auto [end, error] =
      std::from_chars(reference.data() + i, reference.data() + reference.size(), number);
  // from_chars stops at the first character that is no digit, so the check of end turns away
  // "A1:B2"; a row number of 0 is refused because number - 1 would wrap round.
  if (i == 0 || letters == 0 || error != std::errc() ||
      end != reference.data() + reference.size() || number == 0) {
    return false;
  }
  row = number - 1;
  column = static_cast<std::uint16_t>(letters - 1);
  return true;
}

// The workbook's relationships by their id, as paths in the package.
std::map<std::string, std::string> SheetPaths(zip_t* archive) {
  std::map<std::string, std::string> paths;
  PartReader rels(archive, "xl/_rels/workbook.xml.rels");
  while (rels.Exists() && rels.Next()) {
    if (rels.AtStart("Relationship")) {
      const std::string target = rels.Attribute("Target");
      // A leading slash means a path from the package's root, and zip entry names carry none.
      // Other targets are relative to xl/, so "worksheets/sheet1.xml" becomes
      // "xl/worksheets/sheet1.xml".
      paths[rels.Attribute("Id")] = target.starts_with('/') ? target.substr(1) : "xl/" + target;
    }
  }
  return paths;
}

struct SheetEntry {
  std::string name;
  std::string path;
  bool hidden = false;
};

std::vector<SheetEntry> SheetList(zip_t* archive) {
  const std::map<std::string, std::string> paths = SheetPaths(archive);
  std::vector<SheetEntry> sheets;
  PartReader workbook(archive, "xl/workbook.xml");
  if (!workbook.Exists()) {
    throw WorkbookContentsError("the package has no xl/workbook.xml: it is no workbook");
  }
  while (workbook.Next()) {
    if (workbook.AtStart("sheet")) {
      const auto path = paths.find(workbook.Attribute("id", kRelationshipsNamespace));
      if (path == paths.end()) {
        throw WorkbookContentsError("the sheet \"" + workbook.Attribute("name") +
                                    "\" names no part of the package");
      }
      const std::string state = workbook.Attribute("state");
      // A missing state means visible; "hidden" and "veryHidden" both count as hidden.
      sheets.push_back(
          {workbook.Attribute("name"), path->second, !state.empty() && state != "visible"});
    }
  }
  return sheets;
}

// The texts of <t> elements inside the current element up to its end, rich
// text runs joined, phonetic hints left out.
std::string RunTexts(PartReader& part, const char* element) {
  std::string text;
  bool phonetic = false;
  // With no end node to stop at, the loop below would run on into the elements that follow and
  // take their texts.
  if (part.IsEmptyElement()) {
    return text;
  }
  while (part.Next() && !part.AtEnd(element)) {
    if (part.AtStart("rPh")) {
      // An empty rPh has no later end that would reset the flag, so it must not set it.
      phonetic = !part.IsEmptyElement();
    } else if (part.AtEnd("rPh")) {
      phonetic = false;
    } else if (part.AtStart("t") && !phonetic) {
      text += part.Text();
    }
  }
  return text;
}

std::vector<std::string> SharedStrings(zip_t* archive) {
  std::vector<std::string> strings;
  PartReader part(archive, "xl/sharedStrings.xml");
  while (part.Exists() && part.Next()) {
    if (part.AtStart("si")) {
      // Each si adds one entry, even when its text is empty, since the cells' indexes count them
      // all.
      strings.push_back(RunTexts(part, "si"));
    }
  }
  return strings;
}

// Calls `take` for every cell of the sheet at `path` that holds a value.
void ReadCells(zip_t* archive, const std::string& path, const std::vector<std::string>& shared,
               const std::function<void(SheetCell&)>& take) {
  PartReader part(archive, path);
  if (!part.Exists()) {
    throw WorkbookContentsError("the package has no part " + path);
  }
  while (part.Next()) {
    if (!part.AtStart("c")) {
      continue;
    }
    SheetCell cell;
    const std::string reference = part.Attribute("r");
    if (!ParseReference(reference, cell.row, cell.column)) {
      throw WorkbookContentsError("a cell of " + path + " has the reference \"" + reference +
                                  "\", which this reader does not take");
    }
    const std::string type = part.Attribute("t");
    bool hasValue = false;
    std::string value;
    if (!part.IsEmptyElement()) {
      // Reads on to the cell's end. A formula's own element is passed over, so a formula cell
      // counts by its stored result alone.
      while (part.Next() && !part.AtEnd("c")) {
        if (part.AtStart("v")) {
          value = part.Text();
          hasValue = true;
        } else if (part.AtStart("is")) {
          value = RunTexts(part, "is");
          hasValue = true;
        }
      }
    }
    if (!hasValue) {
      continue;
    }
    if (type.empty() || type == "n") {
      cell.value.isNumber = true;
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), cell.value.number);
      // The whole text must parse: "12x" leaves end short of the last character and is refused, as
      // is an empty value.
      if (error != std::errc() || end != value.data() + value.size()) {
        throw WorkbookContentsError("the number \"" + value + "\" of " + path + " " + reference +
                                    " is no number");
      }
    } else if (type == "s") {
      std::size_t index = 0;
      std::from_chars(value.data(), value.data() + value.size(), index);
      if (index >= shared.size()) {
        throw WorkbookContentsError("the cell " + reference + " of " + path +
                                    " names a shared text the workbook does not have");
      }
      cell.value.text = shared[index];
    } else if (type == "b") {
      cell.value.text = value == "1" ? "TRUE" : "FALSE";
    } else {
      cell.value.text = std::move(value);  // "str", "inlineStr" and "e"
    }
    take(cell);
  }
}

// The bindings sheet's cells from row 2 on, gathered as they come and joined
// in the form's order: column A from row 2 down, then column B ...
class BindingsCollector {
 public:
  void Take(SheetCell& cell) {
    if (cell.row != 0) {
      texts_.emplace_back(cell.column, cell.row, cell.value.text);
    }
  }

  TelmXlsx::BindingsDocument Finish() {
    std::sort(texts_.begin(), texts_.end(), [](const auto& a, const auto& b) {
      return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    std::string joined;
    for (const auto& text : texts_) {
      joined += std::get<2>(text);
    }
    texts_.clear();
    try {
      return TelmXlsx::ParseBindings(joined);
    } catch (const TelmXlsx::BindingsFormError& error) {
      throw WorkbookContentsError(std::string("the bindings sheet: ") + error.what());
    }
  }

 private:
  std::vector<std::tuple<std::uint16_t, std::uint32_t, std::string>> texts_;
};

void SortByRows(ShownSheet& sheet) {
  std::stable_sort(sheet.cells.begin(), sheet.cells.end(),
                   [](const ShownCell& a, const ShownCell& b) {
                     return std::pair(a.row, a.column) < std::pair(b.row, b.column);
                   });
}

}  // namespace

WorkbookContents ReadWorkbookContents(const std::filesystem::path& workbook) {
  int error = 0;
  Archive archive(zip_open(workbook.c_str(), ZIP_RDONLY, &error), &zip_discard);
  if (archive == nullptr) {
    throw WorkbookContentsError(workbook.string() + " cannot be opened as a workbook (zip error " +
                                std::to_string(error) + ")");
  }
  const std::vector<std::string> shared = SharedStrings(archive.get());
  WorkbookContents contents;
  std::vector<SheetEntry> bindingsSheets;
  for (const SheetEntry& entry : SheetList(archive.get())) {
    if (entry.name == TelmXlsx::kBindingsSheet) {
      bindingsSheets.push_back(entry);
    } else if (!entry.hidden) {
      ShownSheet& sheet = contents.sheets.emplace_back();
      sheet.name = entry.name;
      ReadCells(archive.get(), entry.path, shared, [&](SheetCell& cell) {
        cell.value.row = cell.row;
        cell.value.column = cell.column;
        sheet.cells.push_back(std::move(cell.value));
      });
      SortByRows(sheet);
    }
  }
  for (const SheetEntry& entry : bindingsSheets) {
    BindingsCollector collector;
    ShownSheet& cells = contents.bindingsSheet;
    cells = ShownSheet{entry.name, {}};
    ReadCells(archive.get(), entry.path, shared, [&](SheetCell& cell) {
      collector.Take(cell);
      cell.value.row = cell.row;
      cell.value.column = cell.column;
      cells.cells.push_back(std::move(cell.value));
    });
    SortByRows(cells);
    contents.bindings = collector.Finish();
  }
  return contents;
}
