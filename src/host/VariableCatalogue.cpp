/*
 * Keeps one shared map from variable name to definition, holding pointers only. The first call of
 * Instance builds it and enters the host's own variables before anything else can be added, so a
 * later definition with one of those names is refused. Find reads the map, while FindHostVariable
 * goes straight to the host's definitions and so never sees a name added by others.
 */
#include "host/VariableCatalogue.h"

#include <vector>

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

// What a progress view shows: its status text, and the position of its
// progress between a minimum and a maximum.
std::vector<VariableDefinition> MakeProgressViewVariables() {
  std::vector<VariableDefinition> variables(3);
  const char* names[] = {"CurrentStatus", "ProgressMinimum", "ProgressMaximum"};
  for (std::size_t i = 0; i < variables.size(); ++i) {
    variables[i].name = names[i];
    variables[i].index = 100 + static_cast<std::int32_t>(i);
    variables[i].type = kNumberVariableType;
  }
  return variables;
}

}  // namespace

VariableCatalogue& VariableCatalogue::Instance() {
  static VariableCatalogue catalogue;
  return catalogue;
}

VariableCatalogue::VariableCatalogue() {
  // These definitions are finished before this constructor ends, so as function-local statics they
  // are destroyed after the catalogue that points to them.
  Add(&NameVariable());
  for (const VariableDefinition& variable : ProgressViewVariables()) {
    Add(&variable);
  }
}

const std::vector<VariableDefinition>& VariableCatalogue::ProgressViewVariables() {
  static const std::vector<VariableDefinition> variables = MakeProgressViewVariables();
  return variables;
}

const VariableDefinition& VariableCatalogue::NameVariable() {
  static const VariableDefinition name = MakeNameVariable();
  return name;
}

const VariableDefinition* VariableCatalogue::FindHostVariable(std::string_view name) {
  if (NameVariable().name.View() == name) {
    return &NameVariable();
  }
  for (const VariableDefinition& variable : ProgressViewVariables()) {
    if (variable.name.View() == name) {
      return &variable;
    }
  }
  return nullptr;
}

const VariableDefinition* VariableCatalogue::Find(std::string_view name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

bool VariableCatalogue::Add(const VariableDefinition* definition) {
  // The first definition of a name stays. The name must not change while the entry stands, because
  // Remove finds it by name.
  return byName_.emplace(definition->name.Str(), definition).second;
}

void VariableCatalogue::Remove(const VariableDefinition* definition) {
  const auto found = byName_.find(definition->name.Str());
  // Comparing pointers lets a definition whose Add was refused be passed here without removing the
  // one that holds the name.
  if (found != byName_.end() && found->second == definition) {
    byName_.erase(found);
  }
}
