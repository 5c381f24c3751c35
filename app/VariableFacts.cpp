/*
 * Answers questions about one variable by asking the host's name info and, where needed, the
 * object, and returns plain values. Nothing is kept between calls. What does not apply, such as
 * the entries of a number, comes back empty or null.
 */
#include "VariableFacts.h"

#include "host/ModifyStateWords.h"
#include "host/UnitConversion.h"
#include "host/UnitSystem.h"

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
  return std::string(WordOfState(state));
}

std::vector<DimensionFacts> Dimensions(const VariableNameInfo& info, const Viewable& object) {
  const std::vector<Text>& names = info.Definition().dimensionNames;
  std::vector<DimensionFacts> dimensions;
  if (names.empty()) {
    return dimensions;
  }
  // Ranges are matched to names by position. With two names and one range, the second dimension
  // still gets an entry, with `present` false and its indexes 0; an empty range is treated
  // likewise.
  const HVector<IndexRange> ranges = GetPathDimensions(info.Description(), &object, kAllDimensions);
  for (std::size_t d = 0; d < names.size(); ++d) {
    DimensionFacts dimension;
    dimension.name = names[d].Str();
    const int i = static_cast<int>(d);
    if (i < ranges.Count() && ranges[i].Count() > 0) {
      dimension.present = true;
      dimension.first = ranges[i].first;
      dimension.last = ranges[i].last;
    }
    dimensions.push_back(dimension);
  }
  return dimensions;
}

std::string UnitOf(const VariableNameInfo& info, const Viewable& object) {
  const VariableType type = object.GetEDVarType(info.Description());
  return UnitConvList(GetUnitConvTypeFromVarType(type)).DefUnitConvName(DefaultUnits()).Str();
}

std::vector<EntryFacts> Entries(const VariableNameInfo& info, const Viewable& object) {
  std::vector<EntryFacts> entries;
  if (info.Kind() != VK_Enumerated) {
    return entries;
  }
  const Text current = object.TextValue(info.Description());
  VarEnumInfo enumeration = info.GetEnumInfo();
  for (const VarEnumEntry* entry = enumeration.Next(); entry != nullptr;
       entry = enumeration.Next()) {
    // The current entry is found by its text, not its value, so none is marked when no text
    // matches.
    entries.push_back({entry->text.Str(), entry->value, entry->text == current});
  }
  return entries;
}

const Viewable* AttachedTo(const VariableNameInfo& info, const Viewable& object) {
  return info.Kind() == VK_Attachment ? object.AttachedObject(VarDescription(info.Name()))
                                      : nullptr;
}

std::vector<std::string> LabelMonikers(const VariableNameInfo& info) {
  std::vector<std::string> labels;
  for (int k = 0; k < VariableNameInfo::kLabelVariableCount; ++k) {
    const VarDescription& label = info.LabelVariable(k);
    // Empty slots are skipped, so a position in the result need not be the slot's number.
    if (!label.IsEmpty()) {
      labels.push_back(label.GetMoniker().Str());
    }
  }
  return labels;
}

std::string DataPrefix(const std::string& absoluteMoniker) {
  // The search starts at 1 to pass the leading slash: /T-100/Feed/Inlet has its second slash at 6,
  // which leaves Feed/Inlet and gives "Feed:Inlet:". A plain /T-100 has none and gives an empty
  // prefix.
  const std::size_t second = absoluteMoniker.find('/', 1);
  if (second == std::string::npos) {
    return std::string();
  }
  std::string prefix = absoluteMoniker.substr(second + 1);
  for (char& c : prefix) {
    c = c == '/' ? ':' : c;
  }
  return prefix + ":";
}
