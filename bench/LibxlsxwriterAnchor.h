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
