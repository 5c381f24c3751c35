#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "host/HVector.h"
#include "host/Text.h"
#include "host/TransparentHash.h"
#include "host/VariableNameInfo.h"
#include "host/ZanthExport.h"

using VariableNameList = HVector<const VariableNameInfo*>;

// Walks a type's variable list: Reset, then Next until null.
class ZANTH_API VariableNameIterator {
 public:
  explicit VariableNameIterator(const VariableNameList& list) : list_(&list) {}
  void Reset() { next_ = 0; }
  const VariableNameInfo* Next() { return next_ < list_->Count() ? (*list_)[next_++] : nullptr; }

 private:
  const VariableNameList* list_;
  int next_ = 0;
};

// The type of a host object: its name, its parent type and its variables.
// Constructing one registers it under its name, so that it can be found by
// name; a name already taken leaves the new type unregistered.
class ZANTH_API ObjectTypeInfo {
 public:
  ObjectTypeInfo(const char* name, const ObjectTypeInfo* parent, const Text& displayName,
                 std::int32_t flags, std::int32_t viewSlot, const char* viewClass,
                 const char* iconName, const char* helpTopic, double emptyValue);
  ObjectTypeInfo(const ObjectTypeInfo&) = delete;
  ObjectTypeInfo& operator=(const ObjectTypeInfo&) = delete;
  virtual ~ObjectTypeInfo();

  const Text& Name() const { return name_; }
  const ObjectTypeInfo* Parent() const { return parent_; }
  const Text& DisplayName() const { return displayName_; }
  std::int32_t Flags() const { return flags_; }
  std::int32_t ViewSlot() const { return viewSlot_; }
  const Text& ViewClass() const { return viewClass_; }
  const Text& IconName() const { return iconName_; }
  const Text& HelpTopic() const { return helpTopic_; }
  double EmptyValue() const { return emptyValue_; }
  bool IsRegistered() const { return registered_; }

  // True for this type and every type derived from it.
  bool IsA(const ObjectTypeInfo* type) const;

  const VariableNameList& GetVariables() const { return variables_; }
  // The variable of that name, or null; indexed.
  const VariableNameInfo* FindVariable(std::string_view name) const;
  // Adds a variable to the type; false (nothing added) when the type has the name already.
  bool AddVariable(std::unique_ptr<VariableNameInfo> variable);

  // The registered type of that name, or null.
  static const ObjectTypeInfo* Find(std::string_view name);

 private:
  Text name_;
  const ObjectTypeInfo* parent_;
  Text displayName_;
  std::int32_t flags_;
  std::int32_t viewSlot_;
  Text viewClass_;
  Text iconName_;
  Text helpTopic_;
  double emptyValue_;
  bool registered_ = false;
  std::vector<std::unique_ptr<VariableNameInfo>> ownedVariables_;
  VariableNameList variables_;
  StringMap<const VariableNameInfo*> variablesByName_;
};

// The generic type every viewable object type derives from.
extern ZANTH_API const ObjectTypeInfo* const ViewableObject;
// The type of what the host cannot identify; a path that reaches it goes no further.
extern ZANTH_API const ObjectTypeInfo* const UnknownObject;
