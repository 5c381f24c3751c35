#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/Text.h"
#include "host/ZanthExport.h"

class ModelObject;
class SimulationCase;
class Viewable;

// Where the object path of a moniker ("E-100", "T-100/Feed/FluidPackage")
// leads in a case, step by step, and which step fails if one does: the facts
// each command words in its own way.
struct AttachmentSteps {
  enum class Failure : std::uint8_t {
    kNone,               // every step leads to an object of the case
    kNoFirstObject,      // the case has no object by the path's first name
    kNoSuchVariable,     // the object has no variable by the step's name
    kNotAnAttachment,    // the step names a variable of the object that is no attachment
    kAttachedToNothing,  // the attachment leads to no object
    kOutsideTheCase,     // the attachment leads to an object the case does not have
  };

  Failure failure = Failure::kNone;
  // The path's first object, then the object each step taken led to; the
  // last is where the path ends, or the object of the step that fails.
  std::vector<ModelObject*> objects;
  std::size_t failedStep = 0;         // the index in the path of the step that fails
  const Viewable* outside = nullptr;  // kOutsideTheCase: the object the attachment leads to

  bool Reached() const { return failure == Failure::kNone; }
};

// Follows `path` (an object's name, then the attachments) from the objects of `plant`.
ZANTH_API AttachmentSteps FollowAttachments(const SimulationCase& plant,
                                            const std::vector<Text>& path);
