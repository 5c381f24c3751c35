#include "host/VariableReading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "host/Document.h"
#include "host/ObjectTypeInfo.h"
#include "host/UnitConversion.h"
#include "host/UnitSystem.h"
#include "host/VarDescription.h"
#include "host/VariableNameInfo.h"
#include "host/Viewable.h"

namespace {

// Copies `source` into `target`, cut before a UTF-8 character that would not fit.
void CopyText(const Text& source, char* target, std::size_t capacity) {
  if (target == nullptr || capacity == 0) {
    return;
  }
  std::size_t length = std::min(static_cast<std::size_t>(source.Length()), capacity - 1);
  // The byte at `length` is the first one left out; if it continues a character, that character is
  // dropped whole. With capacity 3, "a" followed by a two-byte character starts at length 2, steps
  // back to 1 and yields "a".
  while (length > 0 && length < static_cast<std::size_t>(source.Length()) &&
         (static_cast<unsigned char>(source.c_str()[length]) & 0xC0) == 0x80) {
    --length;  // not in the middle of a character
  }
  std::memcpy(target, source.c_str(), length);
  target[length] = '\0';
}

// The variable a moniker names in the active case, as both lookups read it.
struct NamedVariable {
  const Viewable* document = nullptr;
  VarDescription moniker;
  const Viewable* object = nullptr;  // where the value is kept: the end of the moniker's path
  VarDescription own;                // the variable's part of the moniker, read on `object`
  const VariableNameInfo* variable = nullptr;  // null for an object's name

  VariableKind Kind() const { return variable == nullptr ? VK_Text : variable->Kind(); }
};

// Nothing when there is no active case or the moniker names no variable of it.
std::optional<NamedVariable> Resolve(const char* moniker) {
  const Viewable* document = ActiveDocument();
  if (moniker == nullptr || document == nullptr) {
    return std::nullopt;
  }
  NamedVariable named;
  named.document = document;
  named.moniker = VarDescription(moniker);
  named.object = document->AttachedObject(named.moniker);
  named.variable = document->GetVarInfo(named.moniker);
  if (named.object == nullptr || (named.variable == nullptr && !named.moniker.VariableIs("Name"))) {
    return std::nullopt;
  }
  named.own = named.moniker.GetVariablePart();
  return named;
}

}  // namespace

int Zanth_ReadVariable(const char* moniker, double* number, char* text, std::size_t textCapacity,
                       char* unit, std::size_t unitCapacity) {
  CopyText(Text(), text, textCapacity);
  CopyText(Text(), unit, unitCapacity);
  const std::optional<NamedVariable> named = Resolve(moniker);
  if (!named) {
    return ZANTH_NO_VALUE;
  }
  const Viewable* object = named->object;
  const VarDescription& own = named->own;
  const VariableKind kind = named->Kind();
  if (kind == VK_Text || kind == VK_Enumerated || kind == VK_Attachment) {
    const Text value = object->TextValue(own);
    if (value.IsEmpty()) {
      return ZANTH_NO_VALUE;
    }
    CopyText(value, text, textCapacity);
    return ZANTH_TEXT;
  }
  const double internal = object->Value(own);
  if (internal == kHostEmptyValue || std::isnan(internal)) {
    return ZANTH_NO_VALUE;
  }
  const UnitConvList units(GetUnitConvTypeFromVarType(object->GetEDVarType(own)));
  if (number != nullptr) {
    *number = units.ToUnitSet(internal, DefaultUnits());
  }
  CopyText(units.DefUnitConvName(DefaultUnits()), unit, unitCapacity);
  return ZANTH_NUMBER;
}

namespace {

// The texts a details lookup hands out, kept until the next lookup on the thread.
struct DetailsTexts {
  Text text;
  Text quantity;
  Text unit;
  Text unitSet;
  std::string pathObjects;  // names, each ended by a NUL
};

// The objects the attachment steps of the path of `description` (after its
// first object) lead to, into `texts`; the steps that led to one.
int StepObjects(const Viewable& document, const VarDescription& description, DetailsTexts& texts) {
  std::string_view rest = description.ObjectPathText();
  if (rest.find('/') == std::string_view::npos) {
    return 0;  // the path's first object alone: no step (and most monikers are so)
  }
  const Viewable* current = &document;
  int steps = -1;  // the first segment names the path's first object
  while (!rest.empty() && current != nullptr) {
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    // One step at a time, as a path of one attachment from the object before.
    const VarDescription step((std::string(rest.substr(0, slash)) + ":Name").c_str());
    current = current->AttachedObject(step);
    rest.remove_prefix(std::min(slash + 1, rest.size()));
    if (current != nullptr && ++steps > 0) {
      texts.pathObjects += current->GetName().View();
      texts.pathObjects += '\0';
    }
  }
  return std::max(steps, 0);
}

int BoundStateOf(ModifyState state) {
  switch (state) {
    // A defaulted value counts as specified; states not listed here read as calculated.
    case MS_Specified:
    case MS_Defaulted:
      return 1;
    case MS_Adjustable:
      return 2;
    default:
      return 0;
  }
}

int DetailsKind(VariableKind kind) {
  switch (kind) {
    case VK_Text:
      return ZANTH_KIND_TEXT;
    case VK_Enumerated:
      return ZANTH_KIND_ENUMERATION;
    case VK_Attachment:
      return ZANTH_KIND_ATTACHMENT;
    default:
      return ZANTH_KIND_NUMBER;
  }
}

Text ActiveUnitSetName() {
  const std::vector<Text>& names = UnitSystem::Instance().UnitSetNames();
  const UnitSet active = DefaultUnits();
  // The active set may be out of range, for instance when no unit sets are loaded; the name is
  // then empty.
  return active >= 0 && active < static_cast<UnitSet>(names.size())
             ? names[static_cast<std::size_t>(active)]
             : Text();
}

}  // namespace

namespace {

// The details of the variable `moniker` names, in the newest form.
int ReadDetails(const char* moniker, ZanthVariableDetails& details) {
  thread_local DetailsTexts texts;
  texts = DetailsTexts{};
  texts.unitSet = ActiveUnitSetName();
  details = ZanthVariableDetails{};
  details.size = sizeof(ZanthVariableDetails);
  details.scale = 1.0;
  details.text = texts.text.c_str();
  details.quantity = texts.quantity.c_str();
  details.unit = texts.unit.c_str();
  details.unitSet = texts.unitSet.c_str();
  details.decimals = -1;
  details.pathObjects = texts.pathObjects.c_str();

  const std::optional<NamedVariable> named = Resolve(moniker);
  if (!named) {
    return ZANTH_KIND_NONE;
  }
  const Viewable* object = named->object;
  const VarDescription& own = named->own;
  if (named->moniker.IsAbsolute()) {
    details.pathSteps = StepObjects(*named->document, named->moniker, texts);
    details.pathObjects = texts.pathObjects.data();
  }
  details.kind = DetailsKind(named->Kind());
  details.state = BoundStateOf(object->VariableStatus(own));
  if (details.kind != ZANTH_KIND_NUMBER) {
    texts.text = object->TextValue(own);
    details.text = texts.text.c_str();
    details.hasValue = texts.text.IsEmpty() ? 0 : 1;
    return details.kind;
  }
  const UnitConvList units(GetUnitConvTypeFromVarType(object->GetEDVarType(own)));
  texts.quantity = units.QuantityName();
  texts.unit = units.DefUnitConvName(DefaultUnits());
  details.quantity = texts.quantity.c_str();
  details.unit = texts.unit.c_str();
  details.scale = units.Scale(DefaultUnits());
  details.offset = units.Offset(DefaultUnits());
  details.decimals = units.Decimals();
  const double internal = object->Value(own);
  if (internal != kHostEmptyValue && !std::isnan(internal)) {
    details.hasValue = 1;
    details.internal = internal;
    details.shown = units.ToUnitSet(internal, DefaultUnits());
  }
  return details.kind;
}

}  // namespace

int Zanth_ReadVariableDetails(const char* moniker, ZanthVariableDetails* details) {
  // Checked before anything is written, since a smaller size would not cover the members that each
  // form has.
  if (details == nullptr || details->size < ZANTH_VARIABLE_DETAILS_FIRST_SIZE) {
    return ZANTH_KIND_NONE;
  }
  // A caller of an older form gets the members it knows, and its size back.
  const std::size_t filled = std::min(details->size, sizeof(ZanthVariableDetails));
  // Built in a full-sized local, because ReadDetails writes all members and the caller's structure
  // may be shorter.
  ZanthVariableDetails newest;
  const int kind = ReadDetails(moniker, newest);
  // Set before the copy, which carries it to the caller. A caller of the first form gets
  // everything up to `decimals`; one with a larger structure keeps its extra bytes unchanged and
  // sees the smaller size.
  newest.size = filled;
  std::memcpy(details, &newest, filled);
  return kind;
}
