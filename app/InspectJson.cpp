/*
 * Writes the objects of a case, or the variables and tags of one object, as JSON. Each writer
 * builds its whole document in memory and sends it to the stream in a single last step, so a
 * lookup that throws leaves the stream untouched. WriteObjectJson resolves the object, fills the
 * head fields, then appends a VariableJson for each variable and the TagsJson of the model object.
 * The ordered_json type keeps keys in the order they are added, so the order of the code here is
 * the order a reader sees.
 */
#include "InspectJson.h"

#include <nlohmann/json.hpp>

#include "ObjectLookup.h"
#include "VariableFacts.h"
#include "host/ObjectTypeInfo.h"
#include "host/UnitConversion.h"
#include "host/UnitSystem.h"

namespace {

using json = nlohmann::ordered_json;

// `prefix` and `absolute` are the same for all variables of an object, so the caller works them
// out once. The keys "entries" and "attachedTo" are added only for their kinds of variable; a
// consumer has to test for them.
json VariableJson(const VariableNameInfo& info, const Viewable& object, const std::string& prefix,
                  const std::string& absolute) {
  json variable = {{"data", prefix + info.Name().Str()},
                   {"name", info.Name().Str()},
                   {"kind", KindWord(info)},
                   {"unit", UnitOf(info, object)},
                   {"state", StateWord(object.VariableStatus(info.Description()))},
                   {"moniker", absolute + info.Description().GetMoniker().Str()},
                   {"dimensions", json::array()},
                   {"labelledBy", LabelMonikers(info)}};
  for (const DimensionFacts& dimension : Dimensions(info, object)) {
    json entry = {{"name", dimension.name}};
    // Without indexes on this object the entry is just {"name": "Stage"}: "first" and "last" are
    // left out instead of holding a number that could pass for an index.
    if (dimension.present) {
      entry["first"] = dimension.first;
      entry["last"] = dimension.last;
    }
    variable["dimensions"].push_back(entry);
  }
  if (info.Kind() == VK_Enumerated) {
    variable["entries"] = json::array();
    for (const EntryFacts& entry : Entries(info, object)) {
      variable["entries"].push_back(
          {{"text", entry.text}, {"value", entry.value}, {"current", entry.current}});
    }
  }
  if (info.Kind() == VK_Attachment) {
    const Viewable* attached = AttachedTo(info, object);
    // Both branches are made json explicitly, since the conditional needs one common type. Null
    // says that the attachment exists but is empty.
    variable["attachedTo"] = attached == nullptr
                                 ? json(nullptr)
                                 : json{{"name", attached->GetName().Str()},
                                        {"type", attached->TypeInfo()->Name().Str()}};
  }
  return variable;
}

// An empty label or label variable is written as it is, without the "-" of the readable table, so
// that a tool need not know that sign.
json TagsJson(const ModelObject& model) {
  json tags = json::array();
  for (const TaggedVariable& tag : model.Tags()) {
    tags.push_back({{"tag", tag.tag.Str()},
                    {"variable", tag.variable.GetMoniker().Str()},
                    {"label", tag.label.Str()},
                    {"labelVariable", tag.labelVariable.GetMoniker().Str()},
                    {"viewOnly", tag.viewOnly}});
  }
  return tags;
}

}  // namespace

void WriteObjectListJson(const SimulationCase& plant, const std::string& caseFile,
                         std::ostream& out) {
  json list = {{"case", plant.Name().Str()}, {"file", caseFile}, {"objects", json::array()}};
  for (const ModelObject* object : plant.Objects()) {
    list["objects"].push_back({{"name", object->GetName().Str()},
                               {"type", object->TypeInfo()->Name().Str()},
                               {"attachable", object->IsAttachable()}});
  }
  // dump throws on text that is not valid UTF-8. It has finished before the stream receives
  // anything, so no half document comes out.
  out << list.dump(2) << "\n";
}

void WriteObjectJson(const SimulationCase& plant, const std::string& path, std::ostream& out) {
  const Viewable& object = FindCaseObject(plant, path);
  const std::string absolute = AbsoluteObjectMoniker(path);
  const ObjectTypeInfo& type = *object.TypeInfo();
  const std::string prefix = DataPrefix(absolute);
  const std::vector<Text>& unitSets = UnitSystem::Instance().UnitSetNames();
  const UnitSet units = DefaultUnits();
  // For the path "/E-100/Feed/" the field "object" is "E-100/Feed" and "moniker" is
  // "/E-100/Feed/". "parentType" and "unitSet" are null when there is nothing to name, so the keys
  // are present for each object.
  json shown = {{"object", absolute.substr(1)},
                {"name", object.GetName().Str()},
                {"type", type.Name().Str()},
                {"parentType", type.Parent() != nullptr && type.Parent() != ViewableObject
                                   ? json(type.Parent()->Name().Str())
                                   : json(nullptr)},
                {"moniker", absolute + "/"},
                {"dataPrefix", prefix},
                {"unitSet", units >= 0 && units < static_cast<int>(unitSets.size())
                                ? json(unitSets[static_cast<std::size_t>(units)].Str())
                                : json(nullptr)},
                {"variables", json::array()},
                {"tags", json::array()}};
  VariableNameIterator variables(type.GetVariables());
  for (const VariableNameInfo* info = variables.Next(); info != nullptr; info = variables.Next()) {
    shown["variables"].push_back(VariableJson(*info, object, prefix, absolute));
  }
  const ModelObject* model = plant.FindObject(object.GetName().View());
  // Only model objects have tags, and the lookup is by name. If it finds nothing, or another
  // object of the same name, "tags" stays the empty array set above.
  if (model != nullptr && model == &object) {
    shown["tags"] = TagsJson(*model);
  }
  out << shown.dump(2) << "\n";
}
