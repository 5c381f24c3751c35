/*
 * Loads cases, turns templates into description files, and compares measurements at three sizes.
 */
#include "growth/GrowthFixture.h"

#include "driver/InterfaceGenerator.h"

SimulationCase& GrowthTest::Load(const std::string& json) {
  // Destroys the old case before the new one is built, so the two never exist together; references
  // from an earlier Load end here.
  plant.reset();
  plant = LoadCaseText(json, "growth.case.json");
  return *plant;
}

std::string GrowthTest::Describe(const std::string& templateText, const char* object) {
  ModelObject* start = plant->FindObject(object);
  if (start == nullptr) {
    return "";
  }
  const std::string templatePath = folder.Write("template.xml", templateText);
  const std::string descriptionPath = (folder.Path() / "description.xml").string();
  OrvexToExcelTransform::InterfaceGenerator generator;
  generator.AddPage(Text(templatePath), start);
  return generator.PrintOutToFile(Text(descriptionPath)) ? descriptionPath : "";
}

double GrowthFactor(int size, const std::function<std::int64_t(int)>& measure) {
  const auto single = static_cast<double>(measure(size));
  const auto twice = static_cast<double>(measure(2 * size));
  const auto fourTimes = static_cast<double>(measure(4 * size));
  // Measurements of 150, 200 and 300 give 100 / 50 = 2; without growth in the first step, the
  // result is 0.
  return twice > single ? (fourTimes - twice) / (twice - single) : 0.0;
}
