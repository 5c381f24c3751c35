#pragma once

#include <string>
#include <thread>
#include <vector>

#include "package/SheetDataSplice.h"
#include "sheets/StreamedSheets.h"

// The sheets' own parts deflated (DeflateSheetParts) on a thread of their
// own while the workbook library saves its package: neither needs the
// other, and both take long for a large workbook. On a machine that cannot
// start the thread they are deflated at once, before the save.
namespace TelmFrontEnd {

class PartsDeflation {
 public:
  // Starts deflating `parts` into `rows`; both must outlive this.
  PartsDeflation(StreamedSheets& rows, std::vector<SplicedPart>& parts);
  // Waits for the deflating, when nobody did.
  ~PartsDeflation();
  PartsDeflation(const PartsDeflation&) = delete;
  PartsDeflation& operator=(const PartsDeflation&) = delete;

  // Waits until every part is deflated; why one could not be, empty when
  // all were.
  const std::string& Problem();

 private:
  std::string problem_;
  std::thread worker_;
};

}  // namespace TelmFrontEnd
