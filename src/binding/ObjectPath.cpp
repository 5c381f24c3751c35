#include "binding/ObjectPath.h"

namespace OrvexToExcelTransform {

namespace {

// `text` with its last ":" turned into "/", or its leading ":" removed when
// that is the last one.
Text LastColonToSlash(Text text) {
  const int colon = text.SearchBackwards(':');
  if (colon == 0) {
    text.Remove(0, 1);
  } else if (colon > 0) {
    text = Text(text.Str().substr(0, static_cast<std::size_t>(colon)) + "/" +
                text.Str().substr(static_cast<std::size_t>(colon) + 1));
  }
  return text;
}

const VariableNameInfo* VariableNamed(const ObjectTypeInfo* type, const Text& name) {
  VariableNameIterator variables(type->GetVariables());
  for (const VariableNameInfo* variable = variables.Next(); variable != nullptr;
       variable = variables.Next()) {
    if (variable->Name() == name) {
      return variable;
    }
  }
  return nullptr;
}

}  // namespace

ObjectPath ExtendPath(const Text& moniker, const PageObject* pageObject, ObjectPath& path) {
  const ObjectTypeInfo* start = UnknownObject;
  if (!path.IsEmpty()) {
    start = path.Last()->Description().GetVariablePart().GetLastAttachmentType();
  }
  if (start == UnknownObject) {
    path.RemoveAll();
    start = pageObject->object->TypeInfo();
  }
  return ResolveSteps(moniker, start);
}

ObjectPath ResolveSteps(const Text& moniker, const ObjectTypeInfo* type) {
  ObjectPath steps;
  Text rest = moniker;
  while (!rest.IsEmpty() && type != UnknownObject && type != nullptr) {
    const Text token = rest.Token(Text(":"));
    const VariableNameInfo* step = VariableNamed(type, token);
    if (step == nullptr) {
      break;  // the names after an unknown one are ignored
    }
    steps.Append(step);
    type = step->Description().GetLastAttachmentType();
  }
  return steps;
}

Text JoinMoniker(const Text& prefix, const Text& moniker) {
  if (moniker.IsEmpty()) {
    return prefix;
  }
  Text joined = prefix.Length() < 2 ? Text() : LastColonToSlash(prefix);
  if (!joined.IsEmpty() && !moniker.BeginsWith(":")) {
    joined.Append('/');
  }
  return joined.Append(moniker);
}

Text PathMoniker(const ObjectPath& path) {
  Text moniker;
  for (const VariableNameInfo* step : path) {
    moniker = JoinMoniker(moniker, step->Description().GetMoniker());
  }
  return moniker;
}

Text AttachedForm(const Text& moniker) {
  if (moniker.Length() < 2) {
    return Text();
  }
  return LastColonToSlash(moniker);
}

void AppendPath(ObjectPath& path, const ObjectPath& steps) {
  path.Append(steps);
}

}  // namespace OrvexToExcelTransform
