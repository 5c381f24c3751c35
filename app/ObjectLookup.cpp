#include "ObjectLookup.h"

#include <vector>

#include "AppError.h"
#include "host/Document.h"
#include "host/ObjectTypeInfo.h"
#include "host/Quoted.h"
#include "host/VarDescription.h"
#include "host/Viewable.h"
#include "host/model/SimulationCase.h"

namespace {

constexpr std::size_t kNamesShown = 8;

std::string Trimmed(const std::string& moniker) {
  std::string path = moniker;
  while (!path.empty() && path.front() == '/') {
    path.erase(0, 1);
  }
  while (!path.empty() && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

std::string AttachmentNames(const Viewable& object) {
  std::string names;
  VariableNameIterator variables(object.TypeInfo()->GetVariables());
  for (const VariableNameInfo* info = variables.Next(); info != nullptr; info = variables.Next()) {
    if (info->Kind() == VK_Attachment) {
      names += (names.empty() ? "" : ", ") + info->Name().Str();
    }
  }
  return names;
}

// Why `path` leads nowhere: the first step that fails.
std::string WhereItFails(const SimulationCase& plant, const VarDescription& path) {
  const std::vector<Text>& steps = path.ObjectPath();
  const Viewable* current = plant.FindObject(steps.front().View());
  if (current == nullptr) {
    return "the case " + Quoted(plant.Name().Str()) + " has no object " +
           Quoted(steps.front().Str()) + "; its objects are " + SomeObjectNames(plant);
  }
  std::string reached = steps.front().Str();
  for (std::size_t i = 1; i < steps.size(); ++i) {
    const Viewable* next = current->AttachedObject(VarDescription(steps[i]));
    if (next == nullptr) {
      const VariableNameInfo* info = current->TypeInfo()->FindVariable(steps[i].View());
      if (info != nullptr && info->Kind() == VK_Attachment) {
        return Quoted(steps[i].Str()) + " of " + reached + " is not attached to any object";
      }
      const std::string attachments = AttachmentNames(*current);
      const std::string which =
          attachments.empty() ? "; it has no attachments" : "; its attachments are " + attachments;
      if (info != nullptr) {
        return Quoted(steps[i].Str()) + " of " + reached +
               " is a variable, not an attachment to another object" + which;
      }
      return reached + " (" + current->TypeInfo()->Name().Str() + ") has no attachment " +
             Quoted(steps[i].Str()) + which;
    }
    reached += "/" + steps[i].Str();
    current = next;
  }
  return "it names no object of the case";  // not reached: the walk found every step
}

}  // namespace

std::string AbsoluteObjectMoniker(const std::string& moniker) {
  std::string absolute(1, '/');  // appended to: GCC 12 warns wrongly on "/" + text when optimising
  absolute += Trimmed(moniker);
  return absolute;
}

Viewable& FindCaseObject(const SimulationCase& plant, const std::string& moniker) {
  const std::string what = "the object " + Quoted(moniker);
  if (moniker.find(':') != std::string::npos) {
    throw InputError(what + " names a variable, not an object: write the path of " +
                     "attachments with \"/\", e.g. E-100/Feed");
  }
  const std::string trimmed = Trimmed(moniker);
  if (trimmed.empty()) {
    throw InputError("an object is needed, by its name in the case, e.g. E-100. Objects: " +
                     SomeObjectNames(plant));
  }
  const VarDescription path(Text(AbsoluteObjectMoniker(moniker)));
  if (!path.IsWellFormed() || path.ObjectPath().empty()) {
    throw InputError(what + " is not an object name or a path of attachments such as E-100/Feed");
  }
  Viewable* object = ActiveDocument() == nullptr ? nullptr : ActiveDocument()->AttachedObject(path);
  if (object == nullptr) {
    throw InputError(what + " cannot be found: " + WhereItFails(plant, path));
  }
  return *object;
}

std::string SomeObjectNames(const SimulationCase& plant) {
  const std::vector<ModelObject*>& objects = plant.Objects();
  if (objects.empty()) {
    return "none (the case has no objects)";
  }
  std::string names;
  for (std::size_t i = 0; i < objects.size() && i < kNamesShown; ++i) {
    names += (i > 0 ? ", " : "") + objects[i]->GetName().Str();
  }
  if (objects.size() > kNamesShown) {
    names += ", ... (" + std::to_string(objects.size()) + " objects; list them with " +
             "telm-workbook inspect)";
  }
  return names;
}
