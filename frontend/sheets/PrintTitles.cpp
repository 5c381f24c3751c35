#include "sheets/PrintTitles.h"

#include "sheets/XmlText.h"

namespace TelmFrontEnd {

namespace {

// `text` as XML character data.
std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  ForXmlText(text, [&](std::string_view piece) { escaped += piece; });
  return escaped;
}

std::string DefinedNames(const std::vector<PrintTitle>& titles) {
  std::string names;
  for (const PrintTitle& title : titles) {
    names += "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"" +
             std::to_string(title.sheetIndex) + "\">" + XmlEscaped(PrintTitleRange(title)) +
             "</definedName>";
  }
  return names;
}

}  // namespace

std::string PrintTitleRange(const PrintTitle& title) {
  // Quoted always, as any name may be; a quote in it is doubled.
  std::string range = "'";
  for (const char c : title.sheetName) {
    range += c;
    if (c == '\'') {
      range += '\'';
    }
  }
  return range + "'!$" + std::to_string(title.firstRow + 1) + ":$" +
         std::to_string(title.lastRow + 1);
}

std::string WithPrintTitles(std::string_view workbook, const std::vector<PrintTitle>& titles) {
  if (titles.empty()) {
    return std::string(workbook);
  }
  // Into the library's own defined names, when it wrote some; else after the sheets.
  std::size_t at = workbook.find("</definedNames>");
  std::string inserted = DefinedNames(titles);
  if (at == std::string_view::npos) {
    constexpr std::string_view kSheetsEnd = "</sheets>";
    at = workbook.find(kSheetsEnd);
    if (at == std::string_view::npos) {
      return std::string();
    }
    at += kSheetsEnd.size();
    inserted = "<definedNames>" + inserted + "</definedNames>";
  }
  return Spliced(workbook, at, at, inserted);
}

}  // namespace TelmFrontEnd
