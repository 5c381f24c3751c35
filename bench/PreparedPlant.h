#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A synthetic plant made ready to time: written with its job file, generated
// once (that run is not counted), its bound cells counted from the
// description, and its workbook copied and read back into the files the
// anchors and the floor are handed (AnchorCells.h):
//   ours.xlsx            the first workbook, as later runs write it again
//   visible-cells.txt    its visible sheets' cells
//   binding-facts.txt    its bindings, for the anchors to build the form again
//   bindings-cells.txt   its bindings sheet's cells, for the floor to copy
struct PreparedPlant {
  std::filesystem::path folder;  // the files above and the runs' log
  std::filesystem::path plant;   // plant.case.json, the templates and plant.job.json
  std::filesystem::path log;     // the output of every run
  std::int64_t boundCells = 0;   // the description's cells
  std::int64_t visibleCells = 0;
  std::int64_t bindings = 0;  // the cells the bindings sheet names
  std::size_t sheets = 0;     // the visible sheets
  std::string failure;        // what went wrong, for a person; empty when ready
};

// Prepares a plant of about `targetCells` bound cells in `folder`; without
// `readBack`, only ours.xlsx is written of the files above.
PreparedPlant PreparePlant(std::int64_t targetCells, const std::filesystem::path& folder,
                           bool readBack = true);

// The edits `apply` is timed with: as many as a user might make in a session.
inline constexpr int kAppliedEdits = 1000;

// The programs beside this one.
std::filesystem::path ThisProgram();
std::filesystem::path TelmWorkbookProgram();

// `telm-workbook COMMAND --job plant.job.json ... --quiet`, run in the plant's folder;
// `program` is another build's telm-workbook, or this build's by default.
std::vector<std::string> JobCommand(const std::string& command,
                                    const std::vector<std::string>& options = {},
                                    const std::filesystem::path& program = TelmWorkbookProgram());

// Writes edited.xlsx: a copy of ours.xlsx with `edits` number inputs changed
// (bench/edit_inputs.py); the failure for a person, empty when written.
std::string WriteEditedWorkbook(const PreparedPlant& prepared, int edits);

// `telm-workbook apply` of edited.xlsx into `output` (in the prepared folder);
// `program` as for JobCommand.
std::vector<std::string> ApplyCommand(const PreparedPlant& prepared,
                                      const std::string& output = "applied.case.json",
                                      const std::filesystem::path& program = TelmWorkbookProgram());

// The floor (LibxlsxwriterAnchor.h) on the prepared files, writing floor.xlsx.
std::vector<std::string> FloorCommand(const PreparedPlant& prepared);
