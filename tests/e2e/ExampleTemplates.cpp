/*
 * Lists the example templates with their objects, builds the file paths from directories fixed at
 * compile time, and writes a description by giving a new generator one page and printing it to a
 * file.
 */
#include "e2e/ExampleTemplates.h"

#include "driver/InterfaceGenerator.h"

const std::vector<ExampleTemplate>& ExampleTemplates() {
  // Built once, on the first call, so the returned reference stays valid. A name serves for both
  // the template and its expected file.
  static const std::vector<ExampleTemplate> templates = {
      {"placement-and-sections", "T-100"},
      {"layouts", "Inlet-Gas"},
      {"sub-objects-and-filters", "V-100"},
      {"data-groups", "T-100"},
      {"stage-profiles", "T-100"},
      {"unique-tags", "E-100"},
      {"labels", "E-100"},
  };
  return templates;
}

std::string SampleCasePath() {
  return TELM_EXAMPLES_DIR "/gas-plant.case.json";
}

std::string TemplatePath(const ExampleTemplate& example) {
  return std::string(TELM_EXAMPLES_DIR "/templates/") + example.name + ".xml";
}

std::string ExpectedPath(const ExampleTemplate& example) {
  return std::string(TELM_TEST_DATA_DIR "/e2e/") + example.name + ".expected.xml";
}

bool WriteDescription(const ExampleTemplate& example, const SimulationCase& plant,
                      const std::string& path) {
  ModelObject* object = plant.FindObject(example.object);
  // An unknown object ends the call before the output file is touched.
  if (object == nullptr) {
    return false;
  }
  OrvexToExcelTransform::InterfaceGenerator generator;
  generator.AddPage(Text(TemplatePath(example).c_str()), object);
  return generator.PrintOutToFile(Text(path.c_str()));
}

std::string TestNameOf(const ExampleTemplate& example) {
  std::string name = example.name;
  // GoogleTest allows only letters, digits and underscores in parameter names, so "data-groups"
  // becomes "data_groups".
  for (char& c : name) {
    if (c == '-') {
      c = '_';
    }
  }
  return name;
}
