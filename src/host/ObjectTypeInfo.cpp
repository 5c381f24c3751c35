/*
 * Keeps a registry from type name to type object, which constructors and destructors of
 * ObjectTypeInfo maintain and Find reads. Each type also carries a link to its parent, which IsA
 * follows, and its own variables, which FindVariable looks up without going on to the parent.
 */
#include "host/ObjectTypeInfo.h"

namespace {

// Built on first use, so a type constructed during static initialization of another source file
// finds it ready. A static type that registers has called this in its constructor, so the map also
// outlives it.
StringMap<const ObjectTypeInfo*>& Registry() {
  static StringMap<const ObjectTypeInfo*> registry;
  return registry;
}

const ObjectTypeInfo& ViewableObjectType() {
  static const ObjectTypeInfo type("ViewableObject", nullptr, "Object", 0, -1, "", nullptr, nullptr,
                                   kHostEmptyValue);
  return type;
}

const ObjectTypeInfo& UnknownObjectType() {
  static const ObjectTypeInfo type("UnknownObject", nullptr, "Unknown object", 0, -1, "", nullptr,
                                   nullptr, kHostEmptyValue);
  return type;
}

}  // namespace

const ObjectTypeInfo* const ViewableObject = &ViewableObjectType();
const ObjectTypeInfo* const UnknownObject = &UnknownObjectType();

ObjectTypeInfo::ObjectTypeInfo(const char* name, const ObjectTypeInfo* parent,
                               const Text& displayName, std::int32_t flags, std::int32_t viewSlot,
                               const char* viewClass, const char* iconName, const char* helpTopic,
                               double emptyValue)
    : name_(name),
      parent_(parent),
      displayName_(displayName),
      flags_(flags),
      viewSlot_(viewSlot),
      viewClass_(viewClass),
      iconName_(iconName),
      helpTopic_(helpTopic),
      emptyValue_(emptyValue) {
  // emplace leaves an existing entry alone, so the first type of a name keeps it. The flag stops
  // the destructor of a later namesake from erasing that entry.
  registered_ = !name_.IsEmpty() && Registry().emplace(name_.Str(), this).second;
}

ObjectTypeInfo::~ObjectTypeInfo() {
  if (registered_) {
    Registry().erase(name_.Str());
  }
}

// The type itself counts as a match; a null `type` gives false.
bool ObjectTypeInfo::IsA(const ObjectTypeInfo* type) const {
  for (const ObjectTypeInfo* current = this; current != nullptr; current = current->parent_) {
    if (current == type) {
      return true;
    }
  }
  return false;
}

const VariableNameInfo* ObjectTypeInfo::FindVariable(std::string_view name) const {
  const auto found = variablesByName_.find(name);
  return found == variablesByName_.end() ? nullptr : found->second;
}

bool ObjectTypeInfo::AddVariable(std::unique_ptr<VariableNameInfo> variable) {
  // The name is claimed first, so a duplicate changes nothing and is destroyed with the parameter.
  // Moving the unique_ptr later does not move the variable, so the raw pointers stay good.
  if (!variablesByName_.emplace(variable->Name().Str(), variable.get()).second) {
    return false;
  }
  variables_.Append(variable.get());
  ownedVariables_.push_back(std::move(variable));
  return true;
}

const ObjectTypeInfo* ObjectTypeInfo::Find(std::string_view name) {
  const auto found = Registry().find(name);
  return found == Registry().end() ? nullptr : found->second;
}
