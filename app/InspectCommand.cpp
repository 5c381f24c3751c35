#include <iostream>

#include "Commands.h"
#include "ObjectLookup.h"
#include "TextTable.h"
#include "host/ObjectTypeInfo.h"
#include "host/UnitConversion.h"
#include "host/UnitSystem.h"
#include "host/VariableNameInfo.h"

namespace {

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string KindWord(const VariableNameInfo& info) {
  switch (info.Kind()) {
    case VK_Number:
      return "number";
    case VK_Text:
      return "text";
    case VK_Enumerated:
      return "enumeration";
    case VK_NumberArray:
      return "numbers";
    case VK_Attachment:
      return "attachment";
  }
  return "other";
}

std::string StateWord(ModifyState state) {
  switch (state) {
    case MS_Calculated:
      return "calculated";
    case MS_Specified:
      return "specified";
    case MS_Adjustable:
      return "adjustable";
    case MS_Constrained:
      return "constrained";
    case MS_Defaulted:
      return "defaulted";
  }
  return "unknown";
}

std::string NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// "Component 0-5, Stage 0-4": the flexible dimensions and their indexes on `object`.
std::string DimensionsText(const VariableNameInfo& info, const Viewable& object) {
  const std::vector<Text>& names = info.Definition().dimensionNames;
  if (names.empty()) {
    return "-";
  }
  const HVector<IndexRange> ranges = GetPathDimensions(info.Description(), &object, kAllDimensions);
  std::string text;
  for (std::size_t d = 0; d < names.size(); ++d) {
    text += (d > 0 ? ", " : "") + names[d].Str() + " ";
    const int i = static_cast<int>(d);
    if (i < ranges.Count() && ranges[i].Count() > 0) {
      text += std::to_string(ranges[i].first) + "-" + std::to_string(ranges[i].last);
    } else {
      text += "(none)";
    }
  }
  return text;
}

std::string UnitText(const VariableNameInfo& info, const Viewable& object) {
  const VariableType type = object.GetEDVarType(info.Description());
  const Text unit = UnitConvList(GetUnitConvTypeFromVarType(type)).DefUnitConvName(DefaultUnits());
  return unit.IsEmpty() ? "-" : unit.Str();
}

void AddNotes(TextTable& table, const VariableNameInfo& info, const Viewable& object) {
  if (info.Kind() == VK_Enumerated) {
    const Text current = object.TextValue(info.Description());
    std::string entries;
    VarEnumInfo enumeration = info.GetEnumInfo();
    for (const VarEnumEntry* entry = enumeration.Next(); entry != nullptr;
         entry = enumeration.Next()) {
      entries += (entries.empty() ? "" : ", ") + entry->text.Str() + " (" +
                 NumberText(entry->value) + ")" + (entry->text == current ? " <- now" : "");
    }
    table.AddNote("entries (value): " + entries);
  }
  if (info.Kind() == VK_Attachment) {
    const Viewable* attached = object.AttachedObject(VarDescription(info.Name()));
    table.AddNote(attached == nullptr ? "attached to nothing"
                                      : "attached to " + attached->GetName().Str() + " (" +
                                            attached->TypeInfo()->Name().Str() + ")");
  }
  std::string labels;
  for (int k = 0; k < VariableNameInfo::kLabelVariableCount; ++k) {
    const VarDescription& label = info.LabelVariable(k);
    if (!label.IsEmpty()) {
      labels += (labels.empty() ? "" : ", ") + label.GetMoniker().Str();
    }
  }
  if (!labels.empty()) {
    table.AddNote("labelled by " + labels);
  }
}

void ListObjects(const SimulationCase& plant, const InspectOptions& options) {
  const std::vector<ModelObject*>& objects = plant.Objects();
  std::cout << "Case " << Quoted(plant.Name().Str()) << " (" << options.casePath
            << "): " << objects.size() << (objects.size() == 1 ? " object" : " objects") << "\n\n";
  TextTable table({"Object", "Type", ""});
  for (const ModelObject* object : objects) {
    table.AddRow({object->GetName().Str(), object->TypeInfo()->Name().Str(),
                  object->IsAttachable() ? "" : "not attachable"});
  }
  table.Print(std::cout, "  ");
  std::cout << "\nThe variables of one object: telm-workbook inspect --case " << options.casePath
            << " OBJECT\n";
}

// The template's way to the object from the worksheet object: "Feed:" for T-100/Feed.
std::string DataPrefix(const std::string& absolute) {
  std::string prefix;
  const std::size_t second = absolute.find('/', 1);
  if (second == std::string::npos) {
    return prefix;
  }
  prefix = absolute.substr(second + 1);
  for (char& c : prefix) {
    c = c == '/' ? ':' : c;
  }
  return prefix + ":";
}

void ShowObject(const SimulationCase& plant, const InspectOptions& options) {
  const Viewable& object = FindCaseObject(plant, options.object);
  const std::string absolute = AbsoluteObjectMoniker(options.object);
  const ObjectTypeInfo& type = *object.TypeInfo();
  const std::string path = absolute.substr(1);
  std::cout << path;
  if (path != object.GetName().Str()) {
    std::cout << " is " << object.GetName().Str();
  }
  std::cout << ", a " << type.Name().Str();
  if (type.Parent() != nullptr && type.Parent() != ViewableObject) {
    std::cout << " (a kind of " << type.Parent()->Name().Str() << ")";
  }
  std::cout << ", in the case " << Quoted(plant.Name().Str()) << "\n";
  const ModelObject* model = plant.FindObject(object.GetName().View());
  if (model != nullptr && !model->IsAttachable()) {
    std::cout << "Not attachable: no other object can have it as an attachment\n";
  }

  const std::string prefix = DataPrefix(absolute);
  const std::string worksheetObject = absolute.substr(0, absolute.find('/', 1));
  std::cout << "Object moniker: " << absolute << "/\n";
  if (!prefix.empty()) {
    std::cout << "In a template for " << worksheetObject.substr(1) << ", its variables are "
              << "written " << prefix << "VARIABLE (or SubObject=\""
              << prefix.substr(0, prefix.size() - 1) << "\" on the table)\n";
  }
  const std::vector<Text>& unitSets = UnitSystem::Instance().UnitSetNames();
  const UnitSet units = DefaultUnits();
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
    AddNotes(table, *info, object);
  }
  table.Print(std::cout, "  ");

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
  ProgressDisplay display(false);
  const std::unique_ptr<SimulationCase> plant = LoadCase(options.casePath, display);
  display.ClearLine();
  if (options.object.empty()) {
    ListObjects(*plant, options);
  } else {
    ShowObject(*plant, options);
  }
  return kExitDone;
}
