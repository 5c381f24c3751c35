#pragma once

#include <cstdint>

#include "host/Text.h"
#include "host/VariableTypes.h"
#include "host/ZanthExport.h"

struct Quantity;
struct UnitOfSet;

using UnitConvType = std::int32_t;  // which quantity; kNoUnitConversion for none
using UnitSet = std::int32_t;       // which unit set; kNoUnitSet for none

inline constexpr UnitConvType kNoUnitConversion = -1;
inline constexpr UnitSet kNoUnitSet = -1;

ZANTH_API UnitConvType GetUnitConvTypeFromVarType(VariableType type);
// The unit set values are shown in unless the user asks otherwise.
ZANTH_API UnitSet DefaultUnits();

// The units of one quantity, one per unit set.
class ZANTH_API UnitConvList {
 public:
  explicit UnitConvList(UnitConvType type);

  // The unit's name in `units`; the empty text for no quantity or no such set.
  Text DefUnitConvName(UnitSet units) const;
  // `internal` (the host's own unit) as shown in `units`; unchanged when
  // there is no such quantity or set.
  double ToUnitSet(double internal, UnitSet units) const;
  // The inverse: a value `shown` in `units` as the host's internal value,
  // (shown - offset) / scale; unchanged when there is no such quantity or set.
  double FromUnitSet(double shown, UnitSet units) const;
  // The map to `units`: shown = internal * scale + offset (1 and 0 for none).
  double Scale(UnitSet units) const;
  double Offset(UnitSet units) const;
  // The quantity's name; the empty text for none.
  Text QuantityName() const;
  // The decimals its numbers are shown with; -1 for no quantity.
  int Decimals() const;

 private:
  const UnitOfSet* UnitIn(UnitSet units) const;

  const Quantity* quantity_;
};
