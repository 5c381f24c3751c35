// inspect: what a template author needs to know of a case and its objects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

namespace {

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";

// The object arguments go after the fixed ones, so an empty list inspects the whole case, while
// {"T-100", "--format", "json"} names an object and picks the output form in one call.
ProgramResult Inspect(std::vector<std::string> object) {
  std::vector<std::string> arguments{"inspect", "--case", kCase};
  arguments.insert(arguments.end(), object.begin(), object.end());
  return RunProgram(arguments);
}

// LineWith gives the first line that holds the key and this looks no further, so a key has to be
// specific enough to meet its own line first. The assertion on an empty line leaves this helper
// alone: the calling test is marked failed but carries on with its next line.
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
  // The space that ends each key stops a longer name or a path from matching: "T-100 " does not
  // match "T-100/Feed".
  ExpectLine(run.out, "T-100 ", {"Column"});
  ExpectLine(run.out, "FP-100 ", {"FluidPackage"});
  ExpectLine(run.out, "Lab-Sample ", {"Stream", "not attachable"});
}

TEST(Inspect, ShowsAnObjectsVariablesDimensionsUnitsAndMonikers) {
  const ProgramResult run = Inspect({"T-100"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Ranges are printed with both ends included and count from zero, so "Stage 0-4" is five stages.
  // The moniker has one star for each dimension, here two.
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

namespace {

// The same facts for tools, as JSON: one document on standard output, nothing else there.
TEST(Inspect, JsonGivesToolsTheObjectsAndEveryFieldOfAVariable) {
  const ProgramResult list = Inspect({"--format", "json"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // The parser throws on text before or after the document, so parsing the whole of standard
  // output also proves that nothing else was printed there.
  const nlohmann::json objects = nlohmann::json::parse(list.out);
  EXPECT_EQ(objects["case"], "Gas plant");
  ASSERT_TRUE(objects["objects"].is_array());
  EXPECT_EQ(objects["objects"][0]["name"], "FP-100");
  EXPECT_EQ(objects["objects"][0]["type"], "FluidPackage");

  const nlohmann::json column = nlohmann::json::parse(Inspect({"T-100", "--format", "json"}).out);
  EXPECT_EQ(column["moniker"], "/T-100/");
  // Returns a copy of the first variable whose "data" equals the name, or a null value if none
  // does. Reading a key of that constant null value throws, so a missing variable fails the test.
  const auto variable = [&](const nlohmann::json& object, const std::string& data) {
    for (const nlohmann::json& each : object["variables"]) {
      if (each["data"] == data) {
        return each;
      }
    }
    return nlohmann::json();
  };
  const nlohmann::json specification = variable(column, "CondenserSpecification");
  EXPECT_EQ(specification["kind"], "enumeration");
  EXPECT_EQ(specification["state"], "specified");
  // The size has to be asserted before the entries are indexed, because indexing a constant JSON
  // array past its end is undefined.
  ASSERT_EQ(specification["entries"].size(), 3u);
  EXPECT_EQ(specification["entries"][0]["text"], "Reflux ratio");
  const nlohmann::json stages = variable(column, "StageTemperature");
  ASSERT_EQ(stages["dimensions"].size(), 1u);
  EXPECT_EQ(stages["dimensions"][0]["first"], 0);

  const nlohmann::json feed =
      nlohmann::json::parse(Inspect({"T-100/Feed", "--format", "json"}).out);
  // The variables of an attached object carry this prefix in their own names, which is why the
  // lookup below asks for "Feed:Temperature" and not "Temperature".
  EXPECT_EQ(feed["dataPrefix"], "Feed:");
  const nlohmann::json temperature = variable(feed, "Feed:Temperature");
  EXPECT_EQ(temperature["unit"], "K");
  EXPECT_EQ(temperature["moniker"], "/T-100/Feed:Temperature");
  EXPECT_EQ(variable(feed, "Feed:FluidPackage")["attachedTo"]["name"], "FP-100");
}

}  // namespace
