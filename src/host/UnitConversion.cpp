#include "host/UnitConversion.h"

#include "host/UnitSystem.h"

UnitConvType GetUnitConvTypeFromVarType(VariableType type) {
  const UnitConvType candidate = type - kFirstCaseQuantityType;
  return UnitSystem::Instance().FindQuantity(candidate) != nullptr ? candidate : kNoUnitConversion;
}

UnitSet DefaultUnits() {
  return UnitSystem::Instance().DefaultUnitSet();
}

UnitConvList::UnitConvList(UnitConvType type)
    : quantity_(UnitSystem::Instance().FindQuantity(type)) {}

Text UnitConvList::DefUnitConvName(UnitSet units) const {
  if (quantity_ == nullptr || units < 0 ||
      units >= static_cast<UnitSet>(quantity_->unitBySet.size())) {
    return Text();
  }
  return quantity_->unitBySet[static_cast<std::size_t>(units)].name;
}

double UnitConvList::ToUnitSet(double internal, UnitSet units) const {
  if (quantity_ == nullptr || units < 0 ||
      units >= static_cast<UnitSet>(quantity_->unitBySet.size()) || internal == kHostEmptyValue) {
    return internal;
  }
  const UnitOfSet& unit = quantity_->unitBySet[static_cast<std::size_t>(units)];
  return internal * unit.scale + unit.offset;
}
