#include "growth/ChainCase.h"

std::string ChainCaseJson(int objects, ChainTags tags) {
  std::string json = R"({"name": "Chain",
  "variables": [{"name": "Temperature"}, {"name": "Profile", "dimensions": ["Point"]},
                {"name": "Next", "attaches": "Node"}, {"name": "Back", "attaches": "Node"}],
  "types": [{"name": "Node", "variables": ["Temperature", "Profile", "Next", "Back"]}],
  "objects": [)";
  for (int i = 0; i < objects; ++i) {
    json += i == 0 ? "\n" : ",\n";
    json += R"(  {"name": "N)" + std::to_string(i) +
            R"(", "type": "Node", "values": {"Temperature": )" + std::to_string(300 + i) +
            R"(, "Profile": [1, 2, 3])";
    if (i + 1 < objects) {
      json += R"(, "Next": "N)" + std::to_string(i + 1) + "\"";
    }
    if (i > 0) {
      json += R"(, "Back": "N)" + std::to_string(i - 1) + "\"";
    }
    json += "}";
    if (tags == ChainTags::kEveryObject || i + 1 == objects) {
      json += R"(, "tags": [{"tag": "Key", "variable": "Temperature", "label": "T"}])";
    }
    json += "}";
  }
  return json + "\n]}\n";
}

std::string NextSteps(int steps) {
  std::string names;
  for (int i = 0; i < steps; ++i) {
    names += i == 0 ? "Next" : ":Next";
  }
  return names;
}
