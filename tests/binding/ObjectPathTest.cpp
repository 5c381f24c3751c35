#include "binding/ObjectPath.h"

#include "BindingFixture.h"
#include "binding/MonikerJoin.h"

namespace {

using namespace OrvexToExcelTransform;

TEST(JoinMoniker, JoinsAsTheRuleSays) {
  struct Case {
    const char* prefix;
    const char* moniker;
    const char* joined;
  };
  for (const Case& c :
       {Case{"", ":X", ":X"}, Case{":X", ":Y", "X:Y"}, Case{"A:X", ":Y", "A/X:Y"},
        Case{"A", "B", "B"}, Case{"AB", "C", "AB/C"}, Case{"A/B:C", "", "A/B:C"},
        Case{":Feed", "FluidPackage:ComponentName[*]", "Feed/FluidPackage:ComponentName[*]"}}) {
    SCOPED_TRACE(std::string(c.prefix) + " + " + c.moniker);
    EXPECT_EQ(JoinMoniker(Text(c.prefix), Text(c.moniker)), c.joined);
  }
}

// Joining one moniker after another keeps track of the colons instead of
// searching the text again: it must give what joining two at a time gives,
// also for monikers with several colons, none, or a colon alone.
TEST(MonikerJoin, GivesWhatJoiningTwoAtATimeGives) {
  const std::vector<std::vector<const char*>> sequences = {
      {":Feed", ":FluidPackage", ":ComponentName[*]"},
      {":A", "B:C:D", ":E", "F", ":G"},
      {":", ":X", "", ":Y"},
      {"X", ":Y", "Z", ":W"},
      {"A:B:C", "", "", ":D", ":E"},
      {":A", ":B", ":", ":", "C"},
  };
  for (const auto& monikers : sequences) {
    MonikerJoin joined;
    Text twoAtATime;
    for (const char* moniker : monikers) {
      joined.Append(moniker);
      twoAtATime = JoinMoniker(twoAtATime, Text(moniker));
      SCOPED_TRACE(moniker);
      EXPECT_EQ(joined.Joined(), twoAtATime);
    }
  }
}

TEST(AttachedForm, TurnsTheLastColonIntoASlash) {
  struct Case {
    const char* moniker;
    const char* attached;
  };
  for (const Case& c : {Case{":X", "X"}, Case{"A:X", "A/X"}, Case{"A", ""}, Case{"", ""},
                        Case{"AB", "AB"}, Case{"A/B:C", "A/B/C"}}) {
    SCOPED_TRACE(c.moniker);
    EXPECT_EQ(AttachedForm(Text(c.moniker)), c.attached);
  }
}

using ObjectPaths = BindingTest;

TEST_F(ObjectPaths, ResolveStepsFollowsAttachments) {
  const ObjectPath steps =
      ResolveSteps(Text("Feed:FluidPackage:ComponentName"), Object("H1").TypeInfo());
  ASSERT_EQ(steps.Count(), 3);
  EXPECT_EQ(steps[0]->Name(), "Feed");
  EXPECT_EQ(steps[2]->Name(), "ComponentName");
  EXPECT_EQ(PathMoniker(steps), "Feed/FluidPackage:ComponentName[*]");
  // Names after an unknown one are ignored; an empty moniker adds nothing.
  EXPECT_EQ(ResolveSteps(Text("Feed:Nothing:Temperature"), Object("H1").TypeInfo()).Count(), 1);
  EXPECT_EQ(ResolveSteps(Text(""), Object("H1").TypeInfo()).Count(), 0);
  // A scalar leads nowhere: what follows it is not looked up.
  EXPECT_EQ(ResolveSteps(Text("Duty:Temperature"), Object("H1").TypeInfo()).Count(), 1);
  EXPECT_EQ(PathMoniker(ObjectPath()), "");
}

TEST_F(ObjectPaths, ExtendPathStartsWhereThePathEnds) {
  ObjectPath path = ResolveSteps(Text("Feed"), Object("H1").TypeInfo());
  ObjectPath steps = ExtendPath(Text("FluidPackage:Method"), Page("H1"), path);
  EXPECT_EQ(path.Count(), 1);
  AppendPath(path, steps);
  EXPECT_EQ(PathMoniker(path), "Feed/FluidPackage:Method");

  ObjectPath unchanged = ResolveSteps(Text("Feed"), Object("H1").TypeInfo());
  EXPECT_EQ(ExtendPath(Text(""), Page("H1"), unchanged).Count(), 0);
  EXPECT_EQ(unchanged.Count(), 1);

  // A path that ends at a scalar is emptied; the steps start at the page's object.
  ObjectPath scalar = ResolveSteps(Text("Duty"), Object("H1").TypeInfo());
  steps = ExtendPath(Text("Note"), Page("H1"), scalar);
  EXPECT_TRUE(scalar.IsEmpty());
  ASSERT_EQ(steps.Count(), 1);
  EXPECT_EQ(steps[0]->Name(), "Note");
}

// Every path through the case, of every length, gives a moniker the host resolves to its end.
TEST_F(ObjectPaths, EveryPathMonikerResolvesThroughTheHost) {
  int resolved = 0;
  for (ModelObject* object : plant->Objects()) {
    std::vector<ObjectPath> pending = {ObjectPath()};
    while (!pending.empty()) {
      const ObjectPath path = pending.back();
      pending.pop_back();
      const ObjectTypeInfo* type =
          path.IsEmpty() ? object->TypeInfo() : path.Last()->Description().GetLastAttachmentType();
      if (type == UnknownObject || path.Count() > 3) {
        continue;
      }
      VariableNameIterator variables(type->GetVariables());
      for (const VariableNameInfo* step = variables.Next(); step; step = variables.Next()) {
        ObjectPath longer = path;
        longer.Append(step);
        const VarDescription moniker(PathMoniker(longer));
        SCOPED_TRACE(object->GetName().Str() + " " + moniker.GetMoniker().Str());
        const Viewable* end = object->AttachedObject(moniker);
        if (end == nullptr) {
          continue;  // an attachment the object leaves empty
        }
        EXPECT_EQ(object->GetVarInfo(moniker), step);
        const VarDescription attached(AttachedForm(PathMoniker(longer)));
        if (step->Kind() == VK_Attachment) {
          EXPECT_EQ(object->AttachedObject(attached),
                    end->AttachedObject(VarDescription(Text(step->Name()))));
        }
        ++resolved;
        pending.push_back(longer);
      }
    }
  }
  EXPECT_GT(resolved, 20);
}

}  // namespace
