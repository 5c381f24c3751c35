/*
 * Checks the text that names a variable: object steps split by "/", a ":" before the variable, and
 * indexes in brackets. The earlier tests look at a VarDescription by itself, though its dimensions
 * and variable index come from the catalogue of the loaded case. The later ones hand descriptions
 * to objects of that case, which follow the attachments to an object, a definition or a value.
 * `Moniker` is another name for the small case fixture, so the case is there before any
 * description is parsed.
 */
#include <gtest/gtest.h>

#include "host/Document.h"
#include "host/ObjectTypeInfo.h"
#include "host/VariableNameInfo.h"
#include "support/SmallCase.h"

namespace {

using Moniker = SmallCaseTest;

// A description reads back as the text it was made from.
TEST_F(Moniker, ParsesBackToTheSameText) {
  // A bare ":KValue" cannot be in this list: the catalogue gives it two dimensions, so it reads
  // back as ":KValue[*,*]". 2147483647 is the largest index a signed 32-bit integer holds.
  for (const char* text :
       {"", ":Temperature", "Feed:Temperature", "Feed/FluidPackage:ComponentName[*]",
        "/H1/Feed:Temperature", "/C1:KValue[1,2]", ":KValue[*,*]", ":KValue[3,*]", ":Unknown.0",
        "UnknownVar.0", "Feed", "Feed/FluidPackage", "/H1", ":X.5[3]", "Feed Gas:Mass Flow",
        ":X.12345[2147483647]", "/C1:KValue[10,*]", "/C1/Feed/FluidPackage:ComponentName[0]",
        // Not monikers: kept verbatim, and naming nothing.
        "A//B", ":X[", ":X[a]", ":X]", "A:B:C", ":a.b", ":[*]", "A[1]:X", ":X[]", "/"}) {
    SCOPED_TRACE(text);
    const VarDescription description(text);
    EXPECT_EQ(description.GetMoniker(), text);
    // Parsing the produced text again must change nothing, so a moniker may be stored and reread
    // any number of times.
    EXPECT_EQ(VarDescription(description.GetMoniker()).GetMoniker(), text);
    EXPECT_TRUE(VarDescription(description.GetMoniker()).IsEqual(description));
  }
}

// Malformed is a state of its own, apart from empty. Lookups with such a description answer null,
// so callers need no check beforehand.
TEST_F(Moniker, MalformedTextNamesNothing) {
  for (const char* text : {"A//B", ":X[", ":X[a]", "A:B:C", ":a.b", "A[1]:X"}) {
    SCOPED_TRACE(text);
    const VarDescription description(text);
    EXPECT_FALSE(description.IsWellFormed());
    EXPECT_FALSE(description.IsEmpty());
    EXPECT_EQ(Object("H1").AttachedObject(description), nullptr);
    EXPECT_EQ(Object("H1").GetVarInfo(description), nullptr);
  }
}

TEST_F(Moniker, Parts) {
  const VarDescription description("/H1/Feed:Temperature");
  EXPECT_TRUE(description.IsAbsolute());
  // The leading "/" makes the path absolute and is no step itself, leaving H1 and Feed.
  ASSERT_EQ(description.ObjectPath().size(), 2u);
  EXPECT_EQ(description.ObjectPath()[1], "Feed");
  EXPECT_TRUE(description.VariableIs("Temperature"));
  EXPECT_EQ(description.GetVariablePart().GetMoniker(), ":Temperature");
  // Without a variable the part is empty text, not a lone ":".
  EXPECT_EQ(VarDescription("Feed").GetVariablePart().GetMoniker(), "");

  EXPECT_TRUE(VarDescription("").IsEmpty());
  EXPECT_TRUE(VarDescription(":").IsEmpty());
  EXPECT_FALSE(VarDescription("Feed").IsEmpty());
  EXPECT_FALSE(VarDescription("/").IsEmpty());
}

// A known variable written without brackets gets one "*" for each dimension of its definition. An
// unknown name has no definition to ask and so counts none.
TEST_F(Moniker, DimensionsComeFromTheCatalogueWhenNotWritten) {
  EXPECT_EQ(VarDescription(":KValue").GetMoniker(), ":KValue[*,*]");
  EXPECT_EQ(VarDescription("Feed:Composition").GetMoniker(), "Feed:Composition[*]");
  EXPECT_EQ(VarDescription(":Temperature").NFlexDimensions(), 0);
  EXPECT_EQ(VarDescription(":Unknown").NFlexDimensions(), 0);
}

TEST_F(Moniker, FillingRunningDimensions) {
  VarDescription kValue(":KValue");
  // With 0 the running dimensions are counted whether filled or not, with 1 only those still
  // lacking an index. Both give 2 here; after the fill they give 2 and 0.
  EXPECT_EQ(kValue.NFlexDimensions(0), 2);
  EXPECT_EQ(kValue.NFlexDimensions(1), 2);
  kValue.FillRunning({1, 2});
  EXPECT_EQ(kValue.GetMoniker(), ":KValue[1,2]");
  EXPECT_EQ(kValue.GetFilledMoniker(false), ":KValue[1,2]");
  EXPECT_EQ(kValue.NFlexDimensions(0), 2);
  EXPECT_EQ(kValue.NFlexDimensions(1), 0);

  // Indexes are handed out from the front to the dimensions that run: the fixed 3 stays, the
  // second takes 4, and 9 is left over.
  VarDescription partly(":KValue[3,*]");
  partly.FillRunning({4, 9});  // only the running dimension takes an index
  EXPECT_EQ(partly.GetMoniker(), ":KValue[3,4]");
}

TEST_F(Moniker, EqualityAndVariableIndexes) {
  const std::int32_t index = VarDescription(":Temperature").VariableIndex();
  EXPECT_EQ(index, 1);  // first in the case's variables; 0 is the host's Name
  // Passing true appends the variable index to the name, giving ".1" here.
  EXPECT_EQ(VarDescription(":Temperature").GetFilledMoniker(true), ":Temperature.1");
  // A name alone equals the same name with its own index written out, but not with another index.
  EXPECT_TRUE(VarDescription(":Temperature").IsEqual(VarDescription(":Temperature.1")));
  EXPECT_FALSE(VarDescription(":Temperature").IsEqual(VarDescription(":Temperature.2")));
  EXPECT_TRUE(VarDescription(":Unknown.0").IsEqual(VarDescription(":Unknown.0")));
  // The ":" counts in a comparison, since it decides whether the text names a variable.
  EXPECT_FALSE(VarDescription(":Unknown.0").IsEqual(VarDescription("Unknown.0")));
  EXPECT_FALSE(VarDescription(":KValue[1,2]").IsEqual(VarDescription(":KValue[*,*]")));
  EXPECT_FALSE(VarDescription("Feed:Temperature").IsEqual(VarDescription(":Temperature")));
  EXPECT_EQ(VarDescription(":Unknown").VariableIndex(), VarDescription::kNoIndex);
}

TEST_F(Moniker, AttachmentTypes) {
  EXPECT_EQ(VarDescription(":Feed").GetLastAttachmentType(), plant->FindType("Stream"));
  EXPECT_EQ(VarDescription("H1/Feed").GetLastAttachmentType(), plant->FindType("Stream"));
  // An attachment variable after the ":" wins over the object steps before it: the answer is the
  // type of FluidPackage, not the Stream that Feed leads to.
  EXPECT_EQ(VarDescription("Feed:FluidPackage").GetLastAttachmentType(),
            plant->FindType("FluidPackage"));
  EXPECT_EQ(VarDescription(":Temperature").GetLastAttachmentType(), UnknownObject);
  EXPECT_EQ(VarDescription(":Unknown").GetLastAttachmentType(), UnknownObject);
  // "/H1" names an object directly and passes through no attachment, so there is no type to give.
  EXPECT_EQ(VarDescription("/H1").GetLastAttachmentType(), UnknownObject);
}

// Monikers joined from a page object's moniker and the steps of an object
// path resolve through the host. The texts are those the join rules produce:
// steps ":A", ":B", ":C" join to "A/B:C"; a cell is "/" + object + "/" + that,
// without the "/" before a leading ":"; an attached object is "A/B/C".
TEST_F(Moniker, JoinedFormsResolve) {
  struct Case {
    // The object that is asked. A relative moniker starts there, while one with a leading "/" does
    // not depend on it, as when C1 reads the duty of H1.
    const char* from;
    const char* moniker;
    const char* text;
  };
  for (const Case& c : {
           Case{"H1", "Feed/FluidPackage:ComponentName[0]", "Methane"},
           Case{"H1", "Feed/FluidPackage:Method", "Ideal"},
           Case{"C1", "/H1:Duty", "120.5"},
           Case{"C1", "/H1/Feed:Temperature", "300"},
           Case{"C1", "/C1:KValue[0,1]", "1.6"},
           Case{"H1", "Feed:Name", "S1"},
       }) {
    SCOPED_TRACE(c.moniker);
    EXPECT_EQ(Object(c.from).TextValue(VarDescription(c.moniker)), c.text);
  }
  // Addresses are compared, so the attachment must lead to the very object in the case and not to
  // an equal one.
  EXPECT_EQ(Object("H1").AttachedObject(VarDescription("Feed/FluidPackage")), &Object("FP"));
  EXPECT_EQ(Object("H1").AttachedObject(VarDescription("Feed")), &Object("S1"));
}

// Every variable element of every object, named by a cell moniker built from
// the object's moniker, resolves to that same variable and value.
TEST_F(Moniker, EveryCellMonikerResolvesToItsVariable) {
  int checked = 0;
  for (ModelObject* object : plant->Objects()) {
    const Text objectMoniker = Text("/") + RelativeMoniker(ActiveDocument(), object, false);
    for (const VariableValue* value : object->ValuesInOrder()) {
      const VariableDefinition& definition = *value->definition;
      std::vector<Text> cells;
      if (definition.DimensionCount() == 0) {
        cells.push_back(objectMoniker + ":" + definition.name);
      } else {
        for (std::int32_t i = 0; i < value->extent[0]; ++i) {
          // A variable with one dimension takes a single pass with j at 0; FillRunning then has
          // one index more than it needs and ignores it.
          for (std::int32_t j = 0; j < (definition.DimensionCount() == 2 ? value->extent[1] : 1);
               ++j) {
            VarDescription filled(objectMoniker + ":" + definition.name);
            filled.FillRunning({i, j});
            cells.push_back(filled.GetMoniker());
          }
        }
      }
      for (const Text& cell : cells) {
        SCOPED_TRACE(cell.Str());
        const VarDescription description(cell);
        // The monikers are absolute, so whichever object is asked must give the same answer. The
        // first one serves for all.
        Viewable* any = plant->Objects().front();
        EXPECT_EQ(any->AttachedObject(description), object);
        const VariableNameInfo* info = any->GetVarInfo(description);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(&info->Definition(), &definition);
        // The owner is asked with the variable part alone, which checks the absolute path against
        // the direct way to the same cell.
        EXPECT_EQ(any->TextValue(description), object->TextValue(description.GetVariablePart()));
        EXPECT_EQ(any->Value(description), object->Value(description.GetVariablePart()));
        ++checked;
      }
    }
  }
  // Keeps the test from passing on empty loops, should the case hold no objects or values.
  EXPECT_GT(checked, 20);
}

}  // namespace
