#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/model/SimulationCase.h"

// Fills an empty SimulationCase from the JSON of a case file, checking every
// entry. The first problem raises CaseFileError, naming the file, the entry
// (such as objects[2] (Heater1).values.Feed) and what is wrong. Names resolve
// against the case being filled (its variables and quantities, and the host's
// own variables), never against the active case: the case reads the same
// whether or not it, or another one, is active.
class CaseReader {
 public:
  CaseReader(SimulationCase& target, std::string sourceName);

  void Read(const nlohmann::json& root);

 private:
  // Where in the file an entry is, for messages.
  struct Where {
    std::string path;
    Where Key(const std::string& key) const;
    Where Index(std::size_t index, const std::string& name = "") const;
  };
  // Where one element of a variable's value is: its path is made only for a
  // message, not for each of the million elements read well.
  struct ElementPlace {
    const Where& variable;
    int indexCount = 0;
    std::array<std::size_t, 2> indexes{};
    Where Path() const;
  };

  // The case's variable of that name, or the host's own; null for neither.
  const VariableDefinition* FindVariable(std::string_view name) const;
  [[noreturn]] void Fail(const Where& where, const std::string& what) const;
  void ExpectKeys(const nlohmann::json& entry, const Where& where,
                  std::initializer_list<const char*> allowed) const;
  std::string NameOf(const nlohmann::json& entry, const Where& where, const char* forbidden) const;
  const nlohmann::json* Member(const nlohmann::json& entry, const char* key,
                               nlohmann::json::value_t kind, const Where& where) const;

  void ReadUnits(const nlohmann::json& root, const Where& where);
  // A quantity's "precision": the decimals its numbers are shown with.
  int ReadPrecision(const nlohmann::json& quantity, const Where& where) const;
  void DeclareTypes(const nlohmann::json& types, const Where& where);
  void ReadVariables(const nlohmann::json& variables, const Where& where);
  VariableType ReadVariableType(const nlohmann::json& variable, const Where& where) const;
  std::vector<VarEnumEntry> ReadEnumeration(const nlohmann::json& entries,
                                            const Where& where) const;
  ModifyState ReadState(const nlohmann::json& state, const Where& where) const;
  void ReadTypeVariables(const nlohmann::json& types, const Where& where);
  VarDescription ReadRelativeMoniker(const nlohmann::json& text, const Where& where) const;
  // Fails unless `moniker` leads from an object of `type` to one of its variables.
  void CheckRelativeMoniker(const VarDescription& moniker, const ObjectTypeInfo& type,
                            const Where& where) const;
  void DeclareObjects(const nlohmann::json& objects, const Where& where);
  void ReadObjectContents(const nlohmann::json& objects, const Where& where);
  VariableValue ReadValue(const VariableDefinition& definition, const nlohmann::json& entry,
                          const Where& where) const;
  void ReadElements(VariableValue& value, const nlohmann::json& elements, const Where& where) const;
  void ReadElement(VariableValue& value, const nlohmann::json& element,
                   const ElementPlace& place) const;
  void ReadTags(ModelObject& object, const nlohmann::json& tags, const Where& where) const;

  SimulationCase& case_;
  std::string sourceName_;
};
