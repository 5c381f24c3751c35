// inspect: what a template author needs to know of a case and its objects.
#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";

ProgramResult Inspect(std::vector<std::string> object) {
  std::vector<std::string> arguments{"inspect", "--case", kCase};
  arguments.insert(arguments.end(), object.begin(), object.end());
  return RunProgram(arguments);
}

void ExpectLine(const std::string& out, const std::string& key,
                const std::vector<std::string>& parts) {
  const std::string line = LineWith(out, key);
  ASSERT_NE(line, "") << key << "\n" << out;
  for (const std::string& part : parts) {
    EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
  }
}

TEST(Inspect, ListsTheObjectsOfTheCaseWithTheirTypes) {
  const ProgramResult run = Inspect({});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\"Gas plant\""), std::string::npos);
  ExpectLine(run.out, "T-100 ", {"Column"});
  ExpectLine(run.out, "FP-100 ", {"FluidPackage"});
  ExpectLine(run.out, "Lab-Sample ", {"Stream", "not attachable"});
}

TEST(Inspect, ShowsAnObjectsVariablesDimensionsUnitsAndMonikers) {
  const ProgramResult run = Inspect({"T-100"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectLine(run.out, "  KValue ", {"numbers", "Component 0-5, Stage 0-4", "/T-100:KValue[*,*]"});
  ExpectLine(run.out, "labelled by Feed/FluidPackage", {":StageName[*]"});
  ExpectLine(run.out, "  StageTemperature ", {" K ", "Stage 0-4", "calculated"});
  ExpectLine(run.out, "  Feed ", {"attachment", "/T-100:Feed"});
  ExpectLine(run.out, "attached to Sep-Liquid", {"Stream"});
  ExpectLine(run.out, "  CondenserSpecification ", {"enumeration", "specified"});
  ExpectLine(run.out, "entries", {"Reflux ratio", "Distillate rate", "Reboiler duty"});
  ExpectLine(run.out, "KeySpec", {":RefluxRatio", "\"Reflux ratio\"", ":Description"});
}

TEST(Inspect, AnAttachedObjectIsShownAsTheWorksheetObjectsTemplateNamesIt) {
  const ProgramResult run = Inspect({"T-100/Feed"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("T-100/Feed is Sep-Liquid, a Stream"), std::string::npos) << run.out;
  ExpectLine(run.out, "  Feed:Temperature ", {" K ", "/T-100/Feed:Temperature"});
}

TEST(Inspect, AVariableWhoseTypeTheObjectSetsHasTheObjectsUnit) {
  const ProgramResult run = Inspect({"E-100"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectLine(run.out, "  Duty ", {" kW "});
  ExpectLine(run.out, "  PressureDrop ", {" kPa ", "defaulted"});
}

}  // namespace
