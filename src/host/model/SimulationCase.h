#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/AttachableObjects.h"
#include "host/MessageInfo.h"
#include "host/ObjectTypeInfo.h"
#include "host/TransparentHash.h"
#include "host/UnitConversion.h"
#include "host/UnitSystem.h"
#include "host/VariableDefinition.h"
#include "host/model/CaseDocument.h"
#include "host/model/ModelObject.h"
#include "host/model/TagSearch.h"

// A simulation case held in memory: its variable catalogue, object types,
// objects, unit sets and document. One case is active at a time: its
// variables are in the host's catalogue, its units in the unit system and
// its document is the active document.
class ZANTH_API SimulationCase {
 public:
  explicit SimulationCase(Text name);
  SimulationCase(const SimulationCase&) = delete;
  SimulationCase& operator=(const SimulationCase&) = delete;
  ~SimulationCase();

  // Makes this the active case, in place of the one active before.
  void Activate();
  // Leaves no case active, when this one is.
  void Deactivate();
  bool IsActive() const { return Active() == this; }
  static SimulationCase* Active();

  Text Name() const { return document_.GetName(); }
  CaseDocument& Document() { return document_; }
  ModelObject* FindObject(std::string_view name) const;
  const std::vector<ModelObject*>& Objects() const { return objectsInOrder_; }
  const ObjectTypeInfo* FindType(std::string_view name) const;
  const VariableDefinition* FindDefinition(std::string_view name) const;

  // The case's own units, asked without making it the active case and without
  // selecting a unit set: a reader of two cases, or of one in a unit set of its
  // own, leaves the unit system as it was.
  const std::vector<Text>& UnitSetNames() const { return unitSetNames_; }
  UnitSet DefaultUnitSet() const { return defaultUnitSet_; }
  // The unit set of that name; kNoUnitSet when the case has none.
  UnitSet FindUnitSet(std::string_view name) const;
  // The quantity of the unit conversion `conversion`; null when the case has none.
  const Quantity* FindQuantity(UnitConvType conversion) const;
  // The variable type of the case's quantity named `name`; kNoVariableType when it has none.
  VariableType QuantityType(std::string_view name) const;
  // The unit conversion of a variable of `type`; kNoUnitConversion for no quantity.
  UnitConvType ConversionOf(VariableType type) const;

  // The attachable objects whose type is `type` or derives from it, in case order.
  AttachableObjects AttachableObjectsOfType(const ObjectTypeInfo* type) const;
  // Answers a unique-tag search (MatrixInfoMessage) asked of `start`: the
  // tagged variables of `start` and of every object reached from it through
  // attachments, each object once, depth first in variable order.
  bool AnswerTagSearch(const Viewable* start, MessageInfo& message) const;
  // Lets go of the tag searches made so far, when no search answered is held
  // any longer: made among a pass's pages, they would keep its freed memory
  // from going back to the system.
  void ForgetTagSearches() const;

  // Building, for the case-file loader.
  VariableDefinition& AddDefinition(VariableDefinition definition);
  ObjectTypeInfo& AddType(const Text& name, const ObjectTypeInfo* parent);
  ModelObject& AddObject(const Text& name, const ObjectTypeInfo* type);
  void SetUnits(std::vector<Text> unitSetNames, std::vector<Quantity> quantities,
                int defaultUnitSet);

 private:
  // The search for `tag` from `start`, made once; null when `start` is not the
  // document or one of its objects.
  const TagSearch* TaggedVariablesFrom(const Viewable* start, const Text& tag) const;
  void Register();
  void Unregister();

  CaseDocument document_;
  std::vector<std::unique_ptr<VariableDefinition>> definitions_;
  StringMap<const VariableDefinition*> definitionsByName_;
  std::vector<std::unique_ptr<ObjectTypeInfo>> types_;
  StringMap<const ObjectTypeInfo*> typesByName_;
  std::vector<std::unique_ptr<ModelObject>> objects_;
  std::vector<ModelObject*> objectsInOrder_;
  StringMap<ModelObject*> objectsByName_;
  std::vector<Text> unitSetNames_;
  std::vector<Quantity> quantities_;
  int defaultUnitSet_ = -1;
  // Guards the two caches below: the plug-in's assembly and the front end's
  // value lookups ask on two threads at once.
  mutable std::mutex cachesLock_;
  // The attachable objects of each type asked for so far: attachment cells ask once per cell.
  mutable std::map<const ObjectTypeInfo*, std::vector<Viewable*>> attachableByType_;
  // Tag searches asked so far, by start object and tag.
  mutable std::map<std::pair<const Viewable*, std::string>, TagSearch> tagSearches_;
};
