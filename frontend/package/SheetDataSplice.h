#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/StreamedSheets.h"
#include "xlsx/package/ZipPackage.h"

// Puts the parts of the streamed sheets (StreamedSheets.h, SheetParts.h) into
// the saved package: each part's text, as the workbook library lays the
// sheet out with an empty <sheetData/>, gets its rows there and the range
// they span as its dimension. The parts are read from the rows' file, never
// held in memory whole.
namespace TelmFrontEnd {

// The part `text` split around its empty <sheetData/>, with `dimension` as
// its <dimension ref>: what comes before the rows and what comes after.
// False when the part is not as the library writes a sheet without cells.
bool SplitAroundRows(std::string_view text, std::string_view dimension, std::string& head,
                     std::string& tail);

// One sheet's part: its name in the package, the pieces of the rows' file it
// is made of (the library's head, the rows, the library's tail), and once
// deflated where its deflated bytes are in that file, its checksum and size.
struct SplicedPart {
  struct Piece {
    std::uint64_t offset;
    std::uint64_t length;
  };
  std::string name;
  std::array<Piece, 3> pieces{};
  Piece deflated{};
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};

// Deflates each of `parts` (every one named) at once on several threads
// into `rows`, which holds their pieces: the parts need nothing of the
// library's package, so this may run while the library saves. Why it could
// not, empty when it did.
std::string DeflateSheetParts(StreamedSheets& rows, std::vector<SplicedPart>& parts);

// Puts each of `parts`, deflated by DeflateSheetParts, in `package`, in
// place of the part of that name there. They are read from `rows` as they
// are when the package is closed: `rows` must outlive that. Why it could
// not, empty when it did.
std::string SpliceSheetRows(TelmXlsx::ZipPackage& package, StreamedSheets& rows,
                            std::vector<SplicedPart>& parts);

}  // namespace TelmFrontEnd
