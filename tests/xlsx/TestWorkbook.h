#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small workbook packages for the reader's tests, written part by part with
// libzip: the parts a workbook needs to be found, and whatever a test gives.

struct TestSheet {
  std::string name;
  std::string sheetData;  // what <sheetData> holds
  std::string target;     // its relationship's target; "" for worksheets/sheetN.xml
  std::string part;       // its zip entry; "" for worksheets/sheetN.xml beside the main part
};

class TestWorkbook {
 public:
  // A sheet, after those given before it.
  TestWorkbook& Sheet(TestSheet sheet);
  // The shared strings' items ("<si>...</si>..."); a workbook has none without.
  TestWorkbook& SharedStrings(std::string items, std::string target = "sharedStrings.xml",
                              std::string part = "");
  // The main part, as the package's relationships name it (xl/workbook.xml).
  TestWorkbook& MainPart(std::string part);
  // A part given whole, in place of what would be made, or added.
  TestWorkbook& Replace(std::string part, std::string content);
  TestWorkbook& Remove(std::string part);

  std::map<std::string, std::string> Parts() const;
  // Parts are stored uncompressed when `stored`, so that a test finds their bytes in the file.
  void Write(const std::string& path, bool stored = false) const;

 private:
  std::string Folder() const;

  std::string mainPart_ = "xl/workbook.xml";
  std::vector<TestSheet> sheets_;
  std::optional<std::string> sharedItems_;
  std::string sharedTarget_;
  std::string sharedPart_;
  std::map<std::string, std::string> replaced_;
  std::vector<std::string> removed_;
};

std::string XmlEscaped(std::string_view text);
// <c r="REFERENCE" t="inlineStr"> holding the text.
std::string InlineCell(std::string_view reference, std::string_view text);
// The bindings sheet: a note in A1, then the texts in A2, A3 ...
TestSheet BindingsSheet(const std::vector<std::string>& texts);
// The bindings' texts for bound cells given as (sheet, cell), one details for all.
std::vector<std::string> BindingsTexts(
    const std::vector<std::pair<std::string, std::string>>& cells);

// Replaces the first `from` in the file by `to`, of the same length.
void PatchFile(const std::string& path, std::string_view from, std::string_view to);
// Sets the uncompressed size that the local and central headers record for the entry.
void PatchDeclaredSize(const std::string& path, std::string_view entry, std::uint32_t size);
