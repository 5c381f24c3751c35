#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "preview/SheetPicture.h"
#include "sheets/CellStyles.h"
#include "sheets/SheetCells.h"
#include "sheets/StatusReporter.h"

// The preview page the host may ask for besides the workbook, or instead of
// it (host/PreviewSettings.h): it hears the cells of every worksheet as the
// workbook library gets them, under the names the workbook gives the sheets,
// so that the page and the workbook cannot disagree.
namespace TelmFrontEnd {

class PreviewPage {
 public:
  // Reads what the host of process `processId` asked for; nothing without a host.
  explicit PreviewPage(std::uint32_t processId);

  bool Wanted() const { return !path_.empty(); }
  // The page alone: the sheets are laid out in a workbook made in memory, never saved.
  bool Only() const { return Wanted() && only_; }

  // The next worksheet, by the name the workbook gives it and the object it shows: its
  // cells are heard from `cells` as they are finally written.
  void AddSheet(SheetCells& cells, const std::string& name, const std::string& object,
                const CellStyles& styles);

  // Writes the page, with what `report` warned of so far; false, with the cause
  // reported as a failure, when it cannot be written. An existing page is
  // replaced only once the new one is whole.
  bool Write(const std::string& caseName, StatusReporter& report);

 private:
  std::string path_;
  bool only_ = false;
  std::uint32_t processId_;
  std::string stamp_;
  std::string stampFile_;
  std::deque<SheetPicture> sheets_;  // a deque: each stays where its SheetCells hears it
};

}  // namespace TelmFrontEnd
