#include "host/model/TagSearch.h"

#include <unordered_set>

namespace {

// `moniker` (relative to an object) as seen from `path`, the object path
// from the search's start to that object.
VarDescription SeenFrom(const Text& path, const VarDescription& moniker) {
  if (path.IsEmpty() || moniker.IsEmpty()) {
    return moniker;
  }
  const char* separator = !moniker.HasObjectPath() ? "" : "/";
  return VarDescription(path + separator + moniker.GetMoniker());
}

}  // namespace

TagSearch::TagSearch(const std::vector<ModelObject*>& documentObjects, const Text& tag) {
  for (const ModelObject* object : documentObjects) {
    // A step only for an object with the tag: the others are never a result's path.
    const std::size_t foundBefore = found_.size();
    Collect(*object, tag, static_cast<std::int32_t>(steps_.size()));
    if (found_.size() > foundBefore) {
      steps_.push_back(Step{kStart, object->GetName()});
    }
  }
}

TagSearch::TagSearch(const ModelObject& start, const Text& tag) {
  // An object still to visit: the step it is reached from and the attachment's name.
  struct Pending {
    const ModelObject* object;
    std::int32_t before;
    const Text* name;
  };
  std::unordered_set<const ModelObject*> visited;
  std::vector<Pending> pending = {{&start, kStart, nullptr}};
  std::vector<Pending> attached;
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    if (!visited.insert(next.object).second) {
      continue;
    }
    std::int32_t step = kStart;
    if (next.name != nullptr) {
      steps_.push_back(Step{next.before, *next.name});
      step = static_cast<std::int32_t>(steps_.size() - 1);
    }
    Collect(*next.object, tag, step);
    attached.clear();
    for (const VariableValue* value : next.object->ValuesInOrder()) {
      if (const auto* object = dynamic_cast<const ModelObject*>(value->attachment)) {
        attached.push_back(Pending{object, step, &value->definition->name});
      }
    }
    // Reversed, so that the first attachment is searched first.
    pending.insert(pending.end(), attached.rbegin(), attached.rend());
  }
}

void TagSearch::Collect(const ModelObject& object, const Text& tag, std::int32_t step) {
  const std::vector<TaggedVariable>& tags = object.Tags();
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (tags[i].tag == tag) {
      found_.push_back(Found{&object, i, step});
    }
  }
}

Text TagSearch::PathTo(std::int32_t step) const {
  std::vector<const Text*> names;
  for (std::int32_t at = step; at != kStart; at = steps_[static_cast<std::size_t>(at)].before) {
    names.push_back(&steps_[static_cast<std::size_t>(at)].name);
  }
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) {
      path += '/';
    }
    path += (*name)->Str();
  }
  return Text(std::move(path));
}

TagSearchResult TagSearch::Result(std::size_t index) const {
  const Found& found = found_[index];
  const TaggedVariable& tagged = found.object->Tags()[found.tag];
  const Text path = PathTo(found.step);
  TagSearchResult result;
  result.object = const_cast<ModelObject*>(found.object);
  result.label = tagged.label;
  result.variable = SeenFrom(path, tagged.variable);
  result.labelVariable = SeenFrom(path, tagged.labelVariable);
  result.viewOnly = tagged.viewOnly;
  return result;
}
