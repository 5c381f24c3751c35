/*
 * Checks CreateTelmWorkbook from the outside, by what the recording session saw: prompts, errors
 * shown and the list of calls. Tests write templates to a scratch folder, pair them with host
 * objects and hand both to Run, which converts them to host containers and makes the call. The
 * session gathers calls across runs, so tests that loop clear it before each run.
 */
#include "driver/CreateTelmWorkbook.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "host/ObjectTypeInfo.h"
#include "support/RecordingSession.h"
#include "support/SmallCase.h"
#include "support/TemplateFiles.h"
#include "support/XmlAllocationFailure.h"

namespace {

// A host object whose variable "Trigger" throws when read, as a failing host would.
class ThrowingObject : public Viewable {
 public:
  enum class Throws { InvalidArgument, OutOfRange, Unknown };

  ThrowingObject(const ObjectTypeInfo* type, Throws throws)
      : Viewable(nullptr, type, Text("Thrower")), throws_(throws) {}

  // The variable asked for is ignored: any read through this override throws.
  double Value(const VarDescription&) const override {
    switch (throws_) {
      case Throws::InvalidArgument:
        throw std::invalid_argument("invalid stod argument at 100%s");
      case Throws::OutOfRange:
        throw std::out_of_range("stod argument out of range");
      case Throws::Unknown:
        // An int is not a std::exception, so only a catch-all handler can stop this one.
        throw 42;
    }
    return 0.0;
  }

 private:
  Throws throws_;
};

class EntryPoint : public SmallCaseTest {
 protected:
  void SetUp() override {
    SmallCaseTest::SetUp();
    triggerDefinition.name = "Trigger";
    // The name has to match the DisplayVariable in the template of the exception test, or that
    // test would not reach Value.
    throwingType.AddVariable(std::make_unique<VariableNameInfo>(triggerDefinition));
  }

  // Passes the two lists on even when their lengths differ, because one test needs the mismatch to
  // reach the entry point.
  void Run(std::vector<std::string> templatePaths, std::vector<Viewable*> objects) {
    HVector<Text> templates;
    for (const std::string& path : templatePaths) {
      templates.Append(Text(path.c_str()));
    }
    HVector<Viewable*> hostObjects;
    for (Viewable* object : objects) {
      hostObjects.Append(object);
    }
    Text caseName("Test plant");
    CreateTelmWorkbook(caseName, templates, hostObjects);
  }

  std::string Template(const std::string& text) {
    // The counter gives t0.xml, t1.xml and so on, so templates of one test never overwrite each
    // other.
    return folder.Write("t" + std::to_string(written++) + ".xml", text);
  }

  RecordingSession session;
  ScratchFolder folder;
  int written = 0;
  VariableDefinition triggerDefinition;
  ObjectTypeInfo throwingType{"ThrowingType", ViewableObject, Text(),         0, -1, "",
                              nullptr,        nullptr,        kHostEmptyValue};
};

TEST_F(EntryPoint, ListsOfDifferentLengthsDoNothing) {
  const std::string sheet = Template("<WorkSheet/>");
  // Three templates against two objects: neither a prompt nor an error is expected.
  Run({sheet, sheet, sheet}, {&Object("S1"), &Object("S2")});
  EXPECT_TRUE(session.Calls().empty());
}

TEST_F(EntryPoint, TheUserIsAskedForTheWorkbookFile) {
  // Two empty lists are equal in length, so the run gets as far as the prompt. No answer was
  // queued, which counts as cancelling.
  Run({}, {});
  ASSERT_EQ(session.Prompts().size(), 1u);
  const FNPromptStruct& prompt = session.Prompts()[0];
  EXPECT_EQ(prompt.caption, "Excel file for saving");
  EXPECT_EQ(prompt.extension, "xlsm");
  EXPECT_EQ(prompt.flags, 53u);
  ASSERT_EQ(prompt.filters.Count(), 2);
  EXPECT_EQ(prompt.filters[0].description, "Excel File");
  EXPECT_EQ(prompt.filters[0].pattern, "xlsm");
  EXPECT_EQ(prompt.filters[1].description, "Any File");
  EXPECT_EQ(prompt.filters[1].pattern, "*");
  // Cancelled: nothing else happens.
  EXPECT_EQ(session.Calls().size(), 1u);
}

TEST_F(EntryPoint, ATemplateThatCannotBeReadStopsBeforeThePrompt) {
  // The cases are a missing file, an unclosed element and an empty file. The bad template comes
  // second, so a good first one must not be enough to bring up the prompt.
  for (const std::string& bad :
       {(folder.Path() / "missing.xml").string(), Template("<WorkSheet>"), Template("")}) {
    SCOPED_TRACE(bad);
    session.ClearCalls();
    Run({Template("<WorkSheet/>"), bad}, {&Object("S1"), &Object("S2")});
    EXPECT_EQ(session.Calls(), (std::vector<std::string>{"ShowError Couldn't find xml file"}));
  }
}

TEST_F(EntryPoint, AnXmlLayerThatCannotStartIsShownAndStopsTheRun) {
  const std::string sheet = Template("<Book><WorkSheet/></Book>");
  {
    // Lives for this block only: the template is written before it, and the recorded calls are
    // compared after it is destroyed.
    const XmlAllocationFailure noMemory;
    Run({sheet}, {&Object("S1")});
  }
  EXPECT_EQ(session.Calls(), (std::vector<std::string>{"ShowError MSXML6 isn't on the machine"}));
}

TEST_F(EntryPoint, ExceptionsFromTheHostAreShownNeverThrown) {
  struct Case {
    ThrowingObject::Throws throws;
    const char* shown;
  };
  // The display condition is what makes the generator read Trigger, and so what sets off the
  // exception.
  const std::string sheet = Template(
      R"(<Book><WorkSheet><SUBSECTION DisplayVariable="Trigger" DisplayValue="1"/></WorkSheet></Book>)");
  for (const Case& c : {
           // The text of the exception is an argument, never a format: its "%s" stays.
           Case{ThrowingObject::Throws::InvalidArgument,
                "ShowError Bad Argument \ninvalid stod argument at 100%s"},
           Case{ThrowingObject::Throws::OutOfRange, "ShowError stod argument out of range"},
           Case{ThrowingObject::Throws::Unknown,
                "ShowError The workbook could not be generated: an unexpected error occurred"},
       }) {
    SCOPED_TRACE(c.shown);
    ThrowingObject thrower(&throwingType, c.throws);
    session.ClearCalls();
    // Queued anew for each case, so that the run is not taken as cancelled at the prompt.
    session.AnswerFilePrompts({(folder.Path() / "book.xlsm").string()});
    EXPECT_NO_THROW(Run({sheet}, {&thrower}));
    // Only the errors are compared, since the session records other calls, such as the prompt, as
    // well.
    EXPECT_EQ(session.CallsStartingWith("ShowError"), (std::vector<std::string>{c.shown}))
        << ::testing::PrintToString(session.Calls());
  }
}

}  // namespace
