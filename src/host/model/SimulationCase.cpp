#include "host/model/SimulationCase.h"

#include <set>

#include "host/Document.h"
#include "host/VariableCatalogue.h"

namespace {

SimulationCase* activeCase = nullptr;

// `moniker` (relative to an object) as seen from `prefix`, the object path
// from the search's start to that object.
VarDescription SeenFrom(const Text& prefix, const VarDescription& moniker) {
  if (prefix.IsEmpty() || moniker.IsEmpty()) {
    return moniker;
  }
  const char* separator = moniker.ObjectPath().empty() ? "" : "/";
  return VarDescription(prefix + separator + moniker.GetMoniker());
}

}  // namespace

SimulationCase::SimulationCase(Text name) : document_(*this, std::move(name)) {}

SimulationCase::~SimulationCase() {
  Deactivate();
}

SimulationCase* SimulationCase::Active() {
  return activeCase;
}

void SimulationCase::Activate() {
  if (activeCase == this) {
    return;
  }
  if (activeCase != nullptr) {
    activeCase->Deactivate();
  }
  Register();
  activeCase = this;
}

void SimulationCase::Deactivate() {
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

AttachableObjects SimulationCase::AttachableObjectsOfType(const ObjectTypeInfo* type) const {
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
  if (search == nullptr || search->code != kUniqueTagSearchMessage || search->index < 0) {
    return false;
  }
  const std::vector<TagSearchResult>& found = TaggedVariablesFrom(start, search->text);
  if (search->index >= static_cast<std::int32_t>(found.size())) {
    return false;
  }
  delete search->result;
  search->result = new TagSearchResult(found[static_cast<std::size_t>(search->index)]);
  return true;
}

const std::vector<TagSearchResult>& SimulationCase::TaggedVariablesFrom(const Viewable* start,
                                                                        const Text& tag) const {
  const auto key = std::make_pair(start, tag.Str());
  if (const auto cached = tagSearches_.find(key); cached != tagSearches_.end()) {
    return cached->second;
  }
  std::vector<TagSearchResult> found;
  const auto collect = [&](const ModelObject& object, const Text& path) {
    for (const TaggedVariable& tagged : object.Tags()) {
      if (tagged.tag == tag) {
        TagSearchResult result;
        result.object = const_cast<ModelObject*>(&object);
        result.label = tagged.label;
        result.variable = SeenFrom(path, tagged.variable);
        result.labelVariable = SeenFrom(path, tagged.labelVariable);
        result.viewOnly = tagged.viewOnly;
        found.push_back(std::move(result));
      }
    }
  };
  if (start == &document_) {
    // Every object is the document's own: each in case order, named from the document.
    for (const ModelObject* object : objectsInOrder_) {
      collect(*object, object->GetName());
    }
  } else if (const auto* first = dynamic_cast<const ModelObject*>(start)) {
    // Depth first through attachments, each object once, with its path from `start`.
    std::set<const ModelObject*> visited;
    std::vector<std::pair<const ModelObject*, Text>> pending = {{first, Text()}};
    while (!pending.empty()) {
      const auto [object, path] = pending.back();
      pending.pop_back();
      if (!visited.insert(object).second) {
        continue;
      }
      collect(*object, path);
      std::vector<std::pair<const ModelObject*, Text>> attached;
      for (const VariableValue* value : object->ValuesInOrder()) {
        if (const auto* next = dynamic_cast<const ModelObject*>(value->attachment)) {
          const Text& segment = value->definition->name;
          attached.emplace_back(next, path.IsEmpty() ? segment : path + "/" + segment);
        }
      }
      // Reversed, so that the first attachment is searched first.
      pending.insert(pending.end(), attached.rbegin(), attached.rend());
    }
  }
  return tagSearches_.emplace(key, std::move(found)).first->second;
}

VariableDefinition& SimulationCase::AddDefinition(VariableDefinition definition) {
  definitions_.push_back(std::make_unique<VariableDefinition>(std::move(definition)));
  VariableDefinition& added = *definitions_.back();
  definitionsByName_.emplace(added.name.Str(), &added);
  if (IsActive()) {
    VariableCatalogue::Instance().Add(&added);
  }
  return added;
}

ObjectTypeInfo& SimulationCase::AddType(const Text& name, const ObjectTypeInfo* parent) {
  types_.push_back(
      std::make_unique<ObjectTypeInfo>(name.c_str(), parent != nullptr ? parent : ViewableObject,
                                       name, 0, -1, "", nullptr, nullptr, kHostEmptyValue));
  ObjectTypeInfo& added = *types_.back();
  typesByName_.emplace(name.Str(), &added);
  return added;
}

ModelObject& SimulationCase::AddObject(const Text& name, const ObjectTypeInfo* type) {
  attachableByType_.clear();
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
  if (IsActive()) {
    UnitSystem::Instance().Set(unitSetNames_, quantities_, defaultUnitSet_);
  }
}
