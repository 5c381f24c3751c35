/*
 * Checks how a loaded case answers questions put as monikers: a path of attachments followed by a
 * variable is resolved from an object or the document to a value, text, state, dimension range,
 * unit or type information. The CaseModel tests ask the small case held by their fixture, while
 * the later ones load their own cases to see what activation, reading inactive and circular
 * attachments do. A VarDescription takes type and dimensions from the active case's catalogue, so
 * the same moniker can answer differently after another case is activated or released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Document.h"
#include "host/ObjectTypeInfo.h"
#include "host/UnitConversion.h"
#include "host/UnitSystem.h"
#include "host/VariableNameInfo.h"
#include "support/SmallCase.h"

namespace {

using CaseModel = SmallCaseTest;

// Before the colon stand attachments, parted by slashes; after it stands the variable on the
// object reached. From H1, "Feed/FluidPackage:Method" goes to S1, then to its fluid package, and
// reads Method there. A moniker that starts with the colon stays on the object asked.
TEST_F(CaseModel, ValuesAndTextsThroughAttachments) {
  ModelObject& heater = Object("H1");
  EXPECT_EQ(heater.Value(VarDescription("Feed:Temperature")), 300.0);
  EXPECT_EQ(heater.Value(VarDescription("Product:Temperature")), 350.0);
  // Indexes count from 0, so [1] is the second component.
  EXPECT_EQ(heater.TextValue(VarDescription("Feed/FluidPackage:ComponentName[1]")), "Ethane");
  EXPECT_EQ(heater.TextValue(VarDescription("Feed/FluidPackage:Method")), "Ideal");
  // An enumerated variable answers both ways: its text is the entry's name and its value the
  // number declared for that entry, here 7 although Ideal is second in the list.
  EXPECT_EQ(heater.Value(VarDescription("Feed/FluidPackage:Method")), 7.0);
  // The text of an attachment is the name of the object attached.
  EXPECT_EQ(heater.TextValue(VarDescription(":Feed")), "S1");
  EXPECT_EQ(heater.TextValue(VarDescription(":Name")), "H1");
  EXPECT_EQ(heater.TextValue(VarDescription("Feed:Name")), "S1");
  EXPECT_EQ(heater.TextValue(VarDescription(":Duty")), "120.5");
  EXPECT_EQ(Object("C1").Value(VarDescription(":KValue[1,2]")), 0.7);  // component 1, stage 2
}

// A failed read is no error: numbers come back as kHostEmptyValue, texts as an empty string and
// objects as null. The rows differ in what fails: a step of the path, the variable's name, a value
// that is not there, or an index.
TEST_F(CaseModel, WhatCannotBeReachedReadsEmpty) {
  ModelObject& heater = Object("H1");
  EXPECT_EQ(heater.Value(VarDescription("Nowhere:Temperature")), kHostEmptyValue);
  EXPECT_EQ(heater.Value(VarDescription(":Unknown")), kHostEmptyValue);
  EXPECT_EQ(Object("S3").Value(VarDescription(":Temperature")), kHostEmptyValue);
  // KValue is 2 by 3, so 2 is one past the end of the first dimension. The stars in the next row
  // stand for whole dimensions and so pick no single element.
  EXPECT_EQ(Object("C1").Value(VarDescription(":KValue[2,0]")), kHostEmptyValue);
  EXPECT_EQ(Object("C1").Value(VarDescription(":KValue[*,*]")), kHostEmptyValue);
  EXPECT_EQ(Object("C1").TextValue(VarDescription(":StageName[3]")), "");
  EXPECT_EQ(heater.AttachedObject(VarDescription("Feed/Nowhere:X")), nullptr);
  // The bracket is never closed, so the moniker cannot be parsed and leads to no object, although
  // its path is empty.
  EXPECT_EQ(heater.AttachedObject(VarDescription(":X[")), nullptr);
}

TEST_F(CaseModel, AbsoluteMonikersStartAtTheDocument) {
  ModelObject& column = Object("C1");
  // The leading slash drops the starting object: C1 is asked, yet the walk begins at the document
  // with H1. The document itself also takes the path without the slash, as "H1/Feed" below shows.
  EXPECT_EQ(column.Value(VarDescription("/H1/Feed:Temperature")), 300.0);
  EXPECT_EQ(column.TextValue(VarDescription("/C1:StageName[0]")), "Top");
  // Addresses are compared, so the path must end at the very object of the case, not at a copy
  // with the same name.
  EXPECT_EQ(column.AttachedObject(VarDescription("/H1/Product")), &Object("S2"));
  EXPECT_EQ(plant->Document().AttachedObject(VarDescription("H1/Feed")), &Object("S1"));
  EXPECT_EQ(ActiveDocument(), &plant->Document());
  EXPECT_EQ(plant->Name(), "Test plant");
}

TEST_F(CaseModel, RelativeMonikerOfAnObject) {
  // The last argument chooses the absolute form with a leading slash. An object seen from itself
  // needs no step at all, hence the empty moniker.
  EXPECT_EQ(RelativeMoniker(ActiveDocument(), &Object("H1"), false), "H1");
  EXPECT_EQ(RelativeMoniker(ActiveDocument(), &Object("H1"), true), "/H1");
  EXPECT_EQ(RelativeMoniker(&Object("H1"), &Object("H1"), false), "");
}

TEST_F(CaseModel, DimensionRanges) {
  // Both ends of a range are included: {0, 1} is two components and {0, 2} three stages, which is
  // why KValue[1,2] is the last element. The last argument limits how many dimensions are
  // returned; with 1 just the first comes back.
  const HVector<IndexRange> both =
      GetPathDimensions(VarDescription(":KValue"), &Object("C1"), kAllDimensions);
  // ASSERT, because the lines below index into the vector.
  ASSERT_EQ(both.Count(), 2);
  EXPECT_EQ(both[0], (IndexRange{0, 1}));
  EXPECT_EQ(both[1], (IndexRange{0, 2}));
  EXPECT_EQ(GetPathDimensions(VarDescription(":KValue"), &Object("C1"), 1).Count(), 1);

  // The size comes from the object at the end of the path, S1, and not from H1, which is asked.
  const HVector<IndexRange> viaPath =
      GetPathDimensions(VarDescription("Feed:Composition"), &Object("H1"), kAllDimensions);
  ASSERT_EQ(viaPath.Count(), 1);
  EXPECT_EQ(viaPath[0].Count(), 2);
  EXPECT_EQ(GetPathDimensions(VarDescription("Product:Composition"), &Object("H1"), 1).Count(),
            0);  // S2 has no composition
}

TEST_F(CaseModel, StatesAndTypes) {
  EXPECT_EQ(Object("S1").VariableStatus(VarDescription(":Temperature")), MS_Specified);
  EXPECT_EQ(Object("S2").VariableStatus(VarDescription(":Temperature")), MS_Calculated);
  // Attachments carry a state just as numbers do, and a state read through a path is that of the
  // variable at its end.
  EXPECT_EQ(Object("S3").VariableStatus(VarDescription(":FluidPackage")), MS_Calculated);
  EXPECT_EQ(Object("H1").VariableStatus(VarDescription("Feed/FluidPackage:Method")), MS_Specified);
  EXPECT_EQ(Object("H1").VariableStatus(VarDescription(":Name")), MS_Specified);

  const VarDescription duty(":Duty");
  // Duty's declared type says only that the object decides. GetEDVarType asks H1 and gets the
  // refined type, which leads to kW; for an ordinary variable such as Temperature it returns the
  // declared type unchanged.
  EXPECT_EQ(duty.Type(), kObjectDependentVariableType);
  const UnitConvType power = GetUnitConvTypeFromVarType(Object("H1").GetEDVarType(duty));
  EXPECT_EQ(UnitConvList(power).DefUnitConvName(DefaultUnits()), "kW");
  EXPECT_EQ(Object("S1").GetEDVarType(VarDescription(":Temperature")),
            VarDescription(":Temperature").Type());
}

TEST_F(CaseModel, DefaultUnitNamesAndConversion) {
  const UnitConvList temperature(GetUnitConvTypeFromVarType(VarDescription(":Temperature").Type()));
  EXPECT_EQ(DefaultUnits(), 0);
  // The argument is the index of a unit set. The case has two, so 2 is out of range and gives an
  // empty name.
  EXPECT_EQ(temperature.DefUnitConvName(0), "K");
  EXPECT_EQ(temperature.DefUnitConvName(1), "F");
  EXPECT_EQ(temperature.DefUnitConvName(2), "");
  // 300 K times 1.8 is 540, less 459.67 is 80.33 F. The small tolerance absorbs the rounding of
  // binary fractions.
  EXPECT_NEAR(temperature.ToUnitSet(300.0, 1), 80.33, 1e-9);

  EXPECT_EQ(GetUnitConvTypeFromVarType(VarDescription(":Note").Type()), kNoUnitConversion);
  EXPECT_EQ(UnitConvList(kNoUnitConversion).DefUnitConvName(DefaultUnits()), "");
}

TEST_F(CaseModel, VariableInformation) {
  ModelObject& heater = Object("H1");
  const VariableNameInfo* composition = heater.GetVarInfo(VarDescription("Feed:Composition"));
  ASSERT_NE(composition, nullptr);
  EXPECT_EQ(composition->Kind(), VK_NumberArray);
  // The information belongs to the variable and not to the question: the path "Feed" is gone and
  // each flexible dimension is written as a star.
  EXPECT_EQ(composition->Description().GetMoniker(), ":Composition[*]");
  // Label monikers start at the object that has the variable. Asked through H1, this one is still
  // relative to the stream, so a caller must put "Feed" in front to use it from H1.
  EXPECT_EQ(composition->LabelVariable(0).GetMoniker(), "FluidPackage:ComponentName[*]");
  EXPECT_TRUE(composition->LabelVariable(1).IsEmpty());

  const VariableNameInfo* feed = heater.GetVarInfo(VarDescription(":Feed"));
  ASSERT_NE(feed, nullptr);  // inherited from UnitOperation
  EXPECT_EQ(feed->Kind(), VK_Attachment);
  EXPECT_EQ(heater.GetVarInfo(VarDescription(":Unknown")), nullptr);
  // Without a colon "Feed" is a path with no variable part, so there is nothing to describe,
  // whereas ":Feed" above names the attachment itself.
  EXPECT_EQ(heater.GetVarInfo(VarDescription("Feed")), nullptr);

  VarEnumInfo entries =
      heater.GetVarInfo(VarDescription("Feed/FluidPackage:Method"))->GetEnumInfo();
  // Next() moves a cursor held in this object; Reset() puts it before the first entry, and null
  // marks the end.
  entries.Reset();
  const VarEnumEntry* first = entries.Next();
  const VarEnumEntry* second = entries.Next();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->text, "Peng-Robinson");
  EXPECT_EQ(first->value, 0.0);
  EXPECT_EQ(second->text, "Ideal");
  EXPECT_EQ(second->value, 7.0);
  EXPECT_EQ(entries.Next(), nullptr);
}

TEST_F(CaseModel, TypeVariableListsFollowInheritance) {
  // The order matters as well as the names: Feed, inherited from UnitOperation, comes ahead of the
  // type's own variables.
  VariableNameIterator variables(Object("H1").TypeInfo()->GetVariables());
  std::vector<std::string> names;
  for (const VariableNameInfo* info = variables.Next(); info != nullptr; info = variables.Next()) {
    names.push_back(info->Name().Str());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Feed", "Product", "Duty", "Note"}));
  EXPECT_TRUE(Object("H1").TypeInfo()->IsA(plant->FindType("UnitOperation")));
  EXPECT_TRUE(Object("H1").TypeInfo()->IsA(ViewableObject));
}

TEST_F(CaseModel, AttachableObjectsAreThoseOfTheTargetType) {
  // Kept in a named local because the iterator walks this list. For a variable that is no
  // attachment, such as Duty, the list is empty.
  AttachableObjects candidates = Object("H1").GetAttachableObjects(VarDescription(":Feed"));
  LinkedListIterator<Viewable> walk(candidates);
  std::vector<std::string> names;
  for (Viewable* object = walk.Next(); object != nullptr; object = walk.Next()) {
    names.push_back(object->GetName().Str());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"S1", "S2"}));  // S3 is not attachable
  EXPECT_TRUE(Object("H1").GetAttachableObjects(VarDescription(":Duty")).IsEmpty());
}

// Collects the answers to a tag search as "moniker|label|label moniker", with "|view" added for
// those that are view only. A call to GenMessage gives one answer, the one numbered by
// search.index, and returns false once the index is past the last.
std::vector<std::string> TagSearch(Viewable& start, const char* tag) {
  std::vector<std::string> found;
  MatrixInfoMessage search{Text(tag)};
  while (start.GenMessage(search) && search.result != nullptr) {
    const TagSearchResult& result = *search.result;
    // The texts are copied out here, since the reference dies with the result deleted below.
    found.push_back(result.variable.GetMoniker().Str() + "|" + result.label.Str() + "|" +
                    result.labelVariable.GetMoniker().Str() + (result.viewOnly ? "|view" : ""));
    ++search.index;
    delete search.result;
    // Cleared so that the next round's test sees only what its own call has put there.
    search.result = nullptr;
  }
  return found;
}

TEST_F(CaseModel, UniqueTagSearch) {
  // The start's own tags come first, with an empty path, then those of objects reached through its
  // attachments. From the document, S1's temperature appears once as "S1:Temperature" and not
  // again as "H1/Feed:Temperature".
  EXPECT_EQ(TagSearch(Object("H1"), "Key"),
            (std::vector<std::string>{":Duty||:Note|view", "Feed:Temperature|Feed T|"}));
  EXPECT_EQ(TagSearch(plant->Document(), "Key"),
            (std::vector<std::string>{"S1:Temperature|Feed T|", "H1:Duty||H1:Note|view"}));
  // A tagged moniker with a path of its own keeps it behind the search's path.
  EXPECT_EQ(TagSearch(Object("H1"), "Path"),
            (std::vector<std::string>{"Feed:Temperature||Feed:Name"}));
  EXPECT_EQ(TagSearch(plant->Document(), "Path"),
            (std::vector<std::string>{"H1/Feed:Temperature||H1/Feed:Name"}));
  EXPECT_TRUE(TagSearch(Object("H1"), "Missing").empty());
  EXPECT_TRUE(TagSearch(Object("C1"), "Key").empty());

  // The text matches a tag that H1 has, but the code is not that of a tag search, so the message
  // must be turned down.
  MessageInfo otherCode(99, Text("Key"));
  EXPECT_FALSE(Object("H1").GenMessage(otherCode));
}

TEST(CaseActivation, OnlyTheActiveCaseIsInTheCatalogue) {
  auto first = LoadCaseText(kSmallCase, "first.json");
  EXPECT_EQ(VarDescription(":KValue").NFlexDimensions(), 2);
  {
    // Loading takes activation away from the first case, which stays alive but inactive. At the
    // end of this block the second is destroyed and nothing takes its place: the first becomes
    // active again only through the call to Activate() below.
    auto second = LoadCaseText(R"({"variables": [{"name": "KValue"}]})", "second.json");
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(VarDescription(":KValue").NFlexDimensions(), 0);
  }
  EXPECT_EQ(SimulationCase::Active(), nullptr);
  EXPECT_EQ(ActiveDocument(), nullptr);
  // With no active case the name is unknown, which shows as the type kNoVariableType and not as an
  // error.
  EXPECT_EQ(VarDescription(":KValue").Type(), kNoVariableType);
  first->Activate();
  EXPECT_EQ(VarDescription(":KValue").NFlexDimensions(), 2);
}

// What a case makes of its own names as it is read: for every object, each variable's
// description, type, label variables and refined type, and each tag's monikers. Read from
// the case alone, so that a case that is not active summarises as well as one that is.
std::string ReadingOf(const SimulationCase& plant) {
  std::string reading;
  // The number of flexible dimensions is added because it depends on the catalogue used: KValue
  // has 2 in the small case and 0 in the other one.
  const auto moniker = [](const VarDescription& description) {
    return description.GetMoniker().Str() + "(" + std::to_string(description.NFlexDimensions()) +
           ")";
  };
  for (const ModelObject* object : plant.Objects()) {
    reading += object->GetName().Str() + ":";
    VariableNameIterator variables(object->TypeInfo()->GetVariables());
    for (const VariableNameInfo* info = variables.Next(); info != nullptr;
         info = variables.Next()) {
      reading +=
          " " + moniker(info->Description()) + " type " + std::to_string(info->Definition().type);
      for (int k = 0; k < VariableNameInfo::kLabelVariableCount; ++k) {
        if (!info->LabelVariable(k).IsEmpty()) {
          reading += " label " + moniker(info->LabelVariable(k));
        }
      }
      // Null when the object holds no value for this variable, which is allowed, so it is tested
      // before the refined type is read.
      const VariableValue* value = object->FindValue(info->Name().View());
      if (value != nullptr && value->refinedType != kNoVariableType) {
        reading += " refined " + std::to_string(value->refinedType);
      }
    }
    for (const TaggedVariable& tag : object->Tags()) {
      reading += " tag " + moniker(tag.variable) + " " + moniker(tag.labelVariable);
    }
    reading += "\n";
  }
  return reading;
}

// An active case whose names are the small case's, but that means other things by them.
constexpr const char* kOtherMeanings = R"({
  "unitSets": ["Lab"],
  "quantities": [{"name": "Power", "units": {"Lab": "W"}}],
  "variables": [
    {"name": "KValue"},
    {"name": "StageName", "dimensions": ["Tray", "Side"]},
    {"name": "Temperature", "dimensions": ["Point"]},
    {"name": "Note", "type": "Power"}
  ]
})";

TEST(CaseReadInactive, ReadsAsWhenActiveAndLeavesTheActiveCaseAsItWas) {
  // The case is a temporary and is gone after this statement; only its reading remains for
  // comparison, and the next load starts with nothing active.
  const std::string alone = ReadingOf(*LoadCaseText(kSmallCase, "small.case.json"));
  const auto other = LoadCaseText(kOtherMeanings, "other.case.json");
  const auto plant = LoadInactiveCaseText(kSmallCase, "small.case.json");
  EXPECT_EQ(ReadingOf(*plant), alone);
  // Guards the comparison above, which two empty readings would also pass. StageTemperature is
  // declared by the small case alone.
  EXPECT_NE(alone.find("C1: :StageTemperature[*](1) type"), std::string::npos) << alone;

  EXPECT_FALSE(plant->IsActive());
  EXPECT_EQ(SimulationCase::Active(), other.get());
  EXPECT_EQ(ActiveDocument(), &other->Document());
  EXPECT_EQ(VarDescription(":KValue").NFlexDimensions(), 0);
  EXPECT_EQ(UnitSystem::Instance().UnitSetNames(), std::vector<Text>{Text("Lab")});

  // A case read inactive is complete: activating it later needs no second reading, and its names
  // then replace those of the other case.
  plant->Activate();
  EXPECT_EQ(VarDescription(":KValue").NFlexDimensions(), 2);
  EXPECT_EQ(plant->FindObject("H1")->Value(VarDescription("Feed:Temperature")), 300.0);
}

}  // namespace

namespace {

// Attachments that lead round in a circle: every lookup and search still ends.
TEST(AttachmentCycles, LookupsAndSearchesEnd) {
  // A and B point at each other and C points at itself, giving a circle of two and a circle of
  // one.
  auto plant = LoadCaseText(R"({"types": [{"name": "Unit", "variables": ["Next", "T"]}],
    "variables": [{"name": "Next", "attaches": "Unit"}, {"name": "T"}],
    "objects": [
      {"name": "A", "type": "Unit", "values": {"Next": "B", "T": 1},
       "tags": [{"tag": "Key", "variable": "T"}]},
      {"name": "B", "type": "Unit", "values": {"Next": "A", "T": 2},
       "tags": [{"tag": "Key", "variable": "T"}]},
      {"name": "C", "type": "Unit", "values": {"Next": "C", "T": 3}}]})",
                            "cycle.case.json");
  ModelObject& a = *plant->FindObject("A");
  // A lookup takes one attachment for each step written, so its length is bounded by the moniker:
  // from A the three steps lead to B, A and B, where T is 2.
  EXPECT_EQ(a.Value(VarDescription("Next/Next/Next:T")), 2.0);
  EXPECT_EQ(plant->FindObject("C")->Value(VarDescription("Next/Next:T")), 3.0);
  MatrixInfoMessage search{Text("Key")};
  int found = 0;
  // The search has no written length to bound it, so it must remember the objects it has met;
  // otherwise A would turn up again as "Next/Next" and this loop would not end.
  for (; a.GenMessage(search); ++search.index) {
    ++found;
  }
  EXPECT_EQ(found, 2);  // A's own and B's, each once
}

}  // namespace
