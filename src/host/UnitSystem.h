#pragma once

#include <vector>

#include "host/Text.h"
#include "host/VariableTypes.h"
#include "host/ZanthExport.h"

// How a quantity is shown in one unit set: the unit's name and the linear
// map from the host's internal value (shown = internal * scale + offset).
struct UnitOfSet {
  Text name;
  double scale = 1.0;
  double offset = 0.0;
};

// The decimals a quantity's numbers are shown with unless its case says.
inline constexpr int kDefaultDecimals = 3;
inline constexpr int kMostDecimals = 15;

// A measured quantity (temperature, pressure ...): its unit in every unit set,
// and the decimals its numbers are shown with (the number itself keeps all
// its digits).
struct Quantity {
  Text name;
  std::vector<UnitOfSet> unitBySet;  // one entry per unit set, in unit-set order
  int decimals = kDefaultDecimals;
};

// The quantities and unit sets of the open case. Quantity k is the variable
// type kFirstCaseQuantityType + k and the unit conversion type k.
class ZANTH_API UnitSystem {
 public:
  static UnitSystem& Instance();

  void Set(std::vector<Text> unitSetNames, std::vector<Quantity> quantities, int defaultUnitSet);
  void Clear();

  const std::vector<Text>& UnitSetNames() const { return unitSetNames_; }
  int DefaultUnitSet() const { return defaultUnitSet_; }
  // Makes the unit set of that name the one values are shown in; false when there is none.
  bool SelectUnitSet(const Text& name);
  const Quantity* FindQuantity(int conversionType) const;
  // The variable type of the quantity named `name`; kNoVariableType when there is none.
  VariableType QuantityType(const Text& name) const;

 private:
  std::vector<Text> unitSetNames_;
  std::vector<Quantity> quantities_;
  int defaultUnitSet_ = -1;
};
