/*
 * Fills a case from parsed JSON in several passes, so that entries can refer to others by name.
 * Units come first, then bare types, variable definitions, the variables of each type, bare
 * objects, and last the values and tags of the objects. Each pass looks names up in the case that
 * the earlier passes filled, and later passes use entries again without repeating checks already
 * made. Every check ends in Fail, which throws with the place in the document, so a reader that
 * returns has accepted its input.
 */
#include "host/model/CaseReader.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "host/ModifyStateWords.h"
#include "host/Quoted.h"
#include "host/VariableCatalogue.h"
#include "host/model/CaseFileError.h"

using nlohmann::json;

namespace {

// Characters that would change what a moniker means.
constexpr const char* kObjectNameForbidden = "/:[]";
constexpr const char* kVariableNameForbidden = "/:[].,";
// ReadElements handles two dimensions at most, with two extents and index pairs, so raising this
// number means extending it as well.
constexpr std::size_t kMaxDimensions = 2;

// Words for the kinds that Member is asked for; the default case serves number_float, which stands
// for numbers of any form.
std::string KindName(json::value_t kind) {
  switch (kind) {
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "a list";
    case json::value_t::string:
      return "a text";
    case json::value_t::boolean:
      return "true or false";
    default:
      return "a number";
  }
}

// The parser stores 5 as an integer and 5.0 as a float, so a request for number_float accepts
// both. Other kinds must match exactly.
bool IsKind(const json& value, json::value_t kind) {
  if (kind == json::value_t::number_float) {
    return value.is_number();
  }
  return value.type() == kind;
}

}  // namespace

// The target is filled in place, so a read that throws leaves it partly filled and its owner has
// to discard it.
CaseReader::CaseReader(SimulationCase& target, std::string sourceName)
    : case_(target), sourceName_(std::move(sourceName)) {}

// The case's definitions come first, then the host catalogue. This makes the host's "Name" usable
// in monikers and also keeps a case from declaring it again.
const VariableDefinition* CaseReader::FindVariable(std::string_view name) const {
  const VariableDefinition* own = case_.FindDefinition(name);
  return own != nullptr ? own : VariableCatalogue::FindHostVariable(name);
}

// At the top level the path is empty and the key stands alone, without a dot: "types", and further
// down "types[0].parent".
CaseReader::Where CaseReader::Where::Key(const std::string& key) const {
  return Where{path.empty() ? key : path + "." + key};
}

// The indexes are joined to the path only when an error is reported, which spares a long list from
// building a string for each element.
CaseReader::Where CaseReader::ElementPlace::Path() const {
  Where path = variable;
  for (int k = 0; k < indexCount; ++k) {
    path = path.Index(indexes[static_cast<std::size_t>(k)]);
  }
  return path;
}

// Index 2 with the name E-100 under "objects" gives "objects[2] (E-100)". The index counts from 0,
// as in the JSON list.
CaseReader::Where CaseReader::Where::Index(std::size_t index, const std::string& name) const {
  std::string indexed = path + "[" + std::to_string(index) + "]";
  if (!name.empty()) {
    indexed += " (" + name + ")";
  }
  return Where{indexed};
}

// Callers rely on this not returning: after a failed check they go straight on to use the pointer
// or value that was checked.
void CaseReader::Fail(const Where& where, const std::string& what) const {
  throw CaseFileError(sourceName_ + ": " + (where.path.empty() ? "" : where.path + ": ") + what);
}

// A misspelt key would otherwise be passed over in silence, and the setting it was meant to give
// would be lost. The loop runs through the whole allowed list even after a match, since it also
// collects the names for the message.
void CaseReader::ExpectKeys(const json& entry, const Where& where,
                            std::initializer_list<const char*> allowed) const {
  for (const auto& [key, value] : entry.items()) {
    bool known = false;
    std::string expected;
    for (const char* name : allowed) {
      known = known || key == name;
      expected += (expected.empty() ? "" : ", ") + std::string(name);
    }
    if (!known) {
      Fail(where, "unknown key " + Quoted(key) + " (expected " + expected + ")");
    }
  }
}

// Null means that the key is absent; a key that is present with the wrong kind fails, and that
// includes a JSON null. The pointer leads into the parsed document and is valid only as long as
// that is.
const json* CaseReader::Member(const json& entry, const char* key, json::value_t kind,
                               const Where& where) const {
  const auto found = entry.find(key);
  if (found == entry.end()) {
    return nullptr;
  }
  if (!IsKind(*found, kind)) {
    Fail(where.Key(key), "must be " + KindName(kind));
  }
  return &*found;
}

// Called before ExpectKeys and Member on a list entry, so it is the place that makes sure the
// entry is an object. An empty `forbidden` bars no character.
std::string CaseReader::NameOf(const json& entry, const Where& where, const char* forbidden) const {
  if (!entry.is_object()) {
    Fail(where, "must be an object");
  }
  const json* name = Member(entry, "name", json::value_t::string, where);
  if (name == nullptr || name->get_ref<const std::string&>().empty()) {
    Fail(where, "needs a \"name\"");
  }
  const std::string& text = name->get_ref<const std::string&>();
  if (text.find_first_of(forbidden) != std::string::npos) {
    Fail(where, "the name " + Quoted(text) + " may not contain any of " + Quoted(forbidden));
  }
  // The empty name was refused above, so front() and back() have a character to look at.
  if (text.front() == ' ' || text.back() == ' ') {
    Fail(where, "the name " + Quoted(text) + " may not begin or end with a space");
  }
  return text;
}

// The order of the passes matters. Variables name quantities and types, types list variables, and
// objects name types and attach to one another, so each pass needs the names that the ones before
// it declared.
void CaseReader::Read(const json& root) {
  const Where top;
  if (!root.is_object()) {
    Fail(top, "a case file holds one JSON object");
  }
  ExpectKeys(root, top,
             {"name", "unitSets", "defaultUnitSet", "quantities", "variables", "types", "objects"});
  // The loader has already named the case after its source; this name is given to the document
  // when the file has one.
  if (const json* name = Member(root, "name", json::value_t::string, top)) {
    case_.Document().SetName(Text(name->get<std::string>()));
  }
  ReadUnits(root, top);
  // A missing list is read as an empty one, so the passes need no null checks.
  static const json kNone = json::array();
  const json* types = Member(root, "types", json::value_t::array, top);
  const json* variables = Member(root, "variables", json::value_t::array, top);
  const json* objects = Member(root, "objects", json::value_t::array, top);
  DeclareTypes(types ? *types : kNone, top.Key("types"));
  ReadVariables(variables ? *variables : kNone, top.Key("variables"));
  ReadTypeVariables(types ? *types : kNone, top.Key("types"));
  DeclareObjects(objects ? *objects : kNone, top.Key("objects"));
  ReadObjectContents(objects ? *objects : kNone, top.Key("objects"));
}

// Reads the unit sets, picks the default one and then reads the quantities, which need the full
// list of sets. Nothing reaches the case until all of it has been checked.
void CaseReader::ReadUnits(const json& root, const Where& top) {
  std::vector<Text> unitSets;
  if (const json* sets = Member(root, "unitSets", json::value_t::array, top)) {
    for (std::size_t i = 0; i < sets->size(); ++i) {
      const json& set = (*sets)[i];
      const Where where = top.Key("unitSets").Index(i);
      if (!set.is_string() || set.get_ref<const std::string&>().empty()) {
        Fail(where, "a unit set is named by a text");
      }
      const Text name(set.get<std::string>());
      if (std::find(unitSets.begin(), unitSets.end(), name) != unitSets.end()) {
        Fail(where, "the unit set " + Quoted(name.Str()) + " is declared twice");
      }
      unitSets.push_back(name);
    }
  }
  // Without a "defaultUnitSet" the first set is the default; -1 says that there are no sets at
  // all.
  int defaultSet = unitSets.empty() ? -1 : 0;
  if (const json* chosen = Member(root, "defaultUnitSet", json::value_t::string, top)) {
    const auto found =
        std::find(unitSets.begin(), unitSets.end(), Text(chosen->get<std::string>()));
    if (found == unitSets.end()) {
      Fail(top.Key("defaultUnitSet"),
           Quoted(chosen->get<std::string>()) + " is not one of the unitSets");
    }
    defaultSet = static_cast<int>(found - unitSets.begin());
  }
  std::vector<Quantity> quantities;
  if (const json* list = Member(root, "quantities", json::value_t::array, top)) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& entry = (*list)[i];
      Where where = top.Key("quantities").Index(i);
      // The name is not known yet, so an error here is placed by index alone; from the next line
      // on the place carries the name too.
      const std::string name = NameOf(entry, where, "");
      where = top.Key("quantities").Index(i, name);
      ExpectKeys(entry, where, {"name", "units", "precision"});
      // Number, Text and ObjectDependent are words that ReadVariableType tests before it looks for
      // a quantity, so a quantity by one of these names could not be chosen.
      if (!names.insert(name).second || name == "Number" || name == "Text" ||
          name == "ObjectDependent") {
        Fail(where, "the quantity name " + Quoted(name) + " is already taken");
      }
      Quantity quantity{Text(name), {}, ReadPrecision(entry, where)};
      const json* units = Member(entry, "units", json::value_t::object, where);
      // Going through the sets in their declared order gives unitBySet the same order, so a set's
      // index also finds its unit. With no unit sets the loop does nothing, and "units" may be
      // left out.
      for (const Text& set : unitSets) {
        const Where unitWhere = where.Key("units").Key(set.Str());
        if (units == nullptr || !units->contains(set.Str())) {
          Fail(where, "has no unit for the unit set " + Quoted(set.Str()));
        }
        // The const operator[] needs a key that exists, which the check above has made certain.
        const json& unit = (*units)[set.Str()];
        UnitOfSet shown;
        if (unit.is_string()) {
          // A bare unit name leaves scale and offset at the defaults of UnitOfSet.
          shown.name = Text(unit.get<std::string>());
        } else if (unit.is_object()) {
          ExpectKeys(unit, unitWhere, {"unit", "scale", "offset"});
          const json* unitName = Member(unit, "unit", json::value_t::string, unitWhere);
          if (unitName == nullptr) {
            Fail(unitWhere, "needs a \"unit\" name");
          }
          shown.name = Text(unitName->get<std::string>());
          // The shown number is internal * scale + offset: with scale 1.8 and offset 32, an
          // internal 100 is shown as 212.
          if (const json* scale = Member(unit, "scale", json::value_t::number_float, unitWhere)) {
            shown.scale = scale->get<double>();
            if (shown.scale == 0.0) {
              Fail(unitWhere.Key("scale"), "a scale of 0 would show every value as the offset");
            }
          }
          if (const json* offset = Member(unit, "offset", json::value_t::number_float, unitWhere)) {
            shown.offset = offset->get<double>();
          }
        } else {
          Fail(unitWhere, "must be a unit name or an object with \"unit\", \"scale\", \"offset\"");
        }
        quantity.unitBySet.push_back(std::move(shown));
      }
      // The loop above finds sets without a unit; this one finds units for sets that do not exist,
      // such as a misspelt set name.
      if (units != nullptr) {
        for (const auto& [set, unit] : units->items()) {
          if (std::find(unitSets.begin(), unitSets.end(), Text(set)) == unitSets.end()) {
            Fail(where.Key("units"), Quoted(set) + " is not one of the unitSets");
          }
        }
      }
      quantities.push_back(std::move(quantity));
    }
  }
  // Has to come before ReadVariables, which asks the case for the type code of a quantity's name.
  case_.SetUnits(std::move(unitSets), std::move(quantities), defaultSet);
}

// JSON may write the whole number as 3 or 3.0 and both give 3, while 2.5 fails because its floor
// is 2. Without a precision the quantity gets kDefaultDecimals.
int CaseReader::ReadPrecision(const json& quantity, const Where& where) const {
  const json* precision = Member(quantity, "precision", json::value_t::number_float, where);
  if (precision == nullptr) {
    return kDefaultDecimals;
  }
  const double decimals = precision->get<double>();
  if (!(decimals >= 0 && decimals <= kMostDecimals) || std::floor(decimals) != decimals) {
    Fail(where.Key("precision"),
         "the precision is the number of decimals shown, a whole number "
         "from 0 to " +
             std::to_string(kMostDecimals));
  }
  return static_cast<int>(decimals);
}

// Declares names and parents only; the variables follow in ReadTypeVariables, once their
// definitions exist, because a definition may itself name a type in "attaches".
void CaseReader::DeclareTypes(const json& types, const Where& where) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::string name = NameOf(types[i], where.Index(i), "");
    const Where here = where.Index(i, name);
    ExpectKeys(types[i], here, {"name", "parent", "variables"});
    if (case_.FindType(name) != nullptr) {
      Fail(here, "the type " + Quoted(name) + " is declared twice");
    }
    const ObjectTypeInfo* parent = nullptr;
    // A parent must stand earlier in the list. This rules out circles and lets ReadTypeVariables
    // copy from a parent that is already complete.
    if (const json* parentName = Member(types[i], "parent", json::value_t::string, here)) {
      parent = case_.FindType(parentName->get<std::string>());
      if (parent == nullptr) {
        Fail(here.Key("parent"), "the type " + Quoted(parentName->get<std::string>()) +
                                     " is not declared before this one");
      }
    }
    case_.AddType(Text(name), parent);
  }
}

// Builds one definition for each entry. The kind, which decides how ReadElement reads a value,
// follows from "attaches", then "enumeration", then the type, in that order.
void CaseReader::ReadVariables(const json& variables, const Where& where) {
  std::int32_t nextIndex = 1;  // 0 is the host's own "Name"
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const std::string name = NameOf(variables[i], where.Index(i), kVariableNameForbidden);
    const Where here = where.Index(i, name);
    const json& entry = variables[i];
    ExpectKeys(entry, here, {"name", "type", "dimensions", "enumeration", "attaches", "state"});
    if (FindVariable(name) != nullptr) {
      Fail(here, "the variable " + Quoted(name) + " is declared twice (or is the host's own)");
    }
    VariableDefinition definition;
    definition.name = Text(name);
    // The index is the place in the list counted from 1, so the third variable gets 3. A moniker
    // may write this index and CheckRelativeMoniker compares it, so a variable inserted earlier in
    // the list shifts the indexes of those after it.
    definition.index = nextIndex++;
    // Without a "type" this gives the plain number type, which the attachment and enumeration
    // branches below replace.
    definition.type = ReadVariableType(entry, here);
    if (const json* dimensions = Member(entry, "dimensions", json::value_t::array, here)) {
      if (dimensions->size() > kMaxDimensions) {
        Fail(here.Key("dimensions"), "a variable has at most two flexible dimensions");
      }
      for (const json& dimension : *dimensions) {
        if (!dimension.is_string() || dimension.get_ref<const std::string&>().empty()) {
          Fail(here.Key("dimensions"), "each dimension is named by a text");
        }
        definition.dimensionNames.emplace_back(dimension.get<std::string>());
      }
    }
    if (const json* attaches = Member(entry, "attaches", json::value_t::string, here)) {
      definition.attachmentType = case_.FindType(attaches->get<std::string>());
      if (definition.attachmentType == nullptr) {
        Fail(here.Key("attaches"),
             "the type " + Quoted(attaches->get<std::string>()) + " is not declared in types");
      }
      // An attachment therefore has no flexible dimension, and ReadElement can keep its object in
      // the single `attachment` member.
      if (!definition.dimensionNames.empty() || entry.contains("enumeration") ||
          entry.contains("type")) {
        Fail(here, "an attachment has no \"type\", \"dimensions\" or \"enumeration\"");
      }
      definition.type = kAttachmentVariableType;
      definition.kind = VK_Attachment;
    } else if (const json* entries = Member(entry, "enumeration", json::value_t::array, here)) {
      if (entry.contains("type")) {
        Fail(here, "an enumerated variable has no \"type\"");
      }
      definition.enumeration = ReadEnumeration(*entries, here.Key("enumeration"));
      definition.type = kEnumerationVariableType;
      definition.kind = VK_Enumerated;
    } else if (definition.type == kTextVariableType) {
      definition.kind = VK_Text;
    } else {
      // Flexible dimensions change the kind of numbers only; texts and enumerations keep theirs,
      // and their dimensions show in dimensionNames alone.
      definition.kind = definition.dimensionNames.empty() ? VK_Number : VK_NumberArray;
    }
    if (const json* state = Member(entry, "state", json::value_t::string, here)) {
      definition.defaultState = ReadState(*state, here.Key("state"));
    }
    case_.AddDefinition(std::move(definition));
  }
}

// The three fixed words are tested first, and ReadUnits keeps quantities from taking them. Any
// other name must be a quantity that ReadUnits has put in the case.
VariableType CaseReader::ReadVariableType(const json& variable, const Where& where) const {
  const json* type = Member(variable, "type", json::value_t::string, where);
  if (type == nullptr) {
    return kNumberVariableType;
  }
  const std::string& name = type->get_ref<const std::string&>();
  if (name == "Number") {
    return kNumberVariableType;
  }
  if (name == "Text") {
    return kTextVariableType;
  }
  if (name == "ObjectDependent") {
    return kObjectDependentVariableType;
  }
  const VariableType quantity = case_.QuantityType(name);
  if (quantity == kNoVariableType) {
    Fail(where.Key("type"),
         Quoted(name) + " is neither Number, Text, ObjectDependent nor a declared quantity");
  }
  return quantity;
}

// A bare text takes its position as its value, so "Off", "On" become 0 and 1. An explicit value
// does not move that count: after "A" and an entry "B" with value 2, a bare "C" at position 2 also
// gets 2 and is refused as a repeat.
std::vector<VarEnumEntry> CaseReader::ReadEnumeration(const json& entries,
                                                      const Where& where) const {
  std::vector<VarEnumEntry> enumeration;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const json& entry = entries[i];
    VarEnumEntry read{Text(), static_cast<double>(i)};
    if (entry.is_string()) {
      read.text = Text(entry.get<std::string>());
    } else if (entry.is_object()) {
      ExpectKeys(entry, where.Index(i), {"text", "value"});
      const json* text = Member(entry, "text", json::value_t::string, where.Index(i));
      const json* value = Member(entry, "value", json::value_t::number_float, where.Index(i));
      if (text == nullptr || value == nullptr) {
        Fail(where.Index(i), "an entry needs a \"text\" and a \"value\"");
      }
      read = VarEnumEntry{Text(text->get<std::string>()), value->get<double>()};
    } else {
      Fail(where.Index(i), "an entry is a text, or an object with \"text\" and \"value\"");
    }
    // ReadElement takes the first entry that matches by text or by value, so a repeated one could
    // not be told apart from the earlier.
    for (const VarEnumEntry& earlier : enumeration) {
      if (earlier.text == read.text || earlier.value == read.value) {
        Fail(where.Index(i), "the entry " + Quoted(read.text.Str()) +
                                 " repeats the text or value of an earlier entry");
      }
    }
    enumeration.push_back(std::move(read));
  }
  if (enumeration.empty()) {
    Fail(where, "an enumeration needs at least one entry");
  }
  return enumeration;
}

ModifyState CaseReader::ReadState(const json& state, const Where& where) const {
  if (const std::optional<ModifyState> known = StateOfWord(state.get_ref<const std::string&>())) {
    return *known;
  }
  Fail(where, Quoted(state.get<std::string>()) + " is not a state (" + AllStateWords() + ")");
}

// Gives each type its parent's variables and then its own, in the order of the list. DeclareTypes
// has checked the entries, so the name and the type are used here without another test.
void CaseReader::ReadTypeVariables(const json& types, const Where& where) {
  // Labels may name variables listed later, or in types read later: they are
  // checked once every type has its variables.
  struct LabelCheck {
    VarDescription moniker;
    const ObjectTypeInfo* type;
    Where where;
  };
  std::vector<LabelCheck> labelChecks;
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::string name = types[i]["name"].get<std::string>();
    const Where here = where.Index(i, name);
    // The case hands out its types as const, but they are declared without variables and have to
    // be completed here.
    ObjectTypeInfo& type = const_cast<ObjectTypeInfo&>(*case_.FindType(name));
    // The parent comes earlier in the list, so it already holds what it inherited itself; copying
    // from the direct parent brings in the whole line of ancestors.
    if (type.Parent() != nullptr && type.Parent() != ViewableObject) {
      VariableNameIterator inherited(type.Parent()->GetVariables());
      for (const VariableNameInfo* info = inherited.Next(); info != nullptr;
           info = inherited.Next()) {
        type.AddVariable(std::make_unique<VariableNameInfo>(*info));
      }
    }
    const json* variables = Member(types[i], "variables", json::value_t::array, here);
    for (std::size_t k = 0; variables != nullptr && k < variables->size(); ++k) {
      const json& entry = (*variables)[k];
      Where at = here.Key("variables").Index(k);
      // Stays null when the entry is neither a text nor an object with a name, and one check below
      // covers both cases.
      const json* variableName = entry.is_string() ? &entry : nullptr;
      if (entry.is_object()) {
        ExpectKeys(entry, at, {"name", "labels"});
        variableName = Member(entry, "name", json::value_t::string, at);
      }
      if (variableName == nullptr) {
        Fail(at, "a type's variable is a variable name, or an object with \"name\" and \"labels\"");
      }
      // Searches the definitions of the case and not the host catalogue that FindVariable falls
      // back on.
      const VariableDefinition* definition =
          case_.FindDefinition(variableName->get_ref<const std::string&>());
      if (definition == nullptr) {
        Fail(at, "the variable " + Quoted(variableName->get<std::string>()) +
                     " is not declared in variables");
      }
      at = here.Key("variables").Index(k, definition->name.Str());
      std::array<VarDescription, VariableNameInfo::kLabelVariableCount> labels;
      if (entry.is_object()) {
        if (const json* list = Member(entry, "labels", json::value_t::array, at)) {
          if (list->size() > labels.size()) {
            Fail(at.Key("labels"), "a variable has at most three label variables");
          }
          for (std::size_t l = 0; l < list->size(); ++l) {
            const Where labelWhere = at.Key("labels").Index(l);
            labels[l] = ReadRelativeMoniker((*list)[l], labelWhere);
            // The check keeps its own copy of the label, because the array is moved into the
            // type's variable below.
            labelChecks.push_back({labels[l], &type, labelWhere});
          }
        }
      }
      // The inherited variables are already in the type, so listing one of them again under the
      // child type fails as well.
      if (!type.AddVariable(std::make_unique<VariableNameInfo>(*definition, std::move(labels)))) {
        Fail(at, "the type already has the variable " + Quoted(definition->name.Str()));
      }
    }
  }
  for (const LabelCheck& check : labelChecks) {
    CheckRelativeMoniker(check.moniker, *check.type, check.where);
  }
}

// Checks the form only: a moniker text with a variable and no absolute path. Whether the path and
// the variable exist depends on the type it starts from, and CheckRelativeMoniker tests that.
VarDescription CaseReader::ReadRelativeMoniker(const json& text, const Where& where) const {
  if (!text.is_string() || text.get_ref<const std::string&>().empty()) {
    Fail(where, "must be a moniker text");
  }
  std::string moniker = text.get<std::string>();
  // "Duty" becomes ":Duty", which has an empty object path and so names a variable of the starting
  // object.
  if (moniker.find(':') == std::string::npos) {
    moniker = ":" + moniker;  // a bare name is a variable of the object itself
  }
  const VarDescription description(Text(moniker),
                                   [this](std::string_view name) { return FindVariable(name); });
  if (!description.IsWellFormed() || description.IsAbsolute() || !description.HasVariable()) {
    Fail(where, Quoted(moniker) + " is not a moniker relative to the object");
  }
  return description;
}

// Follows the path through declared types, not through attached objects, so it works before any
// value is read and while attachments are empty. ReadElement later accepts only objects of the
// declared type or one derived from it, so the result also holds for the objects. A variable that
// only a derived type has is refused.
void CaseReader::CheckRelativeMoniker(const VarDescription& moniker, const ObjectTypeInfo& type,
                                      const Where& where) const {
  const std::string text = moniker.GetMoniker().Str();
  const ObjectTypeInfo* reached = &type;
  for (const Text& segment : moniker.ObjectPath()) {
    const VariableNameInfo* step = reached->FindVariable(segment.View());
    if (step == nullptr || step->Kind() != VK_Attachment) {
      Fail(where, Quoted(text) + ": the type " + Quoted(reached->Name().Str()) +
                      " has no attachment " + Quoted(segment.Str()));
    }
    // ReadVariables gives an attachment its type or fails, so the next step has a type to search.
    reached = step->Definition().attachmentType;
  }
  // "Name" is accepted on any type, listed or not.
  if (!moniker.VariableIs("Name") &&
      reached->FindVariable(moniker.VariableName().View()) == nullptr) {
    Fail(where, Quoted(text) + ": the type " + Quoted(reached->Name().Str()) + " has no variable " +
                    Quoted(moniker.VariableName().Str()));
  }
  // The lookup finds a definition: the name is either the host's "Name" or was just found in a
  // type, whose variables come from definitions of the case.
  const VariableDefinition& definition = *FindVariable(moniker.VariableName().View());
  // The moniker must give as many flexible dimensions as the variable declares, neither fewer nor
  // more.
  if (moniker.NFlexDimensions() != definition.DimensionCount()) {
    Fail(where, Quoted(text) + ": " + Quoted(definition.name.Str()) + " has " +
                    std::to_string(definition.DimensionCount()) + " flexible dimension(s)");
  }
  // Writing the index is optional, but one that is written must match: a variable with index 3 is
  // refused when the moniker says 4.
  if (moniker.WrittenIndex() != VarDescription::kNoIndex &&
      moniker.WrittenIndex() != definition.index) {
    Fail(where, Quoted(text) + ": the index of " + Quoted(definition.name.Str()) + " is " +
                    std::to_string(definition.index));
  }
}

// Creates all objects before any content is read, so that an attachment may name an object further
// down the list, and two objects may attach to each other.
void CaseReader::DeclareObjects(const json& objects, const Where& where) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const std::string name = NameOf(objects[i], where.Index(i), kObjectNameForbidden);
    const Where here = where.Index(i, name);
    ExpectKeys(objects[i], here, {"name", "type", "values", "tags", "attachable"});
    // Attachments and the content pass find objects by name, so a second object of the same name
    // could not be reached.
    if (case_.FindObject(name) != nullptr) {
      Fail(here, "the object name " + Quoted(name) + " is used twice");
    }
    const json* typeName = Member(objects[i], "type", json::value_t::string, here);
    if (typeName == nullptr) {
      Fail(here, "needs a \"type\"");
    }
    const ObjectTypeInfo* type = case_.FindType(typeName->get_ref<const std::string&>());
    if (type == nullptr) {
      Fail(here.Key("type"),
           "the type " + Quoted(typeName->get<std::string>()) + " is not declared in types");
    }
    ModelObject& object = case_.AddObject(Text(name), type);
    if (const json* attachable = Member(objects[i], "attachable", json::value_t::boolean, here)) {
      object.SetAttachable(attachable->get<bool>());
    }
  }
}

// The second pass over the same list; names and types were checked by DeclareObjects, so the
// object is looked up and used directly.
void CaseReader::ReadObjectContents(const json& objects, const Where& where) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const std::string name = objects[i]["name"].get<std::string>();
    const Where here = where.Index(i, name);
    ModelObject& object = *case_.FindObject(name);
    if (const json* values = Member(objects[i], "values", json::value_t::object, here)) {
      // An nlohmann::json object hands out its keys sorted, not as the file writes them, so the
      // values are set in that order and OrderValuesByType is called once all are in.
      for (const auto& [variable, entry] : values->items()) {
        const Where at = here.Key("values").Key(variable);
        const VariableNameInfo* info = object.TypeInfo()->FindVariable(variable);
        if (info == nullptr) {
          Fail(at, "the type " + Quoted(object.TypeInfo()->Name().Str()) + " has no variable " +
                       Quoted(variable));
        }
        object.SetValue(ReadValue(info->Definition(), entry, at));
      }
    }
    object.OrderValuesByType();
    if (const json* tags = Member(objects[i], "tags", json::value_t::array, here)) {
      ReadTags(object, *tags, here.Key("tags"));
    }
  }
}

// Takes the bare value, such as 5, or an object that adds a state or a type to it. No value is
// itself written as a JSON object, so an object here means the long form. The result points to
// `definition`, which has to outlive it.
VariableValue CaseReader::ReadValue(const VariableDefinition& definition, const json& entry,
                                    const Where& where) const {
  VariableValue value;
  value.definition = &definition;
  value.state = definition.defaultState;
  const json* elements = &entry;
  if (entry.is_object()) {
    ExpectKeys(entry, where, {"value", "state", "type"});
    const auto found = entry.find("value");
    // A missing "value" is not the same as a null one: for a variable with flexible dimensions the
    // missing one counts as an empty list, while null fails because it is not a list.
    elements = found == entry.end() ? nullptr : &*found;
    if (const json* state = Member(entry, "state", json::value_t::string, where)) {
      value.state = ReadState(*state, where.Key("state"));
    }
    if (const json* refined = Member(entry, "type", json::value_t::string, where)) {
      // The refined type says which quantity the variable measures on this object; other variables
      // have their type fixed by the definition.
      if (definition.type != kObjectDependentVariableType) {
        Fail(where.Key("type"), "only an ObjectDependent variable takes a type per object");
      }
      value.refinedType = case_.QuantityType(refined->get_ref<const std::string&>());
      if (value.refinedType == kNoVariableType) {
        Fail(where.Key("type"),
             Quoted(refined->get<std::string>()) + " is not a declared quantity");
      }
    }
  }
  // Without a value: no number or text, and no index along any flexible dimension.
  static const json kNull;
  static const json kNoElements = json::array();
  const json& noValue = definition.DimensionCount() == 0 ? kNull : kNoElements;
  ReadElements(value, elements != nullptr ? *elements : noValue, where);
  return value;
}

// Flattens the value line by line and records the extents. The lists [1,2,3] and [4,5,6] give
// extents 2 and 3, and the element at (1,2) is stored at 1 * 3 + 2 = 5, which holds 6.
void CaseReader::ReadElements(VariableValue& value, const json& elements,
                              const Where& where) const {
  const int dimensions = value.definition->DimensionCount();
  if (dimensions == 0) {
    ReadElement(value, elements, ElementPlace{where});
    return;
  }
  if (!elements.is_array()) {
    Fail(where, "the variable has " + std::to_string(dimensions) +
                    " flexible dimension(s), so its value is a list" +
                    (dimensions == 2 ? " of lists" : ""));
  }
  value.extent[0] = static_cast<std::int32_t>(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (dimensions == 1) {
      ReadElement(value, elements[i], ElementPlace{where, 1, {i, 0}});
      continue;
    }
    const json& line = elements[i];
    if (!line.is_array()) {
      Fail(where.Index(i), "the variable has two flexible dimensions, so each entry is a list");
    }
    // The first line sets the second extent and the others must match it, since lines of unequal
    // length would break the computed positions. An empty outer list leaves the second extent as
    // it was.
    if (i == 0) {
      value.extent[1] = static_cast<std::int32_t>(line.size());
    } else if (static_cast<std::int32_t>(line.size()) != value.extent[1]) {
      Fail(where.Index(i), "has " + std::to_string(line.size()) + " entries where the first has " +
                               std::to_string(value.extent[1]));
    }
    for (std::size_t j = 0; j < line.size(); ++j) {
      ReadElement(value, line[j], ElementPlace{where, 2, {i, j}});
    }
  }
}

// For numbers, enumerations and texts each accepted element adds exactly one entry, even for null.
// Skipping one would shift all later elements away from the positions that the extents imply.
void CaseReader::ReadElement(VariableValue& value, const json& element,
                             const ElementPlace& place) const {
  const VariableDefinition& definition = *value.definition;
  switch (definition.kind) {
    case VK_Attachment: {
      // No object is attached, and `attachment` keeps its initial value.
      if (element.is_null()) {
        return;
      }
      if (!element.is_string()) {
        Fail(place.Path(), "an attachment is the name of an object, or null");
      }
      ModelObject* attached = case_.FindObject(element.get_ref<const std::string&>());
      if (attached == nullptr) {
        Fail(place.Path(), "the object " + Quoted(element.get<std::string>()) + " does not exist");
      }
      // An object of a derived type is accepted too, and this is what CheckRelativeMoniker relies
      // on when it follows declared types.
      if (!attached->TypeInfo()->IsA(definition.attachmentType)) {
        Fail(place.Path(), "the object " + Quoted(element.get<std::string>()) + " is a " +
                               attached->TypeInfo()->Name().Str() + ", not a " +
                               definition.attachmentType->Name().Str());
      }
      value.attachment = attached;
      return;
    }
    case VK_Text:
      if (!element.is_string() && !element.is_null()) {
        Fail(place.Path(), "expects a text");
      }
      // A null text is stored as an empty one, which keeps its place in the list.
      value.texts.emplace_back(element.is_null() ? std::string() : element.get<std::string>());
      return;
    case VK_Enumerated:
      if (element.is_null()) {
        value.numbers.push_back(kHostEmptyValue);
        return;
      }
      for (const VarEnumEntry& entry : definition.enumeration) {
        // An entry can be given by its text or by its value, and the value is stored either way:
        // for an entry "Auto" with value 5, both "Auto" and 5 store 5, whatever its position.
        if ((element.is_string() && entry.text == element.get_ref<const std::string&>().c_str()) ||
            (element.is_number() && entry.value == element.get<double>())) {
          value.numbers.push_back(entry.value);
          return;
        }
      }
      // Fail throws, so control does not run on into the default case.
      Fail(place.Path(), element.dump() + " is not an entry of the enumeration");
    default:
      if (element.is_null()) {
        value.numbers.push_back(kHostEmptyValue);
        return;
      }
      if (!element.is_number() || !std::isfinite(element.get<double>())) {
        Fail(place.Path(), "expects a number (or null for no value)");
      }
      value.numbers.push_back(element.get<double>());
  }
}

// The monikers of a tag start from the object that carries it. All types have their variables by
// now, so each moniker is checked at once, without the delay that labels need in
// ReadTypeVariables.
void CaseReader::ReadTags(ModelObject& object, const json& tags, const Where& where) const {
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const json& entry = tags[i];
    const Where at = where.Index(i);
    if (!entry.is_object()) {
      Fail(at, "a tag is an object with \"tag\" and \"variable\"");
    }
    ExpectKeys(entry, at, {"tag", "variable", "label", "labelVariable", "viewOnly"});
    const json* tag = Member(entry, "tag", json::value_t::string, at);
    const json* variable = Member(entry, "variable", json::value_t::string, at);
    if (tag == nullptr || tag->get_ref<const std::string&>().empty() || variable == nullptr) {
      Fail(at, "a tag needs a \"tag\" text and a \"variable\"");
    }
    TaggedVariable tagged;
    tagged.tag = Text(tag->get<std::string>());
    tagged.variable = ReadRelativeMoniker(*variable, at.Key("variable"));
    CheckRelativeMoniker(tagged.variable, *object.TypeInfo(), at.Key("variable"));
    if (const json* label = Member(entry, "label", json::value_t::string, at)) {
      tagged.label = Text(label->get<std::string>());
    }
    // The label variable goes through the same two steps as the tagged one: form first, then the
    // path through the types.
    if (const json* labelVariable = Member(entry, "labelVariable", json::value_t::string, at)) {
      tagged.labelVariable = ReadRelativeMoniker(*labelVariable, at.Key("labelVariable"));
      CheckRelativeMoniker(tagged.labelVariable, *object.TypeInfo(), at.Key("labelVariable"));
    }
    if (const json* viewOnly = Member(entry, "viewOnly", json::value_t::boolean, at)) {
      tagged.viewOnly = viewOnly->get<bool>();
    }
    object.AddTag(std::move(tagged));
  }
}
