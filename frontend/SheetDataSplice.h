#pragma once

#include <zip.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "StreamedSheets.h"

// Puts the rows of the streamed sheets (StreamedSheets.h) into the saved
// package: each sheet's part, as the workbook library wrote it with an empty
// <sheetData/>, gets its rows there and the range they span as its
// dimension. The parts are read from the rows' file while the archive is
// closed, never held in memory whole.
namespace TelmFrontEnd {

// The part of the worksheet at `partNumber` (from 1) among the workbook's.
std::string WorksheetPart(std::uint32_t partNumber);

// The part `text` split around its empty <sheetData/>, with `dimension` as
// its <dimension ref>: what comes before the rows and what comes after.
// False when the part is not as the library writes a sheet without cells.
bool SplitAroundRows(std::string_view text, std::string_view dimension, std::string& head,
                     std::string& tail);

// Replaces the parts of every sheet in `rows` in `archive`; they are read
// from `rows` (which keeps the library's heads and tails too) when the
// archive is closed, so `rows` must outlive that. Why it could not, empty
// when it did.
std::string SpliceSheetRows(zip_t* archive, StreamedSheets& rows);

}  // namespace TelmFrontEnd
