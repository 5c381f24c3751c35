/*
 * Gives the cell its value semantics: both assignments build a temporary and swap it in, so the
 * target's old contents go when the temporary dies.
 */
#include "writer/ExcelCell.h"

#include <utility>

namespace OrvexToExcelTransform {

ExcelCell::ExcelCell() : modifyState_(MS_Specified), varType_(kNoVariableType) {}

ExcelCell::ExcelCell(Text moniker, ModifyState modifyState, VariableType varType,
                     HVector<Text> possibleValues)
    : moniker_(std::move(moniker)),
      modifyState_(modifyState),
      varType_(varType),
      possibleValues_(std::move(possibleValues)) {}

ExcelCell::ExcelCell(const ExcelCell& other) = default;

ExcelCell::ExcelCell(ExcelCell&& other) noexcept = default;

ExcelCell& ExcelCell::operator=(const ExcelCell& other) {
  if (this != &other) {
    ExcelCell copy(other);
    Swap(copy);
  }
  return *this;
}

ExcelCell& ExcelCell::operator=(ExcelCell&& other) noexcept {
  if (this != &other) {
    // Leaves `other` moved from; swapping with it directly would hand it the target's old
    // contents.
    ExcelCell moved(std::move(other));
    Swap(moved);
  }
  return *this;
}

ExcelCell::~ExcelCell() = default;

// Both assignments rest on this, so a member left out here would keep its old value after an
// assignment.
void ExcelCell::Swap(ExcelCell& other) noexcept {
  moniker_.Swap(other.moniker_);
  std::swap(modifyState_, other.modifyState_);
  std::swap(varType_, other.varType_);
  possibleValues_.Swap(other.possibleValues_);
}

}  // namespace OrvexToExcelTransform
