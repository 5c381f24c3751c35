#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/MessageInfo.h"
#include "host/Text.h"
#include "host/model/ModelObject.h"

// What one unique-tag search found: the tagged variables carrying one tag,
// in the order the search met them, each with the path of attachments from
// the search's start to its object. The paths share their steps (each step
// knows the one before it), so a search through a chain of n objects keeps
// n steps, never n paths of up to n names; a result's monikers are made only
// when it is asked for.
class TagSearch {
 public:
  // The tagged variables of every object of the document, in case order,
  // each seen from the document (its path is the object's name).
  TagSearch(const std::vector<ModelObject*>& documentObjects, const Text& tag);
  // The tagged variables of `start` and of every object reached from it
  // through attachments, each object once, depth first in variable order.
  TagSearch(const ModelObject& start, const Text& tag);

  std::size_t Count() const { return found_.size(); }
  // Result `index` (below Count()), its monikers seen from the search's start.
  TagSearchResult Result(std::size_t index) const;

 private:
  static constexpr std::int32_t kStart = -1;

  // One attachment followed: the step before it (kStart at the start) and
  // the name it is reached by.
  struct Step {
    std::int32_t before;
    Text name;
  };
  // A tagged variable: its object, its place among the object's tags, and
  // the step that reached the object (kStart for the start itself).
  struct Found {
    const ModelObject* object;
    std::size_t tag;
    std::int32_t step;
  };

  // Adds the object's variables tagged with `tag`, reached through `step`.
  void Collect(const ModelObject& object, const Text& tag, std::int32_t step);
  // The names of the steps up to `step`, joined by "/"; empty for kStart.
  Text PathTo(std::int32_t step) const;

  std::vector<Step> steps_;
  std::vector<Found> found_;
};
