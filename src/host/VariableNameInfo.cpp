#include "host/VariableNameInfo.h"

namespace {

// LabelVariable returns a reference, so the empty answer needs an object that outlives the call.
const VarDescription kNoLabelVariable;

// ":Name" with every flexible dimension running, read against `definition` itself: the
// description does not depend on the catalogue knowing the name, nor on which case is active.
VarDescription DescriptionOf(const VariableDefinition& definition) {
  return VarDescription(Text(":") + definition.name,
                        [&definition](std::string_view) { return &definition; });
}

}  // namespace

const VarEnumEntry* VarEnumInfo::Next() {
  // At the end the position stays put, so further calls keep returning null until Reset.
  if (entries_ == nullptr || next_ >= entries_->size()) {
    return nullptr;
  }
  return &(*entries_)[next_++];
}

VariableNameInfo::VariableNameInfo(const VariableDefinition& definition,
                                   std::array<VarDescription, kLabelVariableCount> labelVariables)
    : definition_(&definition),
      description_(DescriptionOf(definition)),
      labelVariables_(std::move(labelVariables)) {}

const VarDescription& VariableNameInfo::LabelVariable(int k) const {
  if (k < 0 || k >= kLabelVariableCount) {
    return kNoLabelVariable;
  }
  return labelVariables_[static_cast<std::size_t>(k)];
}
