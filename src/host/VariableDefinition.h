#pragma once

#include <cstdint>
#include <vector>

#include "host/Text.h"
#include "host/VariableTypes.h"

class ObjectTypeInfo;

// One entry of an enumerated variable: the text shown and the value stored.
struct VarEnumEntry {
  Text text;
  double value = 0.0;
};

// What a variable name means. A name means the same thing in every object
// type that lists it, so a moniker text alone tells its variable's type,
// kind and dimensions.
struct VariableDefinition {
  Text name;
  std::int32_t index = 0;  // identifies the variable; unique within the catalogue
  VariableType type = kNumberVariableType;
  VariableKind kind = VK_Number;
  std::vector<Text> dimensionNames;                // one per flexible dimension (at most two)
  const ObjectTypeInfo* attachmentType = nullptr;  // for attachments: the type linked to
  std::vector<VarEnumEntry> enumeration;
  ModifyState defaultState = MS_Calculated;

  int DimensionCount() const { return static_cast<int>(dimensionNames.size()); }
};
