/*
 * Prints what a loaded case holds: a list of its objects or, when one is named, that object's
 * variables and tags. RunInspect loads the case, then picks JSON or text and list or single
 * object. The text side fills a TextTable row by row and prints it at the end, with small helpers
 * turning the facts of a variable into cells and notes. The case is owned by RunInspect and lent
 * by reference to the printing functions, so it has to stay alive until they return.
 */
#include <iostream>

#include "Commands.h"
#include "InspectJson.h"
#include "ObjectLookup.h"
#include "TextTable.h"
#include "VariableFacts.h"
#include "host/ObjectTypeInfo.h"
#include "host/Quoted.h"
#include "host/UnitConversion.h"
#include "host/UnitSystem.h"
#include "host/VariableNameInfo.h"

namespace {

// %g keeps six significant digits and drops trailing zeros: 2.0 becomes "2" and 0.1234567 becomes
// "0.123457". The longest result is far shorter than the buffer.
std::string NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// "Component 0-5, Stage 0-4": the flexible dimensions and their indexes on `object`.
std::string DimensionsText(const VariableNameInfo& info, const Viewable& object) {
  // A variable without flexible dimensions gives "-", while a dimension that this object lacks is
  // still named, with "(none)" in place of its index range.
  const std::vector<DimensionFacts> dimensions = Dimensions(info, object);
  if (dimensions.empty()) {
    return "-";
  }
  std::string text;
  for (const DimensionFacts& dimension : dimensions) {
    text += (text.empty() ? "" : ", ") + dimension.name + " ";
    text += dimension.present
                ? std::to_string(dimension.first) + "-" + std::to_string(dimension.last)
                : std::string("(none)");
  }
  return text;
}

// An empty unit becomes "-", so that the cell is not left blank.
std::string UnitText(const VariableNameInfo& info, const Viewable& object) {
  const std::string unit = UnitOf(info, object);
  return unit.empty() ? "-" : unit;
}

// Adds the details that do not fit the columns. Entries and attachment depend on the variable's
// kind, but label monikers are looked up for every kind. Two entries give, for example, "entries
// (value): Off (0), On (1) <- now", where the mark shows the current one.
void AddNotes(TextTable& table, const VariableNameInfo& info, const Viewable& object) {
  if (info.Kind() == VK_Enumerated) {
    std::string entries;
    for (const EntryFacts& entry : Entries(info, object)) {
      entries += (entries.empty() ? "" : ", ") + entry.text + " (" + NumberText(entry.value) + ")" +
                 (entry.current ? " <- now" : "");
    }
    table.AddNote("entries (value): " + entries);
  }
  if (info.Kind() == VK_Attachment) {
    const Viewable* attached = AttachedTo(info, object);
    table.AddNote(attached == nullptr ? "attached to nothing"
                                      : "attached to " + attached->GetName().Str() + " (" +
                                            attached->TypeInfo()->Name().Str() + ")");
  }
  std::string labels;
  for (const std::string& label : LabelMonikers(info)) {
    labels += (labels.empty() ? "" : ", ") + label;
  }
  if (!labels.empty()) {
    table.AddNote("labelled by " + labels);
  }
}

void ListObjects(const SimulationCase& plant, const InspectOptions& options) {
  const std::vector<ModelObject*>& objects = plant.Objects();
  std::cout << "Case " << Quoted(plant.Name().Str()) << " (" << options.casePath
            << "): " << objects.size() << (objects.size() == 1 ? " object" : " objects") << "\n\n";
  // The last column has no heading because it is filled only for the exceptions, the objects that
  // cannot be attached.
  TextTable table({"Object", "Type", ""});
  for (const ModelObject* object : objects) {
    table.AddRow({object->GetName().Str(), object->TypeInfo()->Name().Str(),
                  object->IsAttachable() ? "" : "not attachable"});
  }
  table.Print(std::cout, "  ");
  std::cout << "\nThe variables of one object: telm-workbook inspect --case " << options.casePath
            << " OBJECT\n";
}

// Prints one object in order: what it is, how a template addresses it, its variables, then its
// tags. options.object may be a path through attachments, so the object reached and the object the
// worksheet is for can differ.
void ShowObject(const SimulationCase& plant, const InspectOptions& options) {
  const Viewable& object = FindCaseObject(plant, options.object);
  const std::string absolute = AbsoluteObjectMoniker(options.object);
  const ObjectTypeInfo& type = *object.TypeInfo();
  // The absolute moniker starts with a slash, which is dropped for display: "/T-100/Feed" is shown
  // as "T-100/Feed".
  const std::string path = absolute.substr(1);
  std::cout << path;
  // A path through an attachment ends at an object with its own name, so both are shown, as in
  // "T-100/Feed is S-1".
  if (path != object.GetName().Str()) {
    std::cout << " is " << object.GetName().Str();
  }
  std::cout << ", a " << type.Name().Str();
  // ViewableObject is not worth naming as a parent, so a type directly below it gets no "a kind
  // of" text.
  if (type.Parent() != nullptr && type.Parent() != ViewableObject) {
    std::cout << " (a kind of " << type.Parent()->Name().Str() << ")";
  }
  std::cout << ", in the case " << Quoted(plant.Name().Str()) << "\n";
  // This looks the object up again by its name, as tags and attachability are read from a
  // ModelObject. The result may be null, so each use below tests it first.
  const ModelObject* model = plant.FindObject(object.GetName().View());
  if (model != nullptr && !model->IsAttachable()) {
    std::cout << "Not attachable: no other object can have it as an attachment\n";
  }

  const std::string prefix = DataPrefix(absolute);
  // The search starts at 1 to pass the leading slash: "/T-100/Feed" gives "/T-100". With no second
  // slash, find returns npos and the whole moniker is kept.
  const std::string worksheetObject = absolute.substr(0, absolute.find('/', 1));
  std::cout << "Object moniker: " << absolute << "/\n";
  // The test also protects the size() - 1 below, which would wrap round on an empty prefix. That
  // substr drops the prefix's last character for the SubObject form.
  if (!prefix.empty()) {
    std::cout << "In a template for " << worksheetObject.substr(1) << ", its variables are "
              << "written " << prefix << "VARIABLE (or SubObject=\""
              << prefix.substr(0, prefix.size() - 1) << "\" on the table)\n";
  }
  const std::vector<Text>& unitSets = UnitSystem::Instance().UnitSetNames();
  const UnitSet units = DefaultUnits();
  // The unit set serves as an index into the names, so a negative or too large value leaves the
  // line out.
  if (units >= 0 && units < static_cast<int>(unitSets.size())) {
    std::cout << "Units: " << unitSets[static_cast<std::size_t>(units)].Str()
              << " (the case's default unit set)\n";
  }

  std::cout << "\nVariables: the DATA text names the variable in a template for "
            << worksheetObject.substr(1) << "; the cell moniker is what a workbook cell binds\n";
  TextTable table({"DATA text", "Kind", "Dimensions (indexes)", "Unit", "State", "Cell moniker"});
  VariableNameIterator variables(type.GetVariables());
  for (const VariableNameInfo* info = variables.Next(); info != nullptr; info = variables.Next()) {
    table.AddRow({prefix + info->Name().Str(), KindWord(*info), DimensionsText(*info, object),
                  UnitText(*info, object), StateWord(object.VariableStatus(info->Description())),
                  absolute + info->Description().GetMoniker().Str()});
    // Must follow the AddRow of the same variable, so that the notes come after the row they
    // explain.
    AddNotes(table, *info, object);
  }
  table.Print(std::cout, "  ");

  // Tags are shown only if the lookup by name gave the very object the path led to. The null test
  // has to come first, since Tags() is called through the pointer.
  if (model == nullptr || model != &object || model->Tags().empty()) {
    std::cout << "\nTags: none\n";
    return;
  }
  std::cout << "\nTags (for UNIQUETAG elements and the UniqueTag attribute of a table)\n";
  TextTable tags({"Tag", "Variable", "Label", "Label variable", ""});
  for (const TaggedVariable& tag : model->Tags()) {
    tags.AddRow({tag.tag.Str(), tag.variable.GetMoniker().Str(),
                 tag.label.IsEmpty() ? "-" : Quoted(tag.label.Str()),
                 tag.labelVariable.IsEmpty() ? "-" : tag.labelVariable.GetMoniker().Str(),
                 tag.viewOnly ? "view only" : ""});
  }
  tags.Print(std::cout, "  ");
}

}  // namespace

ExitCode RunInspect(const InspectOptions& options) {
  // Any value other than exactly "json" gives the text form.
  const bool json = options.format == "json";
  ProgressDisplay display(json);  // standard output is the tool's, nothing else goes there
  const std::unique_ptr<SimulationCase> plant = LoadCase(options.casePath, display);
  display.ClearLine();
  if (json) {
    if (options.object.empty()) {
      WriteObjectListJson(*plant, options.casePath, std::cout);
    } else {
      WriteObjectJson(*plant, options.object, std::cout);
    }
  } else if (options.object.empty()) {
    ListObjects(*plant, options);
  } else {
    ShowObject(*plant, options);
  }
  // The printing functions return no status, so a failure in them can change the outcome only by
  // an exception.
  return kExitDone;
}
