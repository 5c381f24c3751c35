#pragma once

#include <xlsxwriter.h>

#include <memory>
#include <string>
#include <vector>

#include "package/SheetDataSplice.h"
#include "sheets/StreamedSheets.h"

// The worksheet parts the front end writes itself, each once: its head
// (sheetPr, dimension, views, format, columns), its cells, and its tail
// (protection, validations, margins, page setup, header and footer). The
// cells are streamed to the rows' file (StreamedSheets.h); the head and tail
// are what the workbook library writes for a sheet of no workbook that was
// set up as the sheet is (DetachedSheet), laid out on a thread of its own
// (SheetLayouts.h) and kept in the rows' file beside the cells. Later
// additions to the sheets' parts come here too. At the save each part is deflated from its pieces
// and put in the package (SheetDataSplice.h); the workbook's own sheet of that name stays empty,
// there only to be named in the workbook's parts, and its part is never used.
namespace TelmFrontEnd {

// A worksheet of the library that belongs to no workbook, the twin of one
// that does: every setting of the sheet goes to it.
class DetachedSheet {
 public:
  DetachedSheet(lxw_workbook* workbook, const lxw_worksheet* twin);
  ~DetachedSheet();
  DetachedSheet(const DetachedSheet&) = delete;
  DetachedSheet& operator=(const DetachedSheet&) = delete;

  // Null when there was not enough memory for it.
  lxw_worksheet* Sheet() const { return sheet_; }
  const lxw_worksheet* Twin() const { return twin_; }

 private:
  lxw_worksheet* sheet_;
  const lxw_worksheet* twin_;
};

class SheetLayouts;

class SheetParts {
 public:
  explicit SheetParts(StreamedSheets& rows);
  ~SheetParts();
  SheetParts(const SheetParts&) = delete;
  SheetParts& operator=(const SheetParts&) = delete;

  // Ends the rows of the sheet `setup` was set up for, which were the last
  // streamed, and has its head and tail laid out, to be kept in the rows'
  // file. False (with Problem) when something could not be written or kept,
  // or `setup` has no sheet (there was no memory for it).
  bool Add(std::unique_ptr<DetachedSheet> setup);

  // Why a part could not be made, empty while all is well.
  const std::string& Problem() const { return problem_; }

  // Once every head and tail is kept, names each part after its sheet's
  // place in `workbook`, whose last sheet has been added; the parts, in the
  // order they were added.
  std::vector<SplicedPart>& NameParts(const lxw_workbook* workbook);

 private:
  void Keep(bool all);

  StreamedSheets& rows_;
  std::unique_ptr<SheetLayouts> layouts_;
  std::vector<SplicedPart> parts_;
  std::vector<const lxw_worksheet*> twins_;  // of each part
  std::string problem_;
};

}  // namespace TelmFrontEnd
