#pragma once

#include <filesystem>

// The anchor of bare libxlsxwriter: writes the visible cells of a cells file
// (AnchorCells.h) into `output`, each sheet kept in memory as the library
// does by default, and when `bindings` is given, the hidden bindings sheet
// built with the bindings form's writer and written row by row to disk, as
// the front end does. Runs as `telm-benchmark --anchor-libxlsxwriter ...`;
// returns the process's exit status.
int RunLibxlsxwriterAnchor(const std::filesystem::path& visible,
                           const std::filesystem::path& output,
                           const std::filesystem::path* bindings);

// The floor that the targets compare `generate` and `apply` with: the visible
// cells of a cells file kept in memory, sheet by sheet, then the cells of our
// own bindings sheet (a cells file of that one sheet, row by row), text for
// text, with the sheet in constant-memory mode and hidden. The library takes
// that mode from the workbook's options as each sheet is added, so it is
// switched on just before the bindings sheet: the sheets before it stay in
// memory. No formats, drop-downs, lists sheet, defined names, protection,
// column widths or front page. Runs as `telm-benchmark --floor ...`; returns
// the process's exit status.
// What the tables say of the floor.
inline constexpr const char* kFloorNote =
    "the floor: bare libxlsxwriter writing our visible cells (its sheets in memory) and our "
    "bindings sheet's cells\n  (that sheet in constant-memory mode); it leaves out the formats, "
    "drop-downs and their lists sheet,\n  defined names, protection, column widths and printing "
    "set-up";

int RunLibxlsxwriterFloor(const std::filesystem::path& visible,
                          const std::filesystem::path& bindingsCells,
                          const std::filesystem::path& output);
