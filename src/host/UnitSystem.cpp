/*
 * Holds the one table of unit sets and quantities. A quantity's position in it serves as its
 * conversion type, so the order given to Set fixes that numbering.
 */
#include "host/UnitSystem.h"

UnitSystem& UnitSystem::Instance() {
  static UnitSystem units;
  return units;
}

void UnitSystem::Set(std::vector<Text> unitSetNames, std::vector<Quantity> quantities,
                     int defaultUnitSet) {
  // Replacing the vectors invalidates pointers FindQuantity returned earlier.
  unitSetNames_ = std::move(unitSetNames);
  quantities_ = std::move(quantities);
  defaultUnitSet_ = defaultUnitSet;
}

void UnitSystem::Clear() {
  Set({}, {}, -1);
}

// An unknown name leaves the current default in place.
bool UnitSystem::SelectUnitSet(const Text& name) {
  for (std::size_t i = 0; i < unitSetNames_.size(); ++i) {
    if (unitSetNames_[i] == name) {
      defaultUnitSet_ = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

const Quantity* UnitSystem::FindQuantity(int conversionType) const {
  if (conversionType < 0 || conversionType >= static_cast<int>(quantities_.size())) {
    return nullptr;
  }
  return &quantities_[static_cast<std::size_t>(conversionType)];
}

VariableType UnitSystem::QuantityType(const Text& name) const {
  for (std::size_t k = 0; k < quantities_.size(); ++k) {
    if (quantities_[k].name == name) {
      // The reverse of GetUnitConvTypeFromVarType: the third quantity, k = 2, gives
      // kFirstCaseQuantityType + 2.
      return kFirstCaseQuantityType + static_cast<VariableType>(k);
    }
  }
  return kNoVariableType;
}
