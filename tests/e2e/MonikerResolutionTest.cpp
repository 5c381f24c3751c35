#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/ExampleTemplates.h"
#include "e2e/XmlTree.h"
#include "host/Document.h"
#include "host/VariableNameInfo.h"
#include "host/Viewable.h"
#include "host/model/CaseFileLoader.h"
#include "support/TemplateFiles.h"

namespace {

using ::testing::AnyOf;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// What the host offers as the choices of a variable: the entries of an
// enumeration, the names of the objects that may be attached to an
// attachment, nothing for any other variable.
std::vector<std::string> HostChoices(const VariableNameInfo& info, const Viewable& object,
                                     const VarDescription& variable) {
  std::vector<std::string> choices;
  if (info.Kind() == VK_Enumerated) {
    VarEnumInfo entries = info.GetEnumInfo();
    entries.Reset();
    for (const VarEnumEntry* entry = entries.Next(); entry != nullptr; entry = entries.Next()) {
      choices.push_back(entry->text.Str());
    }
  } else if (info.Kind() == VK_Attachment) {
    const AttachableObjects candidates = object.GetAttachableObjects(variable.GetVariablePart());
    LinkedListIterator<Viewable> walk(candidates);
    for (const Viewable* candidate = walk.Next(); candidate != nullptr; candidate = walk.Next()) {
      choices.push_back(candidate->GetName().Str());
    }
  }
  return choices;
}

class ExampleMonikers : public ::testing::TestWithParam<ExampleTemplate> {
 protected:
  void SetUp() override { plant = LoadCaseFile(SampleCasePath()); }

  std::unique_ptr<SimulationCase> plant;
  ScratchFolder folder;
};

// Every cell of every example's description names, by its moniker, a
// variable that the host finds again from the document, on an object it
// reaches; and its possible values are that variable's choices, or none
// when the cell is shown as calculated (such a cell is not for choosing).
TEST_P(ExampleMonikers, EveryCellResolvesAndOffersItsVariablesChoices) {
  const std::string written = (folder.Path() / "description.xml").string();
  ASSERT_TRUE(WriteDescription(GetParam(), *plant, written)) << GetParam();
  const XmlTree description(written);
  ASSERT_NE(description.Root(), nullptr) << description.Error();

  const std::vector<const xmlNode*> cells = DescendantElements(description.Root(), "Cell");
  EXPECT_FALSE(cells.empty()) << "no cells at all: nothing was checked";
  for (const xmlNode* cell : cells) {
    const std::vector<const xmlNode*> monikers = ChildElements(cell, "Moniker");
    ASSERT_EQ(monikers.size(), 1u);
    const std::string moniker = DirectText(monikers[0]);
    SCOPED_TRACE(moniker);
    const VarDescription variable{Text(moniker)};
    const Viewable* object = ActiveDocument()->AttachedObject(variable);
    const VariableNameInfo* info = ActiveDocument()->GetVarInfo(variable);
    EXPECT_NE(object, nullptr) << "the moniker leads to no object";
    EXPECT_NE(info, nullptr) << "the moniker names no variable";
    if (object == nullptr || info == nullptr) {
      continue;
    }
    std::vector<std::string> values;
    for (const xmlNode* value : ChildElements(cell, "PossibleValue")) {
      values.push_back(DirectText(value));
    }
    const std::vector<std::string> choices = HostChoices(*info, *object, variable);
    if (AttributeValue(monikers[0], "ModifyState") == "Calculated") {
      EXPECT_THAT(values, AnyOf(IsEmpty(), ElementsAreArray(choices)));
    } else {
      EXPECT_THAT(values, ElementsAreArray(choices));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleMonikers, ::testing::ValuesIn(ExampleTemplates()),
                         [](const auto& info) { return TestNameOf(info.param); });

}  // namespace
