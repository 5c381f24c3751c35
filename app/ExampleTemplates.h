#pragma once

#include <filesystem>
#include <string>
#include <vector>

class SimulationCase;

// A template and the object of the case it is written for.
struct TemplateForObject {
  std::string templatePath;
  std::string object;
};

// The example templates in `folder` with their objects: as its README.md
// lists them (a line naming a template file and an object of `plant`), else
// as the first comment of each template names its object. Templates whose
// object cannot be told are left out. Empty when there is no such folder.
std::vector<TemplateForObject> FindExampleTemplates(const std::filesystem::path& folder,
                                                    const SimulationCase& plant);

// Writes a small template set of this program's own for the example case
// into `folder`, for when the example templates are missing.
std::vector<TemplateForObject> WriteBuiltInTemplates(const std::filesystem::path& folder);
