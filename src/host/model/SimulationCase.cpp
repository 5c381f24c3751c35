/*
 * Owns a case's definitions, types, objects and units, and lends them to the host's shared
 * catalogue, unit system and active document while the case is active. Activate withdraws the
 * previous case before registering this one, and the destructor withdraws a case that is still
 * active. The name indexes and ordered lists hold plain pointers to what the unique_ptr vectors
 * own, so these stay valid as the vectors grow. Attachment lists and tag searches are computed on
 * first request and kept in two caches under one lock.
 */
#include "host/model/SimulationCase.h"

#include "host/Document.h"
#include "host/VariableCatalogue.h"

namespace {

SimulationCase* activeCase = nullptr;

}  // namespace

// document_ is the first member, so its constructor receives the case before the other members
// exist; it may keep the reference but must not use the case yet.
SimulationCase::SimulationCase(Text name) : document_(*this, std::move(name)) {}

SimulationCase::~SimulationCase() {
  // The catalogue and the active document refer to members of this case, so they must let go
  // before those members are destroyed.
  Deactivate();
}

SimulationCase* SimulationCase::Active() {
  return activeCase;
}

void SimulationCase::Activate() {
  if (activeCase == this) {
    return;
  }
  // The old case has to leave first: its Unregister clears the unit system, which would wipe out
  // the new case's units if it ran after Register.
  if (activeCase != nullptr) {
    activeCase->Deactivate();
  }
  Register();
  activeCase = this;
}

void SimulationCase::Deactivate() {
  // A case that is not active must not go on, as Unregister would clear the units of the one that
  // is.
  if (activeCase != this) {
    return;
  }
  Unregister();
  activeCase = nullptr;
}

void SimulationCase::Register() {
  for (const auto& definition : definitions_) {
    VariableCatalogue::Instance().Add(definition.get());
  }
  UnitSystem::Instance().Set(unitSetNames_, quantities_, defaultUnitSet_);
  SetActiveDocument(&document_);
}

void SimulationCase::Unregister() {
  for (const auto& definition : definitions_) {
    VariableCatalogue::Instance().Remove(definition.get());
  }
  UnitSystem::Instance().Clear();
  // Another document may have been made active in the meantime; that one is left in place.
  if (ActiveDocument() == &document_) {
    SetActiveDocument(nullptr);
  }
}

ModelObject* SimulationCase::FindObject(std::string_view name) const {
  const auto found = objectsByName_.find(name);
  return found == objectsByName_.end() ? nullptr : found->second;
}

const ObjectTypeInfo* SimulationCase::FindType(std::string_view name) const {
  const auto found = typesByName_.find(name);
  return found == typesByName_.end() ? nullptr : found->second;
}

const VariableDefinition* SimulationCase::FindDefinition(std::string_view name) const {
  const auto found = definitionsByName_.find(name);
  return found == definitionsByName_.end() ? nullptr : found->second;
}

UnitSet SimulationCase::FindUnitSet(std::string_view name) const {
  for (std::size_t set = 0; set < unitSetNames_.size(); ++set) {
    if (unitSetNames_[set].View() == name) {
      // A unit set's number is its position in the list, as is a quantity's below.
      return static_cast<UnitSet>(set);
    }
  }
  return kNoUnitSet;
}

const Quantity* SimulationCase::FindQuantity(UnitConvType conversion) const {
  if (conversion < 0 || conversion >= static_cast<UnitConvType>(quantities_.size())) {
    return nullptr;
  }
  return &quantities_[static_cast<std::size_t>(conversion)];
}

// As UnitSystem::QuantityType does for the active case.
VariableType SimulationCase::QuantityType(std::string_view name) const {
  for (std::size_t k = 0; k < quantities_.size(); ++k) {
    if (quantities_[k].name.View() == name) {
      // ConversionOf reverses this: the third quantity has the type kFirstCaseQuantityType + 2,
      // which gives conversion 2 again.
      return kFirstCaseQuantityType + static_cast<VariableType>(k);
    }
  }
  return kNoVariableType;
}

// As GetUnitConvTypeFromVarType does for the active case.
UnitConvType SimulationCase::ConversionOf(VariableType type) const {
  const UnitConvType candidate = type - kFirstCaseQuantityType;
  // FindQuantity does the range check, so a type outside the case's quantities ends as
  // kNoUnitConversion.
  return FindQuantity(candidate) != nullptr ? candidate : kNoUnitConversion;
}

AttachableObjects SimulationCase::AttachableObjectsOfType(const ObjectTypeInfo* type) const {
  // Held until the list has been copied out, since AddObject empties the cache and would take
  // `found` with it.
  const std::lock_guard<std::mutex> lock(cachesLock_);
  auto found = attachableByType_.find(type);
  if (found == attachableByType_.end()) {
    std::vector<Viewable*> objects;
    for (ModelObject* object : objectsInOrder_) {
      if (object->IsAttachable() && object->TypeInfo()->IsA(type)) {
        objects.push_back(object);
      }
    }
    found = attachableByType_.emplace(type, std::move(objects)).first;
  }
  AttachableObjects attachable;
  for (Viewable* object : found->second) {
    attachable.Add(object);
  }
  return attachable;
}

bool SimulationCase::AnswerTagSearch(const Viewable* start, MessageInfo& message) const {
  auto* search = dynamic_cast<MatrixInfoMessage*>(&message);
  // The index is tested for being negative before the cast below, which would turn it into a huge
  // position.
  if (search == nullptr || search->code != kUniqueTagSearchMessage || search->index < 0) {
    return false;
  }
  const TagSearch* found = TaggedVariablesFrom(start, search->text);
  const auto index = static_cast<std::size_t>(search->index);
  if (found == nullptr || index >= found->Count()) {
    return false;
  }
  // The message owns its result, so the old one is freed before it is replaced. This happens only
  // once an answer is certain; every false return leaves the message untouched.
  delete search->result;
  search->result = new TagSearchResult(found->Result(index));
  return true;
}

const TagSearch* SimulationCase::TaggedVariablesFrom(const Viewable* start, const Text& tag) const {
  // A search once made stays where it is: the pointer outlives the lock.
  const std::lock_guard<std::mutex> lock(cachesLock_);
  auto key = std::make_pair(start, tag.Str());
  if (const auto cached = tagSearches_.find(key); cached != tagSearches_.end()) {
    return &cached->second;
  }
  // From the document the search covers all objects of the case; from one object it starts at that
  // object alone.
  if (start == &document_) {
    // The search is built inside the map while the lock is held, so two threads asking the same
    // question do not both make it.
    return &tagSearches_.try_emplace(std::move(key), objectsInOrder_, tag).first->second;
  }
  if (const auto* first = dynamic_cast<const ModelObject*>(start)) {
    return &tagSearches_.try_emplace(std::move(key), *first, tag).first->second;
  }
  // An unknown start is not entered in the cache.
  return nullptr;
}

void SimulationCase::ForgetTagSearches() const {
  const std::lock_guard<std::mutex> lock(cachesLock_);
  // Pointers returned by TaggedVariablesFrom end here, so no thread may still be reading an answer
  // from one.
  tagSearches_.clear();
}

VariableDefinition& SimulationCase::AddDefinition(VariableDefinition definition) {
  definitions_.push_back(std::make_unique<VariableDefinition>(std::move(definition)));
  VariableDefinition& added = *definitions_.back();
  definitionsByName_.emplace(added.name.Str(), &added);
  // An active case has been through Register already, so a late definition must be added here;
  // otherwise Register adds it on activation.
  if (IsActive()) {
    VariableCatalogue::Instance().Add(&added);
  }
  return added;
}

ObjectTypeInfo& SimulationCase::AddType(const Text& name, const ObjectTypeInfo* parent) {
  // A type without a parent derives from ViewableObject.
  types_.push_back(
      std::make_unique<ObjectTypeInfo>(name.c_str(), parent != nullptr ? parent : ViewableObject,
                                       name, 0, -1, "", nullptr, nullptr, kHostEmptyValue));
  ObjectTypeInfo& added = *types_.back();
  typesByName_.emplace(name.Str(), &added);
  return added;
}

ModelObject& SimulationCase::AddObject(const Text& name, const ObjectTypeInfo* type) {
  {
    const std::lock_guard<std::mutex> lock(cachesLock_);
    // The new object may belong in lists already made, so they are all dropped and made again when
    // next asked for.
    attachableByType_.clear();
  }
  objects_.push_back(std::make_unique<ModelObject>(*this, &document_, type, name));
  ModelObject& added = *objects_.back();
  objectsInOrder_.push_back(&added);
  objectsByName_.emplace(name.Str(), &added);
  return added;
}

void SimulationCase::SetUnits(std::vector<Text> unitSetNames, std::vector<Quantity> quantities,
                              int defaultUnitSet) {
  unitSetNames_ = std::move(unitSetNames);
  quantities_ = std::move(quantities);
  defaultUnitSet_ = defaultUnitSet;
  // An inactive case only stores its units, and the unit system keeps those of the active one
  // until Register hands these over.
  if (IsActive()) {
    UnitSystem::Instance().Set(unitSetNames_, quantities_, defaultUnitSet_);
  }
}
