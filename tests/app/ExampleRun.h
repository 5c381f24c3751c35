#pragma once

#include <string>
#include <vector>

// The smallest whole run of the program's `command` on the examples: the
// layouts template laid out for Inlet-Gas of the gas plant, written to `output`.
inline std::vector<std::string> ExampleRun(const std::string& command, const std::string& output) {
  return {command,
          "--case",
          TELM_EXAMPLES_DIR "/gas-plant.case.json",
          "--template",
          TELM_EXAMPLES_DIR "/templates/layouts.xml",
          "--object",
          "Inlet-Gas",
          "--output",
          output,
          "--quiet"};
}

inline std::vector<std::string> ExampleDescribe(const std::string& output) {
  return ExampleRun("describe", output);
}

inline std::vector<std::string> ExampleGenerate(const std::string& output) {
  return ExampleRun("generate", output);
}
