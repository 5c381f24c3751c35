#include "binding/ObjectPath.h"

#include "xml/TemplateProblems.h"

#include "binding/MonikerJoin.h"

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

// Takes the next name off the front of `rest`, as Text::Token(":") does: the
// colons before it are skipped, and the one after it goes with it.
std::string_view NextName(std::string_view& rest) {
  const std::size_t begin = rest.find_first_not_of(':');
  if (begin == std::string_view::npos) {
    rest = std::string_view();
    return rest;
  }
  const std::size_t end = rest.find(':', begin);
  const std::string_view name =
      rest.substr(begin, end == std::string_view::npos ? end : end - begin);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return name;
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

namespace {

// Tells a listening sink that `name` in `moniker` names no variable of `type`, so only the
// steps before it are bound.
void ReportUnknownName(const Text& moniker, const ObjectPath& bound, const ObjectTypeInfo* type,
                       const Text& name) {
  if (!TemplateProblemsWatched()) {
    return;
  }
  TemplateProblem problem;
  problem.kind = TemplateProblemKind::kUnknownName;
  problem.value = name.Str();
  problem.text = moniker.Str();
  for (const VariableNameInfo* step : bound) {
    problem.boundPart += (problem.boundPart.empty() ? "" : ":") + step->Name().Str();
  }
  problem.typeName = type->Name().Str();
  std::vector<std::string> names;
  VariableNameIterator variables(type->GetVariables());
  for (const VariableNameInfo* info = variables.Next(); info != nullptr; info = variables.Next()) {
    names.push_back(info->Name().Str());
  }
  problem.nearest = NearestNames(problem.value, names);
  ReportTemplateProblem(std::move(problem));
}

}  // namespace

ObjectPath ResolveSteps(const Text& moniker, const ObjectTypeInfo* type) {
  ObjectPath steps;
  // A view walks the names: taking each off a copy of the text would cost the square of its length.
  std::string_view rest = moniker.View();
  while (!rest.empty() && type != UnknownObject && type != nullptr) {
    const Text name(NextName(rest));
    const VariableNameInfo* step = VariableNamed(type, name);
    if (step == nullptr) {
      ReportUnknownName(moniker, steps, type, name);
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
  MonikerJoin joined(prefix);
  joined.Append(moniker.View());
  return joined.Joined();
}

Text PathMoniker(const ObjectPath& path) {
  return PathMoniker(path, path.Count());
}

Text PathMoniker(const ObjectPath& path, int steps) {
  MonikerJoin moniker;
  for (int i = 0; i < steps && i < path.Count(); ++i) {
    moniker.Append(path[i]->Description().GetMoniker().View());
  }
  return moniker.Joined();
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
