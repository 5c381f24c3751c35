/*
 * Supplies the behaviour a host object has unless its class overrides it, mostly empty answers,
 * and the walk along an object path. Name lookups, variable lookups and dimension queries all go
 * through AttachedObject, which asks each object on the way for its Attachment. A class that
 * overrides Attachment thereby changes where all of these lead. Messages and errors are passed to
 * the current session services.
 */
#include "host/Viewable.h"

#include <algorithm>

#include "host/Document.h"
#include "host/ObjectTypeInfo.h"
#include "host/SessionServices.h"
#include "host/VariableDefinition.h"

void ViewableDeathPostee::SynchronizeMonikerViaOwner(Viewable*) {}

void ViewableDeathPostee::ViewableDying(Viewable*) {}

bool ViewableDeathPostee::KeepsViewsOpen() const {
  return false;
}

Viewable* ViewableDeathPostee::ViewablePtr() {
  return nullptr;
}

Viewable::Viewable(Viewable* owner, const ObjectTypeInfo* type, Text name)
    : owner_(owner), type_(type != nullptr ? type : ViewableObject), name_(std::move(name)) {}

Viewable::~Viewable() = default;

double Viewable::Value(const VarDescription&) const {
  return kHostEmptyValue;
}

Text Viewable::TextValue(const VarDescription& variable) const {
  // The comparison with this object keeps a path such as "Feed:Name" from being answered with the
  // wrong object's name; that request gets the empty text here.
  if (variable.VariableIs("Name") && AttachedObject(variable) == this) {
    return GetName();
  }
  return Text();
}

bool Viewable::Message(const Text& message) {
  return CurrentSessionServices().ViewMessage(this, message);
}

void Viewable::ErrorMsg(const char* text) const {
  Text message = GetName();
  message.Append(message.IsEmpty() ? "" : ": ").Append(text);
  CurrentSessionServices().ShowError(message);
}

Viewable* Viewable::AttachedObject(const VarDescription& description) const {
  if (!description.IsWellFormed()) {
    return nullptr;
  }
  Viewable* current = description.IsAbsolute() ? ActiveDocument() : const_cast<Viewable*>(this);
  // Segment by segment from the path's text: a path of many steps is not split into texts first.
  std::string_view rest = description.ObjectPathText();
  while (!rest.empty()) {
    if (current == nullptr) {
      return nullptr;
    }
    // Without a slash the segment runs to the end. For "a/b" the first pass takes "a" and drops
    // two characters; the second takes "b", and the limit below keeps the removal within the one
    // character left.
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    current = current->Attachment(Text(rest.substr(0, slash)));
    rest.remove_prefix(std::min(slash + 1, rest.size()));
  }
  return current;
}

const VariableNameInfo* Viewable::GetVarInfo(const VarDescription& description) const {
  if (!description.HasVariable()) {
    return nullptr;
  }
  const Viewable* target = AttachedObject(description);
  if (target == nullptr) {
    return nullptr;
  }
  return target->TypeInfo()->FindVariable(description.VariableName().View());
}

AttachableObjects Viewable::GetAttachableObjects(const VarDescription&) const {
  return AttachableObjects();
}

ModifyState Viewable::VariableStatus(const VarDescription& variable) const {
  const VariableDefinition* definition = variable.Definition();
  return definition == nullptr ? MS_Calculated : definition->defaultState;
}

VariableType Viewable::GetEDVarType(const VarDescription& variable) const {
  return variable.Type();
}

bool Viewable::GenMessage(MessageInfo&) {
  return false;
}

HVector<IndexRange> Viewable::DimensionRanges(const VarDescription&) const {
  return HVector<IndexRange>();
}

Viewable* Viewable::Attachment(const Text&) const {
  return nullptr;
}

HVector<IndexRange> GetPathDimensions(const VarDescription& variable, const Viewable* object,
                                      std::int32_t wanted) {
  if (object == nullptr || !variable.HasVariable()) {
    return HVector<IndexRange>();
  }
  const Viewable* target = object->AttachedObject(variable);
  if (target == nullptr) {
    return HVector<IndexRange>();
  }
  HVector<IndexRange> ranges = target->DimensionRanges(variable.GetVariablePart());
  // Only a count from 0 up shortens the list: with three ranges and 2 wanted, one is removed from
  // index 2. Any negative count leaves all of them.
  if (wanted != kAllDimensions && wanted >= 0 && ranges.Count() > wanted) {
    ranges.Remove(wanted, ranges.Count() - wanted);
  }
  return ranges;
}
