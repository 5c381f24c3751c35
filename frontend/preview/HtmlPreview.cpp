/*
 * Writes the preview of a workbook as one HTML page, in three steps that must follow each other:
 * WritePageTop opens the page and its main element, SheetSections::Write adds a section for each
 * sheet, and WritePageEnd closes what the top opened. The text gathers in a buffer that Pieces
 * hands to the caller's PageWrite, so a large page is not held whole. A sheet becomes a table, or
 * JSON for the page's script when it or the page has grown too large. Links from the reports and
 * the index work because both sides build their ids with SheetId and CellId.
 */
#include "preview/HtmlPreview.h"

#include <cstdio>
#include <map>
#include <utility>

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

// The calculated state leaves the switch for the last return, which also gives any value outside
// the enumeration a text.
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
  // Exactly enough for "#", six digits and the closing null; the mask below keeps a value with
  // higher bits set from needing more. 0xFF1F4E78 gives "#1F4E78".
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
  return text;
}

// The rule that gives a role's cells the look of the workbook's format.
std::string RoleRule(CellRole role, const RoleLook& look) {
  std::string rule;
  // A colour of 0 counts as not set here, so black as a fill or font colour adds no declaration.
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
  // Must come after the border above: the border shorthand sets all four edges, and the later
  // declaration replaces the bottom one.
  if (look.bottomRule) {
    rule += "border-bottom:1px solid " +
            (look.bottomColour != 0 ? Colour(look.bottomColour) : "#000") + ";";
  }
  constexpr double kDefaultPoints = 11.0;
  if (look.fontSize > 0.0 && look.fontSize != kDefaultPoints) {
    // Scales so that 11 points become 12 pixels, and cuts the fraction: 14 points give 12 * 14 /
    // 11 = 15.27, written as 15px.
    rule += "font-size:" + std::to_string(static_cast<int>(12.0 * look.fontSize / kDefaultPoints)) +
            "px;";
  }
  const std::string name = RoleClass(role);
  return "table.grid td." + name + ", .legend ." + name + " {" + rule + "}\n";
}

// Indexed by the number of a CellRole, so the order here must follow the enumeration's.
const char* const kRoleLegend[kCellRoles] = {
    "table title",         "heading", "label", "message", "specified input", "adjustable input",
    "calculated or locked"};

// Counts from 1 while sheets are numbered from 0: sheet 0 has the id "sheet-1", and its cells' ids
// start with "s1-".
std::string SheetId(std::size_t sheet) {
  return "sheet-" + std::to_string(sheet + 1);
}

std::string CellId(std::size_t sheet, std::uint32_t row, std::uint16_t column) {
  return "s" + std::to_string(sheet + 1) + "-" + TelmXlsx::CellReference(row, column);
}

std::string GapTitle(const char* what, const std::string& first, const std::string& last) {
  return std::string(what) + " " + first + " to " + last + " are empty";
}

// The page's text as it is made, handed to its writer in pieces.
class Pieces {
 public:
  // Keeps a reference to the writer, which must outlive this object; the functions at the end of
  // the file use each one within a single call.
  explicit Pieces(const PageWrite& write) : write_(write) {}

  // Hands over what is left; false when the writer refused a piece.
  bool Finish() {
    Flush();
    return ok_;
  }

 protected:
  // Once the writer has refused a piece it is not called again: ok_ stays false, and later text is
  // still made but dropped here, so the buffer does not grow without end.
  void Flush() {
    if (ok_ && !out_.empty()) {
      ok_ = write_(out_);
    }
    out_.clear();
  }
  // Called between whole items such as a table row, a list entry or a JSON cell. A piece therefore
  // exceeds kPieceBytes by the last item at most within such loops, and longer stretches without a
  // call simply add to it.
  void MaybeFlush() {
    if (out_.size() >= kPieceBytes) {
      Flush();
    }
  }
  void Text(std::string_view text) { AppendHtmlText(out_, text); }
  void Attribute(std::string_view text) { AppendHtmlAttribute(out_, text); }

  // Markup is appended to this directly; names, cell texts and other data go through Text or
  // Attribute, or a JSON string inside a script, so that their characters are not read as markup.
  std::string out_;

 private:
  const PageWrite& write_;
  bool ok_ = true;
};

// The head of the page and the top of its body: the summary, the reports, the
// notes and the index of the sheets, up to where the sheets' parts begin.
class TopWriter : public Pieces {
 public:
  TopWriter(const PageTop& top, const PageWrite& write) : Pieces(write), top_(top) {}

  bool Write() {
    Head();
    out_ += "<body>\n<header>\n";
    Summary();
    Reports();
    Notes();
    Index();
    out_ += "</header>\n<main>\n";
    return Finish();
  }

 private:
  void Head() {
    out_ += "<!DOCTYPE html>\n<html lang=\"en\"";
    // The two attributes go together: with either the stamp or its file missing, neither is
    // written.
    if (!top_.stamp.empty() && !top_.stampFile.empty()) {
      out_ += " data-stamp=\"";
      Attribute(top_.stamp);
      out_ += "\" data-stamp-file=\"";
      Attribute(top_.stampFile);
      out_ += "\"";
    }
    out_ += ">\n<head>\n<meta charset=\"utf-8\">\n";
    out_ += "<meta name=\"generator\" content=\"telm-workbook preview\">\n<title>";
    Text(top_.caseName.empty() ? std::string("Workbook preview")
                               : top_.caseName + ": workbook preview");
    out_ += "</title>\n<script>document.documentElement.classList.add('js');</script>\n<style>";
    out_ += kPreviewStyle;
    // The role rules follow the fixed style, so that they win over its rules of equal weight. A
    // role for which LookOf gives null gets no rule here and no entry in the legend.
    for (std::size_t role = 0; role < kCellRoles; ++role) {
      if (const RoleLook* look = top_.outline.LookOf(static_cast<CellRole>(role))) {
        out_ += RoleRule(static_cast<CellRole>(role), *look);
      }
    }
    out_ += "</style>\n</head>\n";
  }

  void Summary() {
    out_ += "<h1>";
    Text(top_.caseName.empty() ? std::string("The workbook")
                               : "The workbook for \u201c" + top_.caseName + "\u201d");
    out_ += "</h1>\n<p class=\"summary\">";
    Text(Counted(static_cast<long long>(top_.outline.Sheets().size()), "worksheet") + ", " +
         Counted(top_.outline.Cells(), "cell") + ", " + Counted(top_.outline.Inputs(), "input") +
         ": each sheet as the workbook lays it out. Hover a bound cell for its variable.");
    out_ += "</p>\n<p class=\"legend\">Cells: ";
    for (std::size_t role = 0; role < kCellRoles; ++role) {
      if (top_.outline.LookOf(static_cast<CellRole>(role)) != nullptr) {
        out_ += "<span class=\"";
        out_ += RoleClass(static_cast<CellRole>(role));
        out_ += "\">";
        Text(kRoleLegend[role]);
        out_ += "</span>";
      }
    }
    out_ += "</p>\n";
  }

  void Reports() {
    const std::vector<PreviewReport>& reports = top_.reports;
    out_ += "<section id=\"reports\">\n<h2>";
    Text(reports.empty() ? std::string("Template reports")
                         : "Template reports (" + std::to_string(reports.size()) + ")");
    out_ += "</h2>\n";
    if (reports.empty()) {
      out_ +=
          "<p class=\"none\">None: every name, element and attribute of the templates was "
          "understood.</p>\n</section>\n";
      return;
    }
    out_ += "<ol>\n";
    for (std::size_t r = 0; r < reports.size(); ++r) {
      const PreviewReport& report = reports[r];
      // The number counts from 1, as in the "Report 1: ..." lines that Face puts in the titles of
      // marked cells, so a reader can go from one to the other.
      out_ += "<li id=\"report-" + std::to_string(r + 1) + "\">";
      if (!report.where.empty()) {
        out_ += "<span class=\"where\">";
        Text(report.where);
        out_ += "</span>: ";
      }
      Text(report.text);
      ReportPlaces(r);
      out_ += "</li>\n";
      MaybeFlush();
    }
    out_ += "</ol>\n</section>\n";
  }

  // Links to the cells a report names, or else to the sheets of its objects.
  void ReportPlaces(std::size_t r) {
    // The type needs its namespace here, as the method of the same name hides it inside the class.
    const TelmFrontEnd::ReportPlaces& cells = top_.marks.Places(r);
    const TelmFrontEnd::ReportPlaces& sheets = top_.marks.SheetsOf(r);
    if (cells.count == 0 && sheets.count == 0) {
      return;
    }
    const bool atCells = cells.count != 0;
    const TelmFrontEnd::ReportPlaces& named = atCells ? cells : sheets;
    out_ += " <span class=\"places\">(";
    out_ += atCells ? "marked at " : (sheets.count == 1 ? "sheet " : "sheets ");
    for (std::size_t i = 0; i < named.first.size(); ++i) {
      out_ += i == 0 ? "" : ", ";
      const Place& place = named.first[i];
      // The sheet number of a place indexes the outline and also makes the link's target, so
      // SheetSections::Write must be given the same number for that sheet.
      const std::string& name = top_.outline.Sheets()[place.sheet].name;
      out_ += "<a href=\"#";
      if (atCells) {
        out_ += CellId(place.sheet, place.row, place.column) + "\">";
        Text(name + "!" + TelmXlsx::CellReference(place.row, place.column));
      } else {
        out_ += SheetId(place.sheet) + "\">";
        Text(name);
      }
      out_ += "</a>";
    }
    // The count covers all places while the list holds the first ones only. If kPlacesNamed were
    // 5, a count of 12 would end in "and 7 more".
    if (named.count > kPlacesNamed) {
      out_ += " and " + std::to_string(named.count - kPlacesNamed) + " more";
    }
    out_ += ")</span>";
  }

  void Notes() {
    if (top_.notes.empty()) {
      return;
    }
    out_ += "<section id=\"notes\">\n<h2>Adjusted by the front end</h2>\n<ul>\n";
    for (const std::string& note : top_.notes) {
      out_ += "<li>";
      Text(note);
      out_ += "</li>\n";
      MaybeFlush();
    }
    out_ += "</ul>\n</section>\n";
  }

  void Index() {
    const std::vector<OutlinedSheet>& sheets = top_.outline.Sheets();
    out_ += "<nav id=\"sheets\"><ol>\n";
    for (std::size_t s = 0; s < sheets.size(); ++s) {
      const OutlinedSheet& sheet = sheets[s];
      out_ += "<li><a href=\"#" + SheetId(s) + "\" title=\"";
      Attribute((sheet.object.empty() ? std::string() : sheet.object + ": ") +
                Counted(sheet.cells, "cell") + ", " + Counted(sheet.inputs, "input"));
      out_ += "\">";
      Text(sheet.name);
      out_ += "</a></li>\n";
      MaybeFlush();
    }
    out_ += "</ol></nav>\n";
    if (sheets.empty()) {
      out_ += "<p>The templates gave no worksheet.</p>\n";
    }
  }

  const PageTop& top_;
};

// One sheet's part of the page: its grid, or its JSON for a sheet the page's
// script draws when it is opened.
class SheetWriter : public Pieces {
 public:
  SheetWriter(const std::vector<PreviewReport>& reports, std::size_t number,
              const SheetPicture& sheet, const SheetMarks& marks, std::size_t& drawnCells,
              const PageWrite& write)
      : Pieces(write),
        reports_(reports),
        s_(number),
        sheet_(sheet),
        marks_(marks),
        drawnCells_(drawnCells) {}

  bool Write() {
    std::vector<std::uint32_t> rows;
    std::vector<std::uint32_t> columns;
    rows.reserve(sheet_.Cells().size());
    columns.reserve(sheet_.Cells().size());
    // Each cell adds its row and column, so a row of five cells is entered five times; GridLines
    // turns these lists into the lines to show, each a single row or column or a gap.
    for (const PictureCell& cell : sheet_.Cells()) {
      rows.push_back(cell.row);
      columns.push_back(cell.column);
    }
    const std::vector<GridLine> rowLines = GridLines(std::move(rows));
    const std::vector<GridLine> columnLines = GridLines(std::move(columns));
    // The second limit is for sparse sheets: 1,000 cells on a diagonal are few, but need 1,000
    // rows by 1,000 columns, a million squares. The third bounds the whole page, so a modest sheet
    // can also be left to the script when the sheets before it have used the room.
    const bool large = sheet_.Cells().size() > kLargestDrawnSheet ||
                       rowLines.size() * columnLines.size() > kLargestDrawnGrid ||
                       drawnCells_ + sheet_.Cells().size() > kLargestDrawnPage;
    // Only sheets written as grids count towards the page's limit; a sheet too large for it leaves
    // the room to smaller ones after it.
    if (!large) {
      drawnCells_ += sheet_.Cells().size();
    }

    out_ += "<section class=\"sheet\" id=\"" + SheetId(s_) + "\">\n<h2>";
    Text(sheet_.Name());
    if (!sheet_.Object().empty()) {
      out_ += " <span class=\"object\">";
      Text("(" + sheet_.Object() + ")");
      out_ += "</span>";
    }
    out_ += "</h2>\n";
    if (large) {
      out_ += "<p class=\"drawing\">";
      Text(Counted(static_cast<long long>(sheet_.Cells().size()), "cell") +
           ": the sheet is drawn when it is opened.");
      out_ += "</p>\n<div class=\"grid-place\"></div>\n";
      SheetJson(rowLines, columnLines);
    } else if (!sheet_.Cells().empty()) {
      Grid(rowLines, columnLines);
    } else {
      out_ += "<p>The sheet is empty.</p>\n";
    }
    out_ += "</section>\n";
    return Finish();
  }

 private:
  // The class of a cell and what its title says besides its binding (the reports that mark
  // it), as the page's grid and its JSON give them.
  struct CellFace {
    std::string kind;
    std::string marks;
  };

  // Shared by the grid and the JSON so that both give a cell the same class and marks. A number
  // cell named by a report gets its role's class followed by " n marked". The index `c` is the
  // cell's place in Cells(), which is also the key of marks_.
  CellFace Face(std::size_t c) const {
    const PictureCell& cell = sheet_.Cells()[c];
    CellFace face;
    face.kind = RoleClass(cell.role);
    if (cell.isNumber) {
      face.kind += " n";
    }
    if (const auto marked = marks_.find(c); marked != marks_.end()) {
      face.kind += " marked";
      for (const std::size_t r : marked->second) {
        const PreviewReport& report = reports_[r];
        // One line for each report, parted by line feeds, with the report's index raised by 1 to
        // match the numbers in the list at the top.
        face.marks += (face.marks.empty() ? "" : "\n") + std::string("Report ") +
                      std::to_string(r + 1) + ": " +
                      (report.where.empty() ? report.text : report.where + ": " + report.text);
      }
    }
    return face;
  }

  // A cell's title: its binding, then the reports that mark it.
  std::string Title(const PictureCell& cell, const CellFace& face) const {
    // Stays empty for a cell that has neither a binding nor a mark, and CellHtml then leaves the
    // attribute out.
    std::string title;
    if (!cell.moniker.empty()) {
      title = BoundCellTitle(cell, sheet_.Details()[cell.details]);
    }
    if (!face.marks.empty()) {
      title += (title.empty() ? "" : "\n") + face.marks;
    }
    return title;
  }

  void Grid(const std::vector<GridLine>& rowLines, const std::vector<GridLine>& columnLines) {
    const std::vector<PictureCell>& cells = sheet_.Cells();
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
    // This index moves on only when a cell's row and column are met. With cells in A1 and C1,
    // column A takes the first, B is written blank and C takes the second. A cell out of order, or
    // a second one at the same place, would hold the index still and leave the rest of the grid
    // blank.
    std::size_t next = 0;  // cells are in row order, then column order, as SheetCells writes them
    for (const GridLine& row : rowLines) {
      if (row.Gap()) {
        out_ += "<tr class=\"gap\"><th title=\"";
        Attribute(GapTitle("rows", std::to_string(row.first + 1), std::to_string(row.last + 1)));
        // A gap column counts as one line here as it does in the other rows, so the span covers
        // them all; the row's own heading is a separate cell.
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
          CellHtml(next++);
        } else {
          out_ += "<td></td>";
        }
      }
      out_ += "</tr>\n";
      MaybeFlush();
    }
    out_ += "</tbody></table>\n";
  }

  void CellHtml(std::size_t c) {
    const PictureCell& cell = sheet_.Cells()[c];
    const CellFace face = Face(c);
    const std::string title = Title(cell, face);
    out_ += "<td class=\"" + face.kind + "\"";
    // Only marked cells need an id, as the links of the reports are what point at single cells.
    if (!face.marks.empty()) {
      out_ += " id=\"" + CellId(s_, cell.row, cell.column) + "\"";
    }
    out_ += " data-ref=\"" + TelmXlsx::CellReference(cell.row, cell.column) + "\"";
    if (cell.isNumber) {
      // The number itself, where the cell's text shows it as formatted and perhaps rounded.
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

  // Writes a line as its number from 0 and a gap as a pair: rows 0 and 1, a gap from 2 to 8, then
  // row 9 become [0,1,[2,8],9]. The headings of a grid show the same rows counted from 1.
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
  void SheetJson(const std::vector<GridLine>& rowLines, const std::vector<GridLine>& columnLines) {
    // HTML does not decode entities inside a script element, so the strings below go through
    // AppendScriptJsonString and not through Text.
    out_ += "<script type=\"application/json\" class=\"cells\">{\"rows\":";
    LinesJson(out_, rowLines);
    out_ += ",\"cols\":";
    LinesJson(out_, columnLines);
    out_ += ",\"cells\":[";
    std::map<std::string, std::size_t> classes;
    // Keyed by the details' index and the address of the entries, which is cheaper than comparing
    // texts: cells sharing both share one tip, while equal lists at different addresses get a tip
    // each. The addresses must stay valid until the tips are written below.
    std::map<std::pair<std::uint32_t, const std::vector<std::string>*>, std::size_t> tips;
    for (std::size_t c = 0; c < sheet_.Cells().size(); ++c) {
      const PictureCell& cell = sheet_.Cells()[c];
      const CellFace face = Face(c);
      // The map's size before the insertion is the next free number, and a class already there
      // keeps its own: the classes a, b, a get 0, 1, 0. The tips are numbered the same way.
      const std::size_t kind = classes.emplace(face.kind, classes.size()).first->second;
      out_ += c == 0 ? "[" : ",[";
      out_ += std::to_string(cell.row) + "," + std::to_string(cell.column) + "," +
              std::to_string(kind) + ",";
      AppendScriptJsonString(out_, cell.text);
      out_ += ",";
      // A number goes as quoted text, the same as data-v holds in a grid; null marks a cell that
      // is not a number.
      if (cell.isNumber) {
        AppendScriptJsonString(out_, TelmXlsx::ShortestText(cell.number));
      } else {
        out_ += "null";
      }
      out_ += ",";
      AppendScriptJsonString(out_, cell.moniker);
      if (cell.moniker.empty()) {
        // No tip belongs to an unbound cell, and -1 cannot be mistaken for one, as tips count from
        // 0.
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
    // The map runs in the order of the names, but the cells refer to numbers given by first use,
    // so the names are put back in that order. Each number below the size was given once, so no
    // pointer stays null, and the names stay in the map while these point at them.
    std::vector<const std::string*> byNumber(classes.size());
    for (const auto& [name, number] : classes) {
      byNumber[number] = &name;
    }
    for (std::size_t i = 0; i < byNumber.size(); ++i) {
      out_ += i == 0 ? "" : ",";
      AppendScriptJsonString(out_, *byNumber[i]);
    }
    out_ += "],\"tips\":[";
    // The tip texts are made only now, once for each tip however many cells share it.
    std::vector<std::string> tipTexts(tips.size());
    for (const auto& [key, number] : tips) {
      tipTexts[number] = BindingTip(sheet_.Details()[key.first], key.second);
    }
    for (std::size_t i = 0; i < tipTexts.size(); ++i) {
      out_ += i == 0 ? "" : ",";
      AppendScriptJsonString(out_, tipTexts[i]);
    }
    out_ += "]}</script>\n";
  }

  const std::vector<PreviewReport>& reports_;
  const std::size_t s_;  // the sheet's number on the page, from 0
  const SheetPicture& sheet_;
  const SheetMarks& marks_;
  // A reference to the count that SheetSections keeps, so that it carries over from one sheet to
  // the next.
  std::size_t& drawnCells_;  // in the grids the page holds as they are
};

}  // namespace

// Puts the state, the kind, the access and the entries on lines of their own. With the unit kPa
// and the quantity pressure the second line ends in ", in kPa (pressure)"; an empty unit or
// quantity is left out, as is the last line when `entries` is null or empty.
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

bool WritePageTop(const PageTop& top, const PageWrite& write) {
  return TopWriter(top, write).Write();
}

// Sheets share the room for drawn cells in the order of these calls, so the order decides which of
// them become grids. False means that the writer refused a piece, and the page is then incomplete.
bool SheetSections::Write(std::size_t number, const SheetPicture& sheet, const SheetMarks& marks,
                          const PageWrite& write) {
  return SheetWriter(reports_, number, sheet, marks, drawnCells_, write).Write();
}

bool WritePageEnd(const PageWrite& write) {
  // The script comes after the sheets' sections, so their elements and JSON are already in the
  // page when it runs.
  std::string end = "</main>\n<script>";
  end += kPreviewScript;
  end += "</script>\n</body>\n</html>\n";
  return write(end);
}

}  // namespace TelmFrontEnd
