#pragma once

#include "host/Viewable.h"

class SimulationCase;

// The document of a simulation case: the owner of its objects, through which
// an absolute moniker's first segment names an object.
class ZANTH_API CaseDocument : public Viewable {
 public:
  CaseDocument(const SimulationCase& owningCase, Text name);

  // A unique-tag search over every object of the case.
  bool GenMessage(MessageInfo& message) override;

 protected:
  Viewable* Attachment(const Text& name) const override;

 private:
  const SimulationCase* case_;
};
