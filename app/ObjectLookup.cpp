/*
 * Turns a moniker typed by a user into an object of the simulation case, or into an input error
 * that says where its path breaks. FindCaseObject turns away a variable's moniker and an empty
 * one, parses the rest as an absolute path and has FollowAttachments walk it. The result of that
 * walk holds the objects reached and, on failure, its kind and the step where it stopped. The
 * unnamed-namespace helpers put that failure into words, and SomeObjectNames adds names that do
 * exist.
 */
#include "ObjectLookup.h"

#include <vector>

#include "AppError.h"
#include "host/ObjectTypeInfo.h"
#include "host/Quoted.h"
#include "host/VarDescription.h"
#include "host/Viewable.h"
#include "host/model/AttachmentSteps.h"
#include "host/model/ModelObject.h"
#include "host/model/SimulationCase.h"

namespace {

constexpr std::size_t kNamesShown = 8;

// Strips the slashes at both ends and keeps those between steps: "//E-100/Feed/" gives
// "E-100/Feed", and "/" gives an empty string.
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

// Empty when the object has no variable of the attachment kind, which WhereItFails words
// differently from a list.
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

// The names of the path up to the step that fails: "T-100/Feed".
std::string ReachedWords(const std::vector<Text>& steps, std::size_t failedStep) {
  std::string reached = steps.front().Str();
  // The first name is in already and the failing step stays out: for T-100, Feed, Outlet with
  // failedStep 2 the result is "T-100/Feed".
  for (std::size_t i = 1; i < failedStep; ++i) {
    reached += "/" + steps[i].Str();
  }
  return reached;
}

// Why `steps` of `path` lead nowhere: the first step that fails.
std::string WhereItFails(const SimulationCase& plant, const std::vector<Text>& path,
                         const AttachmentSteps& steps) {
  using Failure = AttachmentSteps::Failure;
  // Must come first: the code below takes the last object reached, and here not even the first
  // name was found.
  if (steps.failure == Failure::kNoFirstObject) {
    return "the case " + Quoted(plant.Name().Str()) + " has no object " +
           Quoted(path.front().Str()) + "; its objects are " + SomeObjectNames(plant);
  }
  const Viewable& current = *steps.objects.back();
  const std::string step = Quoted(path[steps.failedStep].Str());
  const std::string reached = ReachedWords(path, steps.failedStep);
  const std::string attachments = AttachmentNames(current);
  const std::string which =
      attachments.empty() ? "; it has no attachments" : "; its attachments are " + attachments;
  switch (steps.failure) {
    case Failure::kAttachedToNothing:
      return step + " of " + reached + " is not attached to any object";
    case Failure::kOutsideTheCase:
      return step + " of " + reached + " leads to the object " +
             Quoted(steps.outside->GetName().View()) + ", which the case does not have";
    case Failure::kNotAnAttachment:
      return step + " of " + reached + " is a variable, not an attachment to another object" +
             which;
    // What remains is a name the object does not have at all, so its type is given too, to show
    // why that name is not there.
    default:
      return reached + " (" + current.TypeInfo()->Name().Str() + ") has no attachment " + step +
             which;
  }
}

}  // namespace

// The result has one leading slash however many were written: "E-100/" and "//E-100" both give
// "/E-100". An empty moniker gives "/".
std::string AbsoluteObjectMoniker(const std::string& moniker) {
  std::string absolute(1, '/');  // appended to: GCC 12 warns wrongly on "/" + text when optimising
  absolute += Trimmed(moniker);
  return absolute;
}

Viewable& FindCaseObject(const SimulationCase& plant, const std::string& moniker) {
  const std::string what = "the object " + Quoted(moniker);
  // Tested on the text as written, before any parsing, so that "E-100:Duty" gets advice on paths
  // rather than a failed search.
  if (moniker.find(':') != std::string::npos) {
    throw InputError(what + " names a variable, not an object: write the path of " +
                     "attachments with \"/\", e.g. E-100/Feed");
  }
  // Trimmed before the test so that "/" counts as empty, like "".
  const std::string trimmed = Trimmed(moniker);
  if (trimmed.empty()) {
    throw InputError("an object is needed, by its name in the case, e.g. E-100. Objects: " +
                     SomeObjectNames(plant));
  }
  const VarDescription path(Text(AbsoluteObjectMoniker(moniker)));
  if (!path.IsWellFormed() || path.ObjectPath().empty()) {
    throw InputError(what + " is not an object name or a path of attachments such as E-100/Feed");
  }
  const std::vector<Text>& steps = path.ObjectPath();
  const AttachmentSteps followed = FollowAttachments(plant, steps);
  if (!followed.Reached()) {
    throw InputError(what + " cannot be found: " + WhereItFails(plant, steps, followed));
  }
  return *followed.objects.back();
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
  // Ten objects give eight names and then the total; exactly eight give the names alone.
  if (objects.size() > kNamesShown) {
    names += ", ... (" + std::to_string(objects.size()) + " objects; list them with " +
             "telm-workbook inspect)";
  }
  return names;
}
