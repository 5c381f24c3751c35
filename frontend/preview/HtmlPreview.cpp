#include "preview/HtmlPreview.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "preview/HtmlText.h"
#include "preview/PreviewAssets.h"
#include "preview/ReportMarks.h"
#include "preview/SheetGrid.h"
#include "sheets/StatusReporter.h"
#include "xlsx/sheet/CellReference.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace TelmFrontEnd {

namespace {

using TelmXlsx::Access;
using TelmXlsx::BindingDetails;
using TelmXlsx::BoundState;

// The page goes to its writer in pieces of about this size.
constexpr std::size_t kPieceBytes = 1 << 20;
// Places a report names before it only counts them.
constexpr std::size_t kPlacesNamed = 10;

const char* StateWords(BoundState state) {
  switch (state) {
    case BoundState::kSpecified:
      return "Specified (the user sets it)";
    case BoundState::kAdjustable:
      return "Adjustable (the user gives a first value)";
    case BoundState::kCalculated:
      break;
  }
  return "Calculated (the case computes it)";
}

const char* AccessWords(Access access) {
  switch (access) {
    case Access::kInput:
      return "Input: telm-workbook apply writes what is typed here back into the case";
    case Access::kCalculated:
      return "Locked";
    case Access::kCut:
      return "Locked: the text is longer than a cell holds, and the cell shows its start";
    case Access::kOutOfRange:
      return "Locked: the number is beyond what a sheet holds, and the cell is empty";
    case Access::kMoniker:
      return "Locked: no host gave values, and the cell shows its moniker";
    case Access::kUnknown:
      break;
  }
  return "Locked: the moniker names no variable of the case";
}

std::string Colour(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
  return text;
}

// The rule that gives a role's cells the look of the workbook's format.
std::string RoleRule(CellRole role, const RoleLook& look) {
  std::string rule;
  if (look.fill != 0) {
    rule += "background:" + Colour(look.fill) + ";";
  }
  if (look.font != 0) {
    rule += "color:" + Colour(look.font) + ";";
  }
  if (look.bold) {
    rule += "font-weight:bold;";
  }
  if (look.italic) {
    rule += "font-style:italic;";
  }
  if (look.centred) {
    rule += "text-align:center;";
  }
  if (look.border) {
    rule +=
        "border:1px solid " + (look.borderColour != 0 ? Colour(look.borderColour) : "#000") + ";";
  }
  if (look.bottomRule) {
    rule += "border-bottom:1px solid " +
            (look.bottomColour != 0 ? Colour(look.bottomColour) : "#000") + ";";
  }
  constexpr double kDefaultPoints = 11.0;
  if (look.fontSize > 0.0 && look.fontSize != kDefaultPoints) {
    rule += "font-size:" + std::to_string(static_cast<int>(12.0 * look.fontSize / kDefaultPoints)) +
            "px;";
  }
  const std::string name = RoleClass(role);
  return "table.grid td." + name + ", .legend ." + name + " {" + rule + "}\n";
}

const char* const kRoleLegend[kCellRoles] = {
    "table title",         "heading", "label", "message", "specified input", "adjustable input",
    "calculated or locked"};

std::string SheetId(std::size_t sheet) {
  return "sheet-" + std::to_string(sheet + 1);
}

std::string CellId(std::size_t sheet, const PictureCell& cell) {
  return "s" + std::to_string(sheet + 1) + "-" + TelmXlsx::CellReference(cell.row, cell.column);
}

std::string GapTitle(const char* what, const std::string& first, const std::string& last) {
  return std::string(what) + " " + first + " to " + last + " are empty";
}

class PageWriter {
 public:
  PageWriter(const PreviewContent& content, const std::function<bool(std::string_view)>& write)
      : content_(content), write_(write), marks_(content.sheets, content.reports) {}

  bool Write() {
    Head();
    out_ += "<body>\n<header>\n";
    Summary();
    Reports();
    Notes();
    Index();
    out_ += "</header>\n<main>\n";
    for (std::size_t s = 0; s < content_.sheets.size() && ok_; ++s) {
      Sheet(s);
    }
    out_ += "</main>\n<script>";
    out_ += kPreviewScript;
    out_ += "</script>\n</body>\n</html>\n";
    Flush();
    return ok_;
  }

 private:
  void Flush() {
    if (ok_ && !out_.empty()) {
      ok_ = write_(out_);
    }
    out_.clear();
  }
  void MaybeFlush() {
    if (out_.size() >= kPieceBytes) {
      Flush();
    }
  }
  void Text(std::string_view text) { AppendHtmlText(out_, text); }
  void Attribute(std::string_view text) { AppendHtmlAttribute(out_, text); }

  void Head() {
    out_ += "<!DOCTYPE html>\n<html lang=\"en\"";
    if (!content_.stamp.empty() && !content_.stampFile.empty()) {
      out_ += " data-stamp=\"";
      Attribute(content_.stamp);
      out_ += "\" data-stamp-file=\"";
      Attribute(content_.stampFile);
      out_ += "\"";
    }
    out_ += ">\n<head>\n<meta charset=\"utf-8\">\n";
    out_ += "<meta name=\"generator\" content=\"telm-workbook preview\">\n<title>";
    Text(content_.caseName.empty() ? std::string("Workbook preview")
                                   : content_.caseName + ": workbook preview");
    out_ += "</title>\n<script>document.documentElement.classList.add('js');</script>\n<style>";
    out_ += kPreviewStyle;
    for (std::size_t role = 0; role < kCellRoles; ++role) {
      if (const RoleLook* look = LookOf(static_cast<CellRole>(role))) {
        out_ += RoleRule(static_cast<CellRole>(role), *look);
      }
    }
    out_ += "</style>\n</head>\n";
  }

  // The look of a role from the first sheet that has a cell of it; null when none has.
  const RoleLook* LookOf(CellRole role) const {
    for (const SheetPicture* sheet : content_.sheets) {
      if (sheet->Look(role).seen) {
        return &sheet->Look(role);
      }
    }
    return nullptr;
  }

  void Summary() {
    out_ += "<h1>";
    Text(content_.caseName.empty() ? std::string("The workbook")
                                   : "The workbook for \u201c" + content_.caseName + "\u201d");
    out_ += "</h1>\n<p class=\"summary\">";
    long long cells = 0;
    long long inputs = 0;
    for (const SheetPicture* sheet : content_.sheets) {
      cells += static_cast<long long>(sheet->Cells().size());
      inputs += InputCount(*sheet);
    }
    Text(Counted(static_cast<long long>(content_.sheets.size()), "worksheet") + ", " +
         Counted(cells, "cell") + ", " + Counted(inputs, "input") +
         ": each sheet as the workbook lays it out. Hover a bound cell for its variable.");
    out_ += "</p>\n<p class=\"legend\">Cells: ";
    for (std::size_t role = 0; role < kCellRoles; ++role) {
      if (LookOf(static_cast<CellRole>(role)) != nullptr) {
        out_ += "<span class=\"";
        out_ += RoleClass(static_cast<CellRole>(role));
        out_ += "\">";
        Text(kRoleLegend[role]);
        out_ += "</span>";
      }
    }
    out_ += "</p>\n";
  }

  static long long InputCount(const SheetPicture& sheet) {
    return static_cast<long long>(
        std::count_if(sheet.Cells().begin(), sheet.Cells().end(), [](const PictureCell& cell) {
          return cell.role == CellRole::kSpecified || cell.role == CellRole::kAdjustable;
        }));
  }

  void Reports() {
    out_ += "<section id=\"reports\">\n<h2>";
    Text(content_.reports.empty()
             ? std::string("Template reports")
             : "Template reports (" + std::to_string(content_.reports.size()) + ")");
    out_ += "</h2>\n";
    if (content_.reports.empty()) {
      out_ +=
          "<p class=\"none\">None: every name, element and attribute of the templates was "
          "understood.</p>\n</section>\n";
      return;
    }
    out_ += "<ol>\n";
    for (std::size_t r = 0; r < content_.reports.size(); ++r) {
      const PreviewReport& report = content_.reports[r];
      out_ += "<li id=\"report-" + std::to_string(r + 1) + "\">";
      if (!report.where.empty()) {
        out_ += "<span class=\"where\">";
        Text(report.where);
        out_ += "</span>: ";
      }
      Text(report.text);
      ReportPlaces(r);
      out_ += "</li>\n";
    }
    out_ += "</ol>\n</section>\n";
  }

  // Links to the cells a report names, or else to the sheets of its objects.
  void ReportPlaces(std::size_t r) {
    const std::vector<Place>& places = marks_.Places(r);
    const std::vector<std::size_t>& sheets = marks_.SheetsOf(r);
    if (places.empty() && sheets.empty()) {
      return;
    }
    out_ += " <span class=\"places\">(";
    out_ += places.empty() ? (sheets.size() == 1 ? "sheet " : "sheets ") : "marked at ";
    const std::size_t count = places.empty() ? sheets.size() : places.size();
    for (std::size_t i = 0; i < count && i < kPlacesNamed; ++i) {
      out_ += i == 0 ? "" : ", ";
      const std::size_t sheet = places.empty() ? sheets[i] : places[i].sheet;
      const SheetPicture& picture = *content_.sheets[sheet];
      out_ += "<a href=\"#";
      if (places.empty()) {
        out_ += SheetId(sheet) + "\">";
        Text(picture.Name());
      } else {
        const PictureCell& cell = picture.Cells()[places[i].cell];
        out_ += CellId(sheet, cell) + "\">";
        Text(picture.Name() + "!" + TelmXlsx::CellReference(cell.row, cell.column));
      }
      out_ += "</a>";
    }
    if (count > kPlacesNamed) {
      out_ += " and " + std::to_string(count - kPlacesNamed) + " more";
    }
    out_ += ")</span>";
  }

  void Notes() {
    if (content_.notes.empty()) {
      return;
    }
    out_ += "<section id=\"notes\">\n<h2>Adjusted by the front end</h2>\n<ul>\n";
    for (const std::string& note : content_.notes) {
      out_ += "<li>";
      Text(note);
      out_ += "</li>\n";
    }
    out_ += "</ul>\n</section>\n";
  }

  void Index() {
    out_ += "<nav id=\"sheets\"><ol>\n";
    for (std::size_t s = 0; s < content_.sheets.size(); ++s) {
      const SheetPicture& sheet = *content_.sheets[s];
      out_ += "<li><a href=\"#" + SheetId(s) + "\" title=\"";
      Attribute((sheet.Object().empty() ? std::string() : sheet.Object() + ": ") +
                Counted(static_cast<long long>(sheet.Cells().size()), "cell") + ", " +
                Counted(InputCount(sheet), "input"));
      out_ += "\">";
      Text(sheet.Name());
      out_ += "</a></li>\n";
    }
    out_ += "</ol></nav>\n";
    if (content_.sheets.empty()) {
      out_ += "<p>The templates gave no worksheet.</p>\n";
    }
  }

  // The class of a cell and what its title says besides its binding (the reports that mark
  // it), as the page's grid and its JSON give them.
  struct CellFace {
    std::string kind;
    std::string marks;
  };

  CellFace Face(std::size_t s, std::size_t c) const {
    const PictureCell& cell = content_.sheets[s]->Cells()[c];
    CellFace face;
    face.kind = RoleClass(cell.role);
    if (cell.isNumber) {
      face.kind += " n";
    }
    if (const std::vector<std::size_t>* reports = marks_.Of(s, c)) {
      face.kind += " marked";
      for (const std::size_t r : *reports) {
        const PreviewReport& report = content_.reports[r];
        face.marks += (face.marks.empty() ? "" : "\n") + std::string("Report ") +
                      std::to_string(r + 1) + ": " +
                      (report.where.empty() ? report.text : report.where + ": " + report.text);
      }
    }
    return face;
  }

  // A cell's title: its binding, then the reports that mark it.
  std::string Title(std::size_t s, const PictureCell& cell, const CellFace& face) const {
    std::string title;
    if (!cell.moniker.empty()) {
      title = BoundCellTitle(cell, content_.sheets[s]->Details()[cell.details]);
    }
    if (!face.marks.empty()) {
      title += (title.empty() ? "" : "\n") + face.marks;
    }
    return title;
  }

  void Sheet(std::size_t s) {
    const SheetPicture& sheet = *content_.sheets[s];
    std::vector<std::uint32_t> rows;
    std::vector<std::uint32_t> columns;
    rows.reserve(sheet.Cells().size());
    columns.reserve(sheet.Cells().size());
    for (const PictureCell& cell : sheet.Cells()) {
      rows.push_back(cell.row);
      columns.push_back(cell.column);
    }
    const std::vector<GridLine> rowLines = GridLines(std::move(rows));
    const std::vector<GridLine> columnLines = GridLines(std::move(columns));
    const bool large = sheet.Cells().size() > kLargestDrawnSheet ||
                       rowLines.size() * columnLines.size() > kLargestDrawnGrid ||
                       drawnCells_ + sheet.Cells().size() > kLargestDrawnPage;
    if (!large) {
      drawnCells_ += sheet.Cells().size();
    }

    out_ += "<section class=\"sheet\" id=\"" + SheetId(s) + "\">\n<h2>";
    Text(sheet.Name());
    if (!sheet.Object().empty()) {
      out_ += " <span class=\"object\">";
      Text("(" + sheet.Object() + ")");
      out_ += "</span>";
    }
    out_ += "</h2>\n";
    if (large) {
      out_ += "<p class=\"drawing\">";
      Text(Counted(static_cast<long long>(sheet.Cells().size()), "cell") +
           ": the sheet is drawn when it is opened.");
      out_ += "</p>\n<div class=\"grid-place\"></div>\n";
      SheetJson(s, rowLines, columnLines);
    } else if (!sheet.Cells().empty()) {
      Grid(s, rowLines, columnLines);
    } else {
      out_ += "<p>The sheet is empty.</p>\n";
    }
    out_ += "</section>\n";
    MaybeFlush();
  }

  void Grid(std::size_t s, const std::vector<GridLine>& rowLines,
            const std::vector<GridLine>& columnLines) {
    const std::vector<PictureCell>& cells = content_.sheets[s]->Cells();
    out_ += "<table class=\"grid\"><thead><tr><th class=\"corner\"></th>";
    for (const GridLine& column : columnLines) {
      if (column.Gap()) {
        out_ += "<th class=\"gap\" title=\"";
        Attribute(GapTitle("columns", TelmXlsx::ColumnLetters(column.first),
                           TelmXlsx::ColumnLetters(column.last)));
        out_ += "\">\u22ef</th>";
      } else {
        out_ += "<th>" + TelmXlsx::ColumnLetters(column.first) + "</th>";
      }
    }
    out_ += "</tr></thead><tbody>\n";
    std::size_t next = 0;  // cells are in row order, then column order, as SheetCells writes them
    for (const GridLine& row : rowLines) {
      if (row.Gap()) {
        out_ += "<tr class=\"gap\"><th title=\"";
        Attribute(GapTitle("rows", std::to_string(row.first + 1), std::to_string(row.last + 1)));
        out_ +=
            "\">\u22ef</th><td colspan=\"" + std::to_string(columnLines.size()) + "\"></td></tr>\n";
        continue;
      }
      out_ += "<tr><th>" + std::to_string(row.first + 1) + "</th>";
      for (const GridLine& column : columnLines) {
        if (column.Gap()) {
          out_ += "<td class=\"gap\"></td>";
          continue;
        }
        if (next < cells.size() && cells[next].row == row.first &&
            cells[next].column == column.first) {
          CellHtml(s, next++);
        } else {
          out_ += "<td></td>";
        }
      }
      out_ += "</tr>\n";
      MaybeFlush();
    }
    out_ += "</tbody></table>\n";
  }

  void CellHtml(std::size_t s, std::size_t c) {
    const PictureCell& cell = content_.sheets[s]->Cells()[c];
    const CellFace face = Face(s, c);
    const std::string title = Title(s, cell, face);
    out_ += "<td class=\"" + face.kind + "\"";
    if (!face.marks.empty()) {
      out_ += " id=\"" + CellId(s, cell) + "\"";
    }
    out_ += " data-ref=\"" + TelmXlsx::CellReference(cell.row, cell.column) + "\"";
    if (cell.isNumber) {
      out_ += " data-v=\"" + TelmXlsx::ShortestText(cell.number) + "\"";
    }
    if (!title.empty()) {
      out_ += " title=\"";
      Attribute(title);
      out_ += "\"";
    }
    out_ += ">";
    Text(cell.text);
    out_ += "</td>";
  }

  static void LinesJson(std::string& out, const std::vector<GridLine>& lines) {
    out += "[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out += i == 0 ? "" : ",";
      out += lines[i].Gap()
                 ? "[" + std::to_string(lines[i].first) + "," + std::to_string(lines[i].last) + "]"
                 : std::to_string(lines[i].first);
    }
    out += "]";
  }

  // {"rows": [...], "cols": [...],
  //  "cells": [[row, column, class, text, value or null, moniker, tip or -1, marks], ...],
  //  "classes": [...], "tips": [...]}
  // A bound cell's title is its moniker, a line feed and its tip (BoundCellTitle), then its
  // marks; the classes and tips come last, so that the cells go out as they are made.
  void SheetJson(std::size_t s, const std::vector<GridLine>& rowLines,
                 const std::vector<GridLine>& columnLines) {
    const SheetPicture& sheet = *content_.sheets[s];
    out_ += "<script type=\"application/json\" class=\"cells\">{\"rows\":";
    LinesJson(out_, rowLines);
    out_ += ",\"cols\":";
    LinesJson(out_, columnLines);
    out_ += ",\"cells\":[";
    std::map<std::string, std::size_t> classes;
    std::map<std::pair<std::uint32_t, const std::vector<std::string>*>, std::size_t> tips;
    for (std::size_t c = 0; c < sheet.Cells().size(); ++c) {
      const PictureCell& cell = sheet.Cells()[c];
      const CellFace face = Face(s, c);
      const std::size_t kind = classes.emplace(face.kind, classes.size()).first->second;
      out_ += c == 0 ? "[" : ",[";
      out_ += std::to_string(cell.row) + "," + std::to_string(cell.column) + "," +
              std::to_string(kind) + ",";
      AppendScriptJsonString(out_, cell.text);
      out_ += ",";
      if (cell.isNumber) {
        AppendScriptJsonString(out_, TelmXlsx::ShortestText(cell.number));
      } else {
        out_ += "null";
      }
      out_ += ",";
      AppendScriptJsonString(out_, cell.moniker);
      if (cell.moniker.empty()) {
        out_ += ",-1,";
      } else {
        const auto key = std::make_pair(cell.details, cell.entries);
        out_ += "," + std::to_string(tips.emplace(key, tips.size()).first->second) + ",";
      }
      AppendScriptJsonString(out_, face.marks);
      out_ += "]";
      MaybeFlush();
    }
    out_ += "],\"classes\":[";
    std::vector<const std::string*> byNumber(classes.size());
    for (const auto& [name, number] : classes) {
      byNumber[number] = &name;
    }
    for (std::size_t i = 0; i < byNumber.size(); ++i) {
      out_ += i == 0 ? "" : ",";
      AppendScriptJsonString(out_, *byNumber[i]);
    }
    out_ += "],\"tips\":[";
    std::vector<std::string> tipTexts(tips.size());
    for (const auto& [key, number] : tips) {
      tipTexts[number] = BindingTip(sheet.Details()[key.first], key.second);
    }
    for (std::size_t i = 0; i < tipTexts.size(); ++i) {
      out_ += i == 0 ? "" : ",";
      AppendScriptJsonString(out_, tipTexts[i]);
    }
    out_ += "]}</script>\n";
  }

  const PreviewContent& content_;
  const std::function<bool(std::string_view)>& write_;
  ReportMarks marks_;
  std::string out_;
  std::size_t drawnCells_ = 0;  // in the grids the page holds as they are
  bool ok_ = true;
};

}  // namespace

std::string BindingTip(const BindingDetails& details, const std::vector<std::string>* entries) {
  std::string tip = StateWords(details.state);
  tip += "\nKind: ";
  tip += TelmXlsx::ValueKindWord(details.kind);
  if (!details.unit.empty()) {
    tip += ", in " + details.unit;
  }
  if (!details.quantity.empty()) {
    tip += " (" + details.quantity + ")";
  }
  tip += "\n";
  tip += AccessWords(details.access);
  if (entries != nullptr && !entries->empty()) {
    tip += "\nEntries: ";
    for (std::size_t i = 0; i < entries->size(); ++i) {
      tip += (i == 0 ? "" : " | ") + (*entries)[i];
    }
  }
  return tip;
}

std::string BoundCellTitle(const PictureCell& cell, const BindingDetails& details) {
  return std::string(cell.moniker) + "\n" + BindingTip(details, cell.entries);
}

bool WritePreviewPage(const PreviewContent& content,
                      const std::function<bool(std::string_view)>& write) {
  return PageWriter(content, write).Write();
}

}  // namespace TelmFrontEnd
