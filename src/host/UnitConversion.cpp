/*
 * Converts values between the host's internal units and a shown unit set by a linear map. A
 * UnitConvList looks its quantity up once and keeps a pointer into UnitSystem's table, so it must
 * not be used after UnitSystem::Set or Clear.
 */
#include "host/UnitConversion.h"

#include "host/UnitSystem.h"

UnitConvType GetUnitConvTypeFromVarType(VariableType type) {
  // Quantity types are numbered consecutively from kFirstCaseQuantityType; a type below it gives a
  // negative index, which FindQuantity refuses.
  const UnitConvType candidate = type - kFirstCaseQuantityType;
  return UnitSystem::Instance().FindQuantity(candidate) != nullptr ? candidate : kNoUnitConversion;
}

UnitSet DefaultUnits() {
  return UnitSystem::Instance().DefaultUnitSet();
}

UnitConvList::UnitConvList(UnitConvType type)
    : quantity_(UnitSystem::Instance().FindQuantity(type)) {}

const UnitOfSet* UnitConvList::UnitIn(UnitSet units) const {
  if (quantity_ == nullptr || units < 0 ||
      units >= static_cast<UnitSet>(quantity_->unitBySet.size())) {
    return nullptr;
  }
  return &quantity_->unitBySet[static_cast<std::size_t>(units)];
}

Text UnitConvList::DefUnitConvName(UnitSet units) const {
  const UnitOfSet* unit = UnitIn(units);
  return unit == nullptr ? Text() : unit->name;
}

double UnitConvList::ToUnitSet(double internal, UnitSet units) const {
  const UnitOfSet* unit = UnitIn(units);
  // The empty value passes through unscaled, so callers can still recognise it.
  if (unit == nullptr || internal == kHostEmptyValue) {
    return internal;
  }
  return internal * unit->scale + unit->offset;
}

double UnitConvList::FromUnitSet(double shown, UnitSet units) const {
  const UnitOfSet* unit = UnitIn(units);
  // A zero scale has no inverse. With scale 1.8 and offset 32, 212 becomes (212 - 32) / 1.8 = 100.
  if (unit == nullptr || unit->scale == 0.0) {
    return shown;
  }
  return (shown - unit->offset) / unit->scale;
}

double UnitConvList::Scale(UnitSet units) const {
  const UnitOfSet* unit = UnitIn(units);
  return unit == nullptr ? 1.0 : unit->scale;
}

double UnitConvList::Offset(UnitSet units) const {
  const UnitOfSet* unit = UnitIn(units);
  return unit == nullptr ? 0.0 : unit->offset;
}

Text UnitConvList::QuantityName() const {
  return quantity_ == nullptr ? Text() : quantity_->name;
}

int UnitConvList::Decimals() const {
  return quantity_ == nullptr ? -1 : quantity_->decimals;
}
