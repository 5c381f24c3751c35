#pragma once

#include <array>
#include <vector>

#include "host/Text.h"
#include "host/VarDescription.h"
#include "host/VariableDefinition.h"
#include "host/ZanthExport.h"

// Walks the entries of an enumerated variable: Reset, then Next until null.
class ZANTH_API VarEnumInfo {
 public:
  VarEnumInfo() = default;
  explicit VarEnumInfo(const std::vector<VarEnumEntry>* entries) : entries_(entries) {}

  void Reset() { next_ = 0; }
  const VarEnumEntry* Next();
  int Count() const { return entries_ == nullptr ? 0 : static_cast<int>(entries_->size()); }

 private:
  const std::vector<VarEnumEntry>* entries_ = nullptr;
  std::size_t next_ = 0;
};

// One variable of an object type: what it is (its definition), how it is
// described from an object of that type (":Name" with its dimensions) and up
// to three label variables, monikers relative to the same object whose texts
// label the variable's lines and positions.
class ZANTH_API VariableNameInfo {
 public:
  static constexpr int kLabelVariableCount = 3;

  explicit VariableNameInfo(const VariableDefinition& definition,
                            std::array<VarDescription, kLabelVariableCount> labelVariables = {});

  const Text& Name() const { return definition_->name; }
  const VarDescription& Description() const { return description_; }
  VariableKind Kind() const { return definition_->kind; }
  // Label variable `k` (0 to 2); an empty description when there is none.
  const VarDescription& LabelVariable(int k) const;
  VarEnumInfo GetEnumInfo() const { return VarEnumInfo(&definition_->enumeration); }
  const VariableDefinition& Definition() const { return *definition_; }

 private:
  const VariableDefinition* definition_;
  VarDescription description_;
  std::array<VarDescription, kLabelVariableCount> labelVariables_;
};
