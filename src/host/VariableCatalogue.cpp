#include "host/VariableCatalogue.h"

namespace {

VariableDefinition MakeNameVariable() {
  VariableDefinition name;
  name.name = "Name";
  name.index = 0;
  name.type = kTextVariableType;
  name.kind = VK_Text;
  name.defaultState = MS_Specified;
  return name;
}

}  // namespace

VariableCatalogue& VariableCatalogue::Instance() {
  static VariableCatalogue catalogue;
  return catalogue;
}

VariableCatalogue::VariableCatalogue() {
  Add(&NameVariable());
}

const VariableDefinition& VariableCatalogue::NameVariable() {
  static const VariableDefinition name = MakeNameVariable();
  return name;
}

const VariableDefinition* VariableCatalogue::Find(std::string_view name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

bool VariableCatalogue::Add(const VariableDefinition* definition) {
  return byName_.emplace(definition->name.Str(), definition).second;
}

void VariableCatalogue::Remove(const VariableDefinition* definition) {
  const auto found = byName_.find(definition->name.Str());
  if (found != byName_.end() && found->second == definition) {
    byName_.erase(found);
  }
}
