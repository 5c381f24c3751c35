/*
 * Runs the bundled example from end to end: it loads the example case, pairs templates with its
 * objects, writes the workbook description and then has the plug-in write the workbook. The
 * description comes first and does not depend on the Excel front end, so a run without one still
 * ends as done. Problems met while preparing leave as InputError; how the plug-in's run ended
 * comes back as an outcome, which the last switch turns into a message and a status.
 */
#include <filesystem>
#include <iostream>

#include "AppError.h"
#include "Commands.h"
#include "DescriptionIndent.h"
#include "ExampleTemplates.h"
#include "OutputPath.h"
#include "ProgramLayout.h"
#include "TextTable.h"
#include "WorkbookFileName.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCaseFile = "gas-plant.case.json";
constexpr const char* kDescriptionFile = "gas-plant-description.xml";
constexpr const char* kWorkbookFile = "gas-plant.xlsx";

// The error_code overload reports failure without throwing, so the message can name the folder.
// Missing parent folders are made too, and a folder that already exists is accepted.
void MakeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder)) {
    throw InputError("the demo folder " + folder.string() +
                     " cannot be made: " + (error ? error.message() : "something else is there"));
  }
}

// The examples installed with the program, or linked into the build tree.
fs::path BundledExamples() {
  const fs::path examples = ExamplesFolder();
  if (examples.empty()) {
    throw InputError(
        "the demo cannot find its examples: the system does not say where this program is "
        "(/proc/self/exe cannot be read)");
  }
  return examples;
}

}  // namespace

// The examples are located before the folder is made, so a run that cannot find them leaves no
// empty folder behind.
ExitCode RunDemo(const DemoOptions& options) {
  const fs::path examples = BundledExamples();
  const fs::path folder(options.folder);
  MakeFolder(folder);
  ProgressDisplay display(options.quiet);
  const fs::path casePath = examples / kCaseFile;
  std::unique_ptr<SimulationCase> plant = LoadCase(casePath.string(), display);

  std::vector<TemplateForObject> pairs = FindExampleTemplates(examples / "templates", *plant);
  if (pairs.empty()) {
    std::cout << "The example templates (" << (examples / "templates").string()
              << ") are not there; the demo uses a small set of its own, written to "
              << (folder / "templates").string() << "\n";
    pairs = WriteBuiltInTemplates(folder / "templates");
  }
  // Parallel lists: templates[i] is laid out for objects[i], so both must grow together.
  std::vector<std::string> templates;
  std::vector<ObjectChoice> objects;
  std::cout << "Demo: the example case \"" << plant->Name().Str() << "\" (" << casePath.string()
            << ")\nwith " << pairs.size() << " templates from "
            << fs::path(pairs.front().templatePath).parent_path().string() << "\n";
  TextTable table({"Template", "Object"});
  for (const TemplateForObject& pair : pairs) {
    templates.push_back(pair.templatePath);
    objects.push_back({ObjectChoice::By::kObject, pair.object});
    table.AddRow({fs::path(pair.templatePath).filename().string(), pair.object});
  }
  table.Print(std::cout, "  ");
  std::cout << std::endl;

  // The case moves into `inputs` here and `plant` is null afterwards; later code has to use
  // inputs.plant.
  const WorkbookInputs inputs = MakeWorkbookInputs(std::move(plant), templates, objects);
  const std::string description = (folder / kDescriptionFile).string();
  const std::string workbook =
      WorkbookFileFor((folder / kWorkbookFile).string(), WorkbookHasMacros()).path;
  // The files this run reads. Both outputs are compared with them before the description is
  // written, so a clash over the workbook's name also stops the run in time.
  std::vector<std::string> read = templates;
  read.push_back(casePath.string());
  for (const std::string& output : {description, workbook}) {
    CheckOutputIsNoInput(output, read);
    CheckOutputPath(output);
    PrepareToWrite(output, display);
  }
  WriteDescription(*BuildGenerator(inputs, display), description, display);
  // Works on the saved file by its path, so it has to follow WriteDescription.
  IndentDescription(description, display);
  display.ClearLine();
  std::cout << "Wrote the workbook description " << description
            << "\n  (XML, one element to a line: open it in a text editor or a web browser)"
            << std::endl;

  TellFrontEnd(casePath.string(), true);
  const WorkbookOutcome outcome =
      GenerateThroughPlugin(inputs, inputs.plant->Name(), workbook, read, display);
  display.PrintSummary();
  switch (outcome.result) {
    // The path the front end wrote is preferred; when it could not be found, the name that was
    // asked for is shown.
    case WorkbookResult::kWritten:
      std::cout << "Wrote the workbook "
                << (outcome.workbook.empty() ? outcome.file : outcome.workbook)
                << "\n  (open it with Excel or LibreOffice Calc)\n";
      return kExitDone;
    case WorkbookResult::kNoFrontEnd:
      // The demo shows what this installation can do: the description is that.
      std::cout << "Only the description was written, no workbook: "
                << NoFrontEndExplanation(outcome) << ".\n";
      return kExitDone;
    case WorkbookResult::kTemplateProblem:
      display.Error(outcome.templateProblem);
      break;
    // Both end with kExitError; the demo has no separate status for a cancelled run.
    case WorkbookResult::kCancelled:
    case WorkbookResult::kFailed:
      break;
  }
  return kExitError;
}
