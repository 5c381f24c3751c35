#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/SafeReplacement.h"
#include "preview/HtmlPreview.h"
#include "preview/PageOutline.h"
#include "preview/PreviewReports.h"
#include "preview/ReportMarks.h"
#include "preview/SheetPicture.h"
#include "sheets/CellStyles.h"
#include "sheets/SheetCells.h"
#include "sheets/StatusReporter.h"
#include "sheets/TemporaryFile.h"

// The preview page the host may ask for besides the workbook, or instead of
// it (host/PreviewSettings.h): it hears the cells of every worksheet as the
// workbook library gets them, under the names the workbook gives the sheets,
// so that the page and the workbook cannot disagree.
//
// Each sheet's part of the page is written as soon as the sheet is, to a
// temporary file beside the page (TemporaryFile.h: it has no name, so it
// never outlives the run), and the sheet's picture goes: the page's memory
// is that of one sheet. The top of the page, which tells of all sheets, is
// written last, before the parts copied from that file.
namespace TelmFrontEnd {

class ValueLookup;

class PreviewPage {
 public:
  // Reads what the host of process `processId` asked for; nothing without a host.
  explicit PreviewPage(std::uint32_t processId);
  // The marks and sections view the reports the page holds.
  PreviewPage(const PreviewPage&) = delete;
  PreviewPage& operator=(const PreviewPage&) = delete;

  bool Wanted() const { return !path_.empty(); }
  // The page alone: the sheets are laid out in a workbook made in memory, never saved.
  bool Only() const { return Wanted() && only_; }

  // Makes the page's partial file and the file the sheets' parts wait in;
  // false, with the cause reported as a failure, when either cannot be made.
  bool Begin(StatusReporter& report);
  // The page's folder, once begun (empty before: the current folder): where
  // a preview alone keeps what the workbook library need not hold in memory.
  const std::string& Folder() const;

  // The next worksheet, by the name the workbook gives it and the object it shows: its
  // cells are heard from `cells` as they are finally written.
  void AddSheet(SheetCells& cells, const std::string& name, const std::string& object,
                const CellStyles& styles);
  // The worksheet added last has all its cells: its part of the page is
  // written and its picture let go, so that nothing of the sheet's
  // description is needed after. Each sheet added is told written before the
  // next is added. False, with the cause reported as a failure, when the
  // part cannot be written.
  bool SheetWritten(SheetCells& cells, StatusReporter& report);

  // Writes the page, with what `report` warned of so far; false, with the cause
  // reported as a failure, when it cannot be written. An existing page is
  // replaced only once the new one is whole.
  bool Write(const std::string& caseName, StatusReporter& report);

 private:
  explicit PreviewPage(const ValueLookup& host);

  // Writes the top, the sheets' parts and the end to the partial file; the
  // cause, in words for the user, when that failed.
  std::string WriteWhole(const PageTop& top);

  std::string path_;
  bool only_ = false;
  std::string stamp_;
  std::string stampFile_;
  const std::vector<PreviewReport> reports_;
  ReportMarks marks_;
  SheetSections sections_;
  PageOutline outline_;
  std::unique_ptr<TelmFiles::SafeReplacement> file_;
  std::unique_ptr<TemporaryFile> parts_;  // the sheets' parts, in order
  std::unique_ptr<SheetPicture> sheet_;   // the sheet being written
};

}  // namespace TelmFrontEnd
