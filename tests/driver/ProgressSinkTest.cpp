// The generator's long phases told to a progress sink, and the same description with or without
// one.
#include "driver/ProgressSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DescriptionText.h"
#include "support/SmallCase.h"
#include "xml/XMLExceptions.h"

namespace {

using OrvexToExcelTransform::InterfaceGenerator;
using OrvexToExcelTransform::ProgressPhase;

// Writes down every call, as "phase started total", "phase advanced done", "phase ended done".
class RecordingSink : public OrvexToExcelTransform::ProgressSink {
 public:
  // The sink listens for as long as it lives and then puts the previous one back, so sinks in
  // nested scopes must end in reverse order, as local variables do.
  RecordingSink() : previous_(OrvexToExcelTransform::InstallProgressSink(this)) {}
  ~RecordingSink() override { OrvexToExcelTransform::InstallProgressSink(previous_); }

  void Started(ProgressPhase phase, long long total) override {
    calls.push_back(Name(phase) + " started " + std::to_string(total));
  }
  void Advanced(ProgressPhase phase, long long done) override {
    // Saving is told in bytes, which depend on the text; only that it advanced matters.
    calls.push_back(Name(phase) + " advanced " +
                    (phase == ProgressPhase::kSaving ? std::string("some") : std::to_string(done)));
  }
  void Ended(ProgressPhase phase, long long done, bool completed) override {
    // The word "stopped" marks a phase that ended without completing; the count is what had been
    // done by then.
    calls.push_back(Name(phase) + (completed ? " ended " : " stopped ") +
                    (phase == ProgressPhase::kSaving ? std::string("some") : std::to_string(done)));
  }

  std::vector<std::string> calls;

 private:
  static std::string Name(ProgressPhase phase) {
    switch (phase) {
      case ProgressPhase::kReadingTemplates:
        return "reading";
      case ProgressPhase::kAssembling:
        return "assembling";
      case ProgressPhase::kSaving:
        return "saving";
    }
    // Reached only for a value outside the enumerators. Without a default label, compiler warnings
    // can point out a phase that has no name here.
    return "?";
  }

  // Only remembered for the destructor, not owned.
  OrvexToExcelTransform::ProgressSink* previous_;
};

class Progress : public SmallCaseTest {
 protected:
  void SetUp() override {
    SmallCaseTest::SetUp();
    // Templates and objects go together by position: two.xml with S1, one.xml with H1. A test that
    // adds a template adds an object as well.
    templates.Append(Text(folder.Write("two.xml", kTwoSheets).c_str()));
    templates.Append(Text(folder.Write("one.xml", kOneSheet).c_str()));
    objects.Append(&Object("S1"));
    objects.Append(&Object("H1"));
  }

  static constexpr const char* kTwoSheets =
      R"(<Book><WorkSheet Name="A"><TABLE><DATA>Temperature</DATA></TABLE></WorkSheet>
         <WorkSheet Name="B"><Message Top="0" Left="0">b</Message></WorkSheet></Book>)";
  static constexpr const char* kOneSheet = R"(<Book><WorkSheet Name="C"/></Book>)";

  ScratchFolder folder;
  HVector<Text> templates;
  HVector<Viewable*> objects;
};

TEST_F(Progress, EveryPhaseIsToldFromStartToEndInOrder) {
  // The sink has to come before the generator, whose constructor already reads the templates.
  RecordingSink sink;
  const InterfaceGenerator generator(templates, objects);
  DescriptionText(generator);
  // Reading counts the 2 files and assembling the 2 + 1 = 3 worksheets, while saving starts with
  // -1 in place of a total.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "reading started 2", "reading advanced 1", "reading advanced 2",
                            "reading ended 2", "assembling started 3", "assembling advanced 1",
                            "assembling advanced 2", "assembling advanced 3", "assembling ended 3",
                            "saving started -1", "saving advanced some", "saving ended some"}));
}

TEST_F(Progress, APhaseThatFailsIsToldAsStopped) {
  // The unclosed elements make the third file unreadable. The two good ones come before it, so
  // reading stops with 2 done.
  templates.Append(Text(folder.Write("broken.xml", "<Book><WorkSheet>").c_str()));
  objects.Append(&Object("S1"));
  RecordingSink sink;
  EXPECT_THROW(InterfaceGenerator generator(templates, objects), MSXMLWrapper::BadXMLFile);
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls.back(), "reading stopped 2");

  sink.calls.clear();
  // A generator without pages still goes through the saving phase. The missing folder makes that
  // fail, which is answered with false and not with an exception.
  const InterfaceGenerator generator;
  EXPECT_FALSE(generator.PrintOutToFile(Text((folder.Path() / "no/such/folder.xml").c_str())));
  EXPECT_EQ(sink.calls.back(), "saving stopped some");
}

TEST_F(Progress, TheDescriptionIsTheSameWithASinkAndWithout) {
  // Built before the sink exists, so the calls recorded later come from DescriptionText alone. The
  // same generator is asked twice, which also shows that writing a description leaves the next one
  // unchanged.
  const InterfaceGenerator generator(templates, objects);
  const std::string without = DescriptionText(generator);
  RecordingSink sink;
  EXPECT_EQ(DescriptionText(generator), without);
  EXPECT_FALSE(sink.calls.empty());
}

}  // namespace
