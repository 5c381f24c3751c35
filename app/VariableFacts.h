#pragma once

#include <string>
#include <vector>

#include "host/VariableNameInfo.h"
#include "host/Viewable.h"

// What `inspect` tells of an object's variable, as facts that the readable
// table and the JSON for tools are both made from.

// "number", "text", "enumeration", "numbers" (over flexible dimensions), "attachment".
std::string KindWord(const VariableNameInfo& info);
// "calculated", "specified", "adjustable", "constrained", "defaulted".
std::string StateWord(ModifyState state);

// A flexible dimension and its indexes on the object; `present` false when it has none there.
struct DimensionFacts {
  std::string name;
  bool present = false;
  int first = 0;
  int last = 0;
};
std::vector<DimensionFacts> Dimensions(const VariableNameInfo& info, const Viewable& object);

// The variable's unit in the case's default unit set; empty when it has none.
std::string UnitOf(const VariableNameInfo& info, const Viewable& object);

// An entry of an enumeration, and whether the object's value is it.
struct EntryFacts {
  std::string text;
  double value = 0;
  bool current = false;
};
std::vector<EntryFacts> Entries(const VariableNameInfo& info, const Viewable& object);

// The object an attachment variable leads to on `object`; null for none or another kind.
const Viewable* AttachedTo(const VariableNameInfo& info, const Viewable& object);

// The monikers of the variable's label variables, in order.
std::vector<std::string> LabelMonikers(const VariableNameInfo& info);

// The template's way to an object from the worksheet's object: "Feed:" for /T-100/Feed.
std::string DataPrefix(const std::string& absoluteMoniker);
