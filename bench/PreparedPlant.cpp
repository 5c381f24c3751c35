/*
 * Sets up the folder that the timed runs of whole processes start from, and builds the command
 * lines for them. PreparePlant writes a plant, generates its workbook once, counts the bound cells
 * and keeps a copy, ours.xlsx, which it can also read back into cells files. The command builders
 * rely on those files: FloorCommand names the cells files, written only on reading back, and
 * ApplyCommand names edited.xlsx, which WriteEditedWorkbook makes from the copy. Failures of the
 * child processes and of the reading back travel as text, empty for success, to be tested before
 * the other results are used.
 */
#include "PreparedPlant.h"

#include <libxml/xmlreader.h>
#include <malloc.h>

#include <exception>

#include "AnchorCells.h"
#include "ChildProcess.h"
#include "SyntheticCase.h"
#include "WorkbookContents.h"

namespace {

namespace fs = std::filesystem;

// The bound cells of a workbook description: its Cell elements; -1 when it
// cannot be read.
std::int64_t DescriptionCells(const fs::path& description) {
  // Reads the file as a stream, node by node, so a large description is not held in memory as a
  // tree.
  xmlTextReaderPtr reader = xmlReaderForFile(description.c_str(), nullptr, XML_PARSE_NONET);
  if (reader == nullptr) {
    return -1;
  }
  std::int64_t cells = 0;
  int read = 0;
  while ((read = xmlTextReaderRead(reader)) == 1) {
    // Adds 1 for an opening Cell tag and 0 otherwise; closing tags have another node type and are
    // not counted twice.
    cells += xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
             xmlStrEqual(xmlTextReaderConstLocalName(reader), BAD_CAST "Cell");
  }
  xmlFreeTextReader(reader);
  // The reader ends with 0 at the end of the file and a negative number on an error, so a file
  // that breaks off gives -1 and not a partial count.
  return read == 0 ? cells : -1;
}

// Reading the workbook may throw, which PreparePlant catches. The contents are freed on return, so
// HandBackFreedMemory has work to do only after this call.
void WriteAnchorInputs(PreparedPlant& prepared) {
  const fs::path& folder = prepared.folder;
  const WorkbookContents contents = ReadWorkbookContents(folder / "ours.xlsx");
  WriteVisibleCells(contents, folder / "visible-cells.txt");
  WriteBindingFacts(contents.bindings, folder / "binding-facts.txt");
  WriteSheetCells({contents.bindingsSheet}, folder / "bindings-cells.txt");
  for (const ShownSheet& sheet : contents.sheets) {
    prepared.visibleCells += static_cast<std::int64_t>(sheet.cells.size());
  }
  prepared.bindings = static_cast<std::int64_t>(contents.bindings.cells.size());
  prepared.sheets = contents.sheets.size();
}

// A child's peak memory, as the system tells it, is at least what this
// process had resident when it forked: the workbook's contents, once read,
// are handed back to the system so that the figures of the runs are theirs.
void HandBackFreedMemory() {
  malloc_trim(0);
}

}  // namespace

fs::path ThisProgram() {
  return fs::read_symlink("/proc/self/exe");
}

// Expected beside the benchmark, in the same folder.
fs::path TelmWorkbookProgram() {
  return ThisProgram().parent_path() / "telm-workbook";
}

// The job file is named without a folder, so the command has to run inside the plant's folder.
// Options go before --quiet: describe --job plant.job.json --output description.xml --quiet.
std::vector<std::string> JobCommand(const std::string& command,
                                    const std::vector<std::string>& options,
                                    const fs::path& program) {
  std::vector<std::string> argv = {program.string(), command, "--job", "plant.job.json"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back("--quiet");
  return argv;
}

PreparedPlant PreparePlant(std::int64_t targetCells, const fs::path& folder, bool readBack) {
  PreparedPlant prepared;
  prepared.folder = folder;
  prepared.plant = folder / "plant";
  prepared.log = folder / "runs.log";
  fs::create_directories(folder);
  WriteSyntheticPlant(SizeForCells(targetCells), prepared.plant);
  const ProcessFigures first = RunProcess(JobCommand("generate"), prepared.plant, prepared.log);
  if (!first.succeeded) {
    // The later steps need the workbook this run was to write, so preparing ends here.
    prepared.failure = "telm-workbook generate --job " + first.failure;
    return prepared;
  }
  // The description counts the bound cells, whatever the bindings sheet can hold.
  const ProcessFigures described = RunProcess(
      JobCommand("describe", {"--output", "description.xml"}), prepared.plant, prepared.log);
  prepared.boundCells =
      described.succeeded ? DescriptionCells(prepared.plant / "description.xml") : -1;
  // Covers both -1, for no readable count, and a description with no cells at all.
  if (prepared.boundCells <= 0) {
    prepared.failure = "the description's cells could not be counted (telm-workbook describe: " +
                       (described.succeeded ? std::string("no cells") : described.failure) + ")";
    return prepared;
  }
  fs::remove(prepared.plant / "description.xml");
  try {
    // A copy to read, as the later runs write the workbook again (its front
    // page gives the time it was written).
    fs::copy_file(prepared.plant / "plant.xlsx", folder / "ours.xlsx",
                  fs::copy_options::overwrite_existing);
    // Without it the cells files are not written and the visible cells, bindings and sheets are
    // not counted.
    if (readBack) {
      WriteAnchorInputs(prepared);
      HandBackFreedMemory();
    }
  } catch (const std::exception& error) {
    prepared.failure = std::string("the workbook could not be read back: ") + error.what();
  }
  return prepared;
}

// Returns an empty text on success. The edits go to a second file, so ours.xlsx stays as
// generated.
std::string WriteEditedWorkbook(const PreparedPlant& prepared, int edits) {
  const ProcessFigures editing =
      RunProcess({TELM_BENCH_PYTHON, std::string(TELM_BENCH_DIR) + "/edit_inputs.py",
                  (prepared.folder / "ours.xlsx").string(),
                  (prepared.folder / "edited.xlsx").string(), std::to_string(edits)},
                 prepared.folder, prepared.log);
  return editing.succeeded ? "" : "the inputs could not be edited (" + editing.failure + ")";
}

// The case is named relative to the plant's folder, where the command has to run; both workbooks
// lie one level up.
std::vector<std::string> ApplyCommand(const PreparedPlant& prepared, const std::string& output,
                                      const fs::path& program) {
  return {program.string(), "apply",
          "--case",         "plant.case.json",
          "--workbook",     (prepared.folder / "edited.xlsx").string(),
          "--output",       (prepared.folder / output).string(),
          "--quiet"};
}

// Starts this same program again; main takes the three paths in this order.
std::vector<std::string> FloorCommand(const PreparedPlant& prepared) {
  return {ThisProgram().string(), "--floor", (prepared.folder / "visible-cells.txt").string(),
          (prepared.folder / "bindings-cells.txt").string(),
          (prepared.folder / "floor.xlsx").string()};
}
