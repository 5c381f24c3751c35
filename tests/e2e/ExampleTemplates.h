#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/model/SimulationCase.h"

// The templates of examples/templates/, each with the object of the sample
// case (examples/gas-plant.case.json) it is written for.
struct ExampleTemplate {
  const char* name;    // the file name without ".xml"
  const char* object;  // the name of the object in the sample case
};

const std::vector<ExampleTemplate>& ExampleTemplates();

// examples/gas-plant.case.json
std::string SampleCasePath();
// examples/templates/<name>.xml
std::string TemplatePath(const ExampleTemplate& example);
// tests/data/e2e/<name>.expected.xml: the description checked by hand.
std::string ExpectedPath(const ExampleTemplate& example);

// Writes the description of the template's pages for its object in
// `plant` into the file `path`; false when the object is missing or the
// file could not be written.
bool WriteDescription(const ExampleTemplate& example, const SimulationCase& plant,
                      const std::string& path);

// Names a test case by its template ("labels", "data_groups").
std::string TestNameOf(const ExampleTemplate& example);
inline std::ostream& operator<<(std::ostream& out, const ExampleTemplate& example) {
  return out << example.name << " for " << example.object;
}
