/*
 * Builds, by joining strings, the JSON of a chain-shaped case and the colon-separated paths that
 * walk along it.
 */
#include "growth/ChainCase.h"

namespace {

std::string ProfileValues(int points) {
  std::string values;
  for (int i = 1; i <= points; ++i) {
    values += (i == 1 ? "" : ", ") + std::to_string(i);
  }
  return "[" + values + "]";
}

}  // namespace

// The ends of the chain lack one link each: with three objects, N0 has only Next (N1), N1 has Next
// (N2) and Back (N0), and N2 has only Back (N1).
std::string ChainCaseJson(int objects, ChainTags tags, int profilePoints) {
  const std::string profile = ProfileValues(profilePoints);
  std::string json = R"({"name": "Chain",
  "variables": [{"name": "Temperature"}, {"name": "Profile", "dimensions": ["Point"]},
                {"name": "Next", "attaches": "Node"}, {"name": "Back", "attaches": "Node"}],
  "types": [{"name": "Node", "variables": ["Temperature", "Profile", "Next", "Back"]}],
  "objects": [)";
  for (int i = 0; i < objects; ++i) {
    json += i == 0 ? "\n" : ",\n";
    json += R"(  {"name": "N)" + std::to_string(i) +
            R"(", "type": "Node", "values": {"Temperature": )" + std::to_string(300 + i) +
            R"(, "Profile": )" + profile;
    if (i + 1 < objects) {
      json += R"(, "Next": "N)" + std::to_string(i + 1) + "\"";
    }
    if (i > 0) {
      json += R"(, "Back": "N)" + std::to_string(i - 1) + "\"";
    }
    // Closes the values first, because the tags stand beside them in the object.
    json += "}";
    if (tags == ChainTags::kEveryObject || i + 1 == objects) {
      json += R"(, "tags": [{"tag": "Key", "variable": "Temperature", "label": "T"}])";
    }
    json += "}";
  }
  return json + "\n]}\n";
}

// Two steps give "Next:Next"; zero gives an empty string.
std::string NextSteps(int steps) {
  std::string names;
  for (int i = 0; i < steps; ++i) {
    names += i == 0 ? "Next" : ":Next";
  }
  return names;
}
