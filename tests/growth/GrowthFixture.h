#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/model/CaseFileLoader.h"
#include "support/TemplateFiles.h"

// Loads cases made for one test and writes the descriptions of templates for
// their objects, in a scratch folder.
class GrowthTest : public ::testing::Test {
 protected:
  // Loads `json` as the active case, in place of the one loaded before.
  SimulationCase& Load(const std::string& json);
  // Writes the description of `templateText` for the object `object` of the
  // loaded case; returns the description's path ("" when it was not written).
  std::string Describe(const std::string& templateText, const char* object);

  std::unique_ptr<SimulationCase> plant;
  ScratchFolder folder;
};

// How much `measure` grows from twice `size` to four times it, divided by how
// much it grows from `size` to twice it: about 2 where it grows in
// proportion, 4 with the square, 8 with the cube. What does not depend on the
// size (the program's own buffers, the template's other parts) cancels out.
double GrowthFactor(int size, const std::function<std::int64_t(int)>& measure);
