#pragma once

#include <string_view>
#include <vector>

#include "host/TransparentHash.h"
#include "host/Viewable.h"
#include "host/model/TaggedVariable.h"
#include "host/model/VariableValue.h"

class SimulationCase;

// An object of a simulation case: a stream, a unit operation, a fluid
// package ... with the values of its variables, its attachments and its
// tagged variables. Values are reached by variable name through an index.
class ZANTH_API ModelObject : public Viewable {
 public:
  ModelObject(const SimulationCase& owningCase, Viewable* owner, const ObjectTypeInfo* type,
              Text name);

  double Value(const VarDescription& variable) const override;
  Text TextValue(const VarDescription& variable) const override;
  AttachableObjects GetAttachableObjects(const VarDescription& variable) const override;
  ModifyState VariableStatus(const VarDescription& variable) const override;
  VariableType GetEDVarType(const VarDescription& variable) const override;
  bool GenMessage(MessageInfo& message) override;
  HVector<IndexRange> DimensionRanges(const VarDescription& variable) const override;

  // The value this object holds for a variable, or null.
  const VariableValue* FindValue(std::string_view name) const;
  // Values, in the order of the object's type variables, for walking attachments.
  const std::vector<const VariableValue*>& ValuesInOrder() const { return valuesInOrder_; }
  const std::vector<TaggedVariable>& Tags() const { return tags_; }
  bool IsAttachable() const { return attachable_; }

  // For the case-file loader.
  void SetValue(VariableValue value);
  void AddTag(TaggedVariable tag) { tags_.push_back(std::move(tag)); }
  void SetAttachable(bool attachable) { attachable_ = attachable; }
  // Puts the values in the order of the type's variable list.
  void OrderValuesByType();

 protected:
  Viewable* Attachment(const Text& name) const override;

 private:
  // The element `variable` names in its value; -1 when it names none.
  static int ElementOf(const VariableValue& value, const VarDescription& variable);

  const SimulationCase* case_;
  StringMap<VariableValue> values_;
  std::vector<const VariableValue*> valuesInOrder_;
  std::vector<TaggedVariable> tags_;
  bool attachable_ = true;
};
