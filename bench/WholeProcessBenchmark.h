#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// The generator as a user runs it: `telm-workbook generate` on a synthetic
// plant as a process of its own, start-up, case loading and teardown
// included, by turns with the programs a user would write instead (the
// anchors), each writing the very same visible cells, without and with the
// bindings sheet.
struct WholeProcessSize {
  std::int64_t targetCells = 0;  // the size asked for
  std::int64_t boundCells = 0;
  double seconds = 0.0;    // median wall time
  double peakBytes = 0.0;  // median peak memory
};

struct WholeProcessOptions {
  int runs = 3;
  bool anchors = true;
  // Where the plant, the workbooks and the log go; empty for a temporary
  // folder that is removed afterwards (kept when a run failed).
  std::filesystem::path keep;
};

// Prints the table of one size; nothing when ours could not run.
std::optional<WholeProcessSize> RunWholeProcess(std::int64_t targetCells,
                                                const WholeProcessOptions& options);

// Prints the seconds and bytes per bound cell of the last size against those
// of the size of 100 thousand cells (or else the first).
void PrintPerCellGrowth(const std::vector<WholeProcessSize>& sizes);
