#include "binding/SharedVarDescription.h"

#include <utility>

namespace OrvexToExcelTransform {

namespace {

// Nothing tells a description without text, path or variable from the default one.
bool IsDefault(const VarDescription& description) {
  return description.IsWellFormed() && description.DescriptionType() == 0 &&
         description.GetMoniker().IsEmpty();
}

}  // namespace

SharedVarDescription::SharedVarDescription(const Text& moniker)
    : SharedVarDescription(VarDescription(moniker, 0)) {}

SharedVarDescription::SharedVarDescription(VarDescription description) {
  if (!IsDefault(description)) {
    held_ = std::make_shared<const VarDescription>(std::move(description));
  }
}

const VarDescription& SharedVarDescription::Empty() {
  static const VarDescription empty;
  return empty;
}

}  // namespace OrvexToExcelTransform
