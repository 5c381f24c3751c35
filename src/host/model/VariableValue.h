#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "host/Text.h"
#include "host/VariableDefinition.h"
#include "host/VariableTypes.h"
#include "host/ZanthExport.h"

class Viewable;

// What one object holds for one variable. Numbers (also enumeration values)
// and texts are stored row by row: element (i, j) of a two-dimensional
// variable is at i * extent[1] + j.
struct ZANTH_API VariableValue {
  const VariableDefinition* definition = nullptr;
  std::vector<double> numbers;
  std::vector<Text> texts;
  Viewable* attachment = nullptr;
  std::array<std::int32_t, 2> extent = {0, 0};  // sizes of the flexible dimensions
  ModifyState state = MS_Calculated;
  VariableType refinedType = kNoVariableType;  // for object-dependent types

  // Position of the element that `indices` (one per flexible dimension)
  // name, or -1 when they name none.
  int ElementAt(std::span<const std::int32_t> indices) const;
};
