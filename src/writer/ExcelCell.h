#pragma once

#include <cstdint>

#include "host/HVector.h"
#include "host/Text.h"
#include "host/VariableTypes.h"

namespace OrvexToExcelTransform {

// One data cell of a table: the variable it shows (by moniker), whether the
// user may change it, the variable's type and, for a choice, its possible
// values. Handled by value; the default cell is the filler that stands in a
// table position with no variable behind it.
class ExcelCell {
 public:
  // The filler: no moniker, specified, no type, no possible values.
  ExcelCell();
  ExcelCell(Text moniker, ModifyState modifyState, VariableType varType,
            HVector<Text> possibleValues);
  ExcelCell(const ExcelCell& other);
  ExcelCell(ExcelCell&& other) noexcept;
  // Strong guarantee: the copy is complete before the target changes.
  ExcelCell& operator=(const ExcelCell& other);
  ExcelCell& operator=(ExcelCell&& other) noexcept;
  virtual ~ExcelCell();

  void Swap(ExcelCell& other) noexcept;

  const Text& Moniker() const { return moniker_; }
  ModifyState GetModifyState() const { return modifyState_; }
  VariableType VarType() const { return varType_; }
  const HVector<Text>& PossibleValues() const { return possibleValues_; }

 private:
  Text moniker_;
  ModifyState modifyState_;
  VariableType varType_;
  HVector<Text> possibleValues_;
};

// The description writes both as 32-bit numbers.
static_assert(sizeof(ModifyState) == sizeof(std::int32_t));
static_assert(sizeof(VariableType) == sizeof(std::int32_t));

}  // namespace OrvexToExcelTransform
