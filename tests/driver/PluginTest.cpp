// The plug-in as the host meets it: the shared library, loaded at run time,
// with the front end found beside it or not at all.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/HostSettings.h"
#include "host/ObjectTypeInfo.h"
#include "host/VariableNameInfo.h"
#include "support/RecordingSession.h"
#include "support/SmallCase.h"
#include "support/TemplateFiles.h"

namespace {

using CreateTelmWorkbookEntry = void (*)(Text&, HVector<Text>&, HVector<Viewable*>&);

// Whether a file of that path is mapped into this process.
bool Mapped(const std::filesystem::path& library) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    // The leading space makes the whole path field match, not just the tail of a longer path.
    // Linux adds " (deleted)" to the line of a mapped file that has been removed or renamed over,
    // so such a mapping is not found: ask before replacing the file.
    if (line.ends_with(" " + library.string())) {
      return true;
    }
  }
  return false;
}

// The plug-in's InterfaceGenerator, made and called through the members the
// plug-in exports, as a host built against its header would.
class GeneratorInPlugin {
 public:
  // Looks up all four members before constructing anything. If one is missing, Symbol throws, and
  // since this object is then not complete its destructor does not run, so destroy_ is never
  // called on raw storage. The library must stay loaded for as long as this object lives.
  explicit GeneratorInPlugin(void* library) : library_(library) {
    // Mangled by the Itanium C++ ABI: C1 is the constructor of a complete object, D1 its
    // destructor, and the final v says there are no parameters.
    Symbol(construct_, "_ZN21OrvexToExcelTransform18InterfaceGeneratorC1Ev");
    Symbol(destroy_, "_ZN21OrvexToExcelTransform18InterfaceGeneratorD1Ev");
    Symbol(addPage_, "_ZN21OrvexToExcelTransform18InterfaceGenerator7AddPageERK4TextP8Viewable");
    // The K after _ZN marks a const member, and S1_ repeats the type Text, so both parameters are
    // Text by value.
    Symbol(generate_,
           "_ZNK21OrvexToExcelTransform18InterfaceGenerator20GenerateTelmWorkbookE4TextS1_");
    construct_(storage_);
  }
  // A copy would duplicate the raw bytes of storage_ and then destroy the same generator twice.
  GeneratorInPlugin(const GeneratorInPlugin&) = delete;
  GeneratorInPlugin& operator=(const GeneratorInPlugin&) = delete;
  // Runs code inside the plug-in, so it has to come before the library is closed.
  ~GeneratorInPlugin() { destroy_(storage_); }

  // The members are called as plain functions with the object's address as first argument, which
  // is where this ABI passes `this`.
  void AddPage(const std::string& path, Viewable* object) {
    addPage_(storage_, Text(path.c_str()), object);
  }
  bool GenerateTelmWorkbook(const std::string& file) const {
    return generate_(storage_, Text("Plant"), Text(file.c_str()));
  }

 private:
  // The cast takes whatever type the member pointer has. Nothing checks that type against the
  // mangled name, so a changed signature must be changed in both places.
  template <typename Function>
  void Symbol(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(library_, name));
    if (function == nullptr) {
      throw std::runtime_error(std::string("the plug-in does not export ") + name);
    }
  }

  void* library_;
  void (*construct_)(void*) = nullptr;
  void (*destroy_)(void*) = nullptr;
  bool (*addPage_)(void*, const Text&, Viewable*) = nullptr;
  bool (*generate_)(const void*, Text, Text) = nullptr;
  // Aligned for any ordinary type, because the plug-in's constructor builds its object directly in
  // these bytes.
  alignas(std::max_align_t) unsigned char storage_[1024] = {};  // more than the class needs
};

// Runs the plug-in from a scratch folder. A test calls Load, then sets the front end's script in
// the environment, then Generate or GenerateFrom, and reads the outcome from two sides: `session`
// holds what the host was asked, record.txt what the front end received. `entry` and `singleton`
// point into the library and are valid only until Unload.
class Plugin : public SmallCaseTest {
 protected:
  // Copies the plug-in (and, when asked, the stand-in front end) into a
  // folder of its own and loads it from there.
  void Load(bool withFrontEnd) { Load(withFrontEnd ? TELM_FAKE_FRONTEND_PATH : nullptr); }

  // With `frontEnd` (a path; null: none) as the front end beside the plug-in.
  void Load(const char* frontEnd) {
    const std::filesystem::path plugin = folder.Path() / "libTelmWorkbookGenerator.so";
    // Loaded again in one test, after Unload, from fresh copies.
    constexpr auto kFresh = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(TELM_PLUGIN_PATH, plugin, kFresh);
    if (frontEnd != nullptr) {
      std::filesystem::copy_file(frontEnd, FrontEnd(), kFresh);
    }
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a run; RTLD_LOCAL
    // keeps the plug-in's symbols out of the global lookup, so the tests reach them only through
    // this handle.
    library = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    entry = reinterpret_cast<CreateTelmWorkbookEntry>(dlsym(library, "CreateTelmWorkbook"));
    ASSERT_NE(entry, nullptr) << "CreateTelmWorkbook is not exported under its plain name";
    // This is the address of the static pointer, not its value, so *singleton shows at any moment
    // whether a view exists.
    singleton = static_cast<void**>(
        dlsym(library, "_ZN21OrvexToExcelTransform17ExcelProgressView10pSingletonE"));
    ASSERT_NE(singleton, nullptr);
    ASSERT_NE(dlsym(library, "ExcelProgressViewObject"), nullptr);
    setenv("TELM_FAKE_FRONTEND_RECORD", (folder.Path() / "record.txt").c_str(), 1);
    // The environment outlives a test, so a script left by an earlier one is dropped here. For the
    // same reason tests set these variables after Load, not before.
    unsetenv("TELM_FAKE_FRONTEND_STATUSES");
    unsetenv("TELM_FAKE_FRONTEND_THREAD");
  }

  std::filesystem::path FrontEnd() const { return folder.Path() / "libTelmInterfaceWrapper.so"; }

  // Puts another front end in place of the one beside the plug-in, as an installation does:
  // a new file renamed over the old one.
  void ReplaceFrontEnd(const char* by) {
    const std::filesystem::path next = folder.Path() / "next.so";
    std::filesystem::copy_file(by, next);
    // The rename puts a new file under the old name and leaves the old file's contents untouched,
    // where copying over it would write into a file that may still be mapped. It also frees the
    // name next.so for another call.
    std::filesystem::rename(next, FrontEnd());
  }

  // Ends a view the front end left open (the host's until the next run), then unloads.
  void Unload() {
    // A second call does nothing, so a test may unload by itself and TearDown can still call this.
    if (library != nullptr) {
      using UpdateStatus = void (*)(const char*);
      if (auto update = reinterpret_cast<UpdateStatus>(
              dlsym(library, "_ZN21OrvexToExcelTransform17ExcelProgressView12UpdateStatusEPKc"))) {
        // The empty status is what ends a view. It must be sent before dlclose, while the code
        // that handles it is still mapped.
        update("");
      }
      dlclose(library);
      library = nullptr;
    }
  }

  void TearDown() override {
    // The plug-in goes first, while the base class's part of the test and the session are still
    // there for the view it may have to close.
    Unload();
    SmallCaseTest::TearDown();
  }

  void Generate(const char* caseName) {
    GenerateFrom(
        R"(<Book><WorkSheet Name="Feed"><Message Top="1" Left="2">Feed data</Message></WorkSheet></Book>)",
        caseName);
  }

  void GenerateFrom(const std::string& templateText, const char* caseName = "Plant") {
    const std::string sheet = folder.Write("sheet.xml", templateText);
    // Templates and objects are parallel lists: the template at an index is filled for the object
    // at the same index.
    HVector<Text> templates{Text(sheet.c_str())};
    HVector<Viewable*> objects{&Object("S1")};
    Text name(caseName);
    // The entry asks the host for the file to save to, so the answer has to be in place before
    // each call.
    session.AnswerFilePrompts({(folder.Path() / "book.xlsm").string()});
    entry(name, templates, objects);
  }

  // What the session was asked, less the pacing calls whose number depends on the clock.
  std::vector<std::string> CallsWithoutPacing() const {
    std::vector<std::string> calls;
    for (const std::string& call : session.Calls()) {
      // The match is exact: "UpdateViews " with nothing after the space is pacing, while
      // "UpdateViews (all)" is kept.
      if (call != "YieldTime" && call != "WaitForTurn 0" && call != "UpdateViews ") {
        calls.push_back(call);
      }
    }
    return calls;
  }

  // The value recorded last under `key`.
  std::string Recorded(const std::string& key) const {
    const std::string record = folder.Read("record.txt");
    // The front end appends to the record, so the last match belongs to the latest run that wrote
    // the key; a key the latest run left out gives an older run's value. The search is not tied to
    // the start of a line, so the key must not also occur before an equals sign inside a later
    // description.
    const std::size_t start = record.rfind(key + "=");
    if (start == std::string::npos) {
      return "(none)";
    }
    const std::size_t end = record.find('\n', start);
    // For "variant=A" at the start of the record, start is 0, end is 9 and the key has 7
    // characters, so one character is taken from position 8: "A".
    return record.substr(start + key.size() + 1, end - start - key.size() - 1);
  }

  RecordingSession session;
  ScratchFolder folder;
  void* library = nullptr;
  CreateTelmWorkbookEntry entry = nullptr;
  void** singleton = nullptr;
};

TEST_F(Plugin, TheFrontEndBesideThePluginGetsTheDescriptionAndItsFourCompanions) {
  Load(true);
  // The closing bar makes a third, empty status, and that one closes the view.
  setenv("TELM_FAKE_FRONTEND_STATUSES", "Writing sheets|Saving|", 1);
  Generate(R"(Plant "A" & B)");

  const std::string pid = std::to_string(getpid());
  EXPECT_EQ(Recorded("case"), R"(Plant "A" & B)");
  EXPECT_EQ(Recorded("file"), (folder.Path() / "book").string());  // without its extension
  EXPECT_EQ(Recorded("pid"), pid);
  EXPECT_EQ(Recorded("statuses from"), "caller");
  EXPECT_NE(Recorded("description")
                .find("<OrvexToExcelWorkbook CaseName=\"Plant &quot;A&quot; &amp; B\" ProcID=\"" +
                      pid + "\"><WorkSheet Name=\"Feed\"><Message Object=\"/S1/\" Top=\"1\" " +
                      "Left=\"2\">Feed data</Message></WorkSheet></OrvexToExcelWorkbook>"),
            std::string::npos)
      << Recorded("description");

  // The whole conversation in order: the file is chosen, the view opened and drawn, each status
  // reported, and the empty one followed by closing and clearing.
  EXPECT_EQ(CallsWithoutPacing(),
            (std::vector<std::string>{
                "ChooseFileName Excel file for saving -> " + (folder.Path() / "book.xlsm").string(),
                "ViewMessage  View", "UpdateViews (all)",
                "StatusReport 2 (no colour) Writing sheets", "StatusReport 2 (no colour) Saving",
                "StatusReport 2 (no colour) ", "ViewMessage  CloseView", "StatusClear 2"}));
  EXPECT_EQ(*singleton, nullptr);
}

TEST_F(Plugin, TheHostGetsATurnBeforeTheFrontEndStartsAndAWaitOnceItReturns) {
  Load(true);
  Generate("Plant");
  const std::vector<std::string>& calls = session.Calls();
  const auto shown = std::find(calls.begin(), calls.end(), "UpdateViews (all)");
  ASSERT_NE(shown, calls.end()) << ::testing::PrintToString(calls);
  // Guards the dereference of the next call below.
  ASSERT_NE(shown + 1, calls.end());
  EXPECT_EQ(*(shown + 1), "WaitForTurn 0") << "the turn before the call";
  // No statuses are scripted, so the view stays open and no closing calls follow the wait.
  EXPECT_EQ(calls.back(), "WaitForTurn 0") << "the wait after it";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "WaitForTurn 0"), 2)
      << ::testing::PrintToString(calls);
}

TEST_F(Plugin, GenerateTelmWorkbookAnswersWhetherAFrontEndRan) {
  struct Case {
    const char* frontEnd;
    bool answer;
  };
  for (const Case& c : {Case{nullptr, false}, Case{TELM_FAKE_FRONTEND_WITHOUT_ENTRY_PATH, false},
                        Case{TELM_FAKE_FRONTEND_PATH, true}}) {
    SCOPED_TRACE(c.frontEnd == nullptr ? "none" : c.frontEnd);
    // The old copy must be closed before its file is replaced; the first pass has nothing loaded
    // and this does nothing.
    Unload();
    std::filesystem::remove(folder.Path() / "libTelmWorkbookGenerator.so");
    // Load(nullptr) copies no front end but does not remove one either, so a leftover would be
    // found beside the plug-in.
    std::filesystem::remove(FrontEnd());
    Load(c.frontEnd);
    // Drops what unloading the previous pass reported, such as the closing of its view.
    session.ClearCalls();
    {
      // The inner scope destroys the generator before the library that holds its destructor is
      // unloaded.
      GeneratorInPlugin generator(library);
      generator.AddPage(folder.Write("sheet.xml", "<Book><WorkSheet Name=\"A\"/></Book>"),
                        &Object("S1"));
      EXPECT_EQ(generator.GenerateTelmWorkbook((folder.Path() / "book").string()), c.answer);
    }
    // A view is opened exactly when the answer is true.
    EXPECT_EQ(session.CallsStartingWith("ViewMessage").empty(), !c.answer)
        << ::testing::PrintToString(session.Calls());
  }
}

TEST_F(Plugin, TheFrontEndIsUnloadedBeforeTheCallReturnsSoAReplacedOneIsUsedNext) {
#ifdef TELM_FRONT_END_STAYS_MAPPED
  GTEST_SKIP() << "the sanitizer build keeps the front end mapped (RTLD_NODELETE), so that its "
                  "leak reports can name the front end's frames";
#endif
  Load(true);
  Generate("Plant");
  EXPECT_EQ(Recorded("variant"), "A");
  // Opening a path that is still loaded hands back the loaded library, so a front end left open
  // here would answer the second run as A.
  EXPECT_FALSE(Mapped(FrontEnd())) << "still mapped after the call";
  ReplaceFrontEnd(TELM_FAKE_FRONTEND_B_PATH);
  Generate("Plant");
  EXPECT_EQ(Recorded("variant"), "B");
  EXPECT_FALSE(Mapped(FrontEnd()));
}

TEST_F(Plugin, UnloadedItTakesTheProgressViewsTypeWithIt) {
  Load(true);
  EXPECT_NE(ObjectTypeInfo::Find("ExcelProgressViewObject"), nullptr);
  Unload();
  // An entry left behind would point into memory that is no longer mapped.
  EXPECT_EQ(ObjectTypeInfo::Find("ExcelProgressViewObject"), nullptr);
  EXPECT_FALSE(Mapped(folder.Path() / "libTelmWorkbookGenerator.so"));
}

TEST_F(Plugin, StatusesMayComeFromTheFrontEndsOwnThread) {
  Load(true);
  setenv("TELM_FAKE_FRONTEND_STATUSES", "Working|", 1);
  setenv("TELM_FAKE_FRONTEND_THREAD", "1", 1);
  // Makes the session answer as it would off the main thread. The front end joins its thread
  // before it returns, so both statuses have arrived when Generate does.
  session.SetOnMainThread(false);
  Generate("Plant");
  EXPECT_EQ(Recorded("statuses from"), "own thread");
  EXPECT_EQ(session.CallsStartingWith("StatusReport"),
            (std::vector<std::string>{"StatusReport 2 (no colour) Working",
                                      "StatusReport 2 (no colour) "}));
  EXPECT_EQ(*singleton, nullptr);
}

TEST_F(Plugin, AFailedSaveLeavesTheViewForTheNextRunToClose) {
  Load(true);
  setenv("TELM_FAKE_FRONTEND_STATUSES", "Saving|FailedSave", 1);
  Generate("Plant");
  EXPECT_EQ(session.CallsStartingWith("ShowError"),
            (std::vector<std::string>{"ShowError FailedSaveTelmFrontend"}));
  // Unlike the empty status, a failed save keeps the view.
  EXPECT_NE(*singleton, nullptr);

  session.ClearCalls();
  // An empty script sends no status at all, not one empty status.
  setenv("TELM_FAKE_FRONTEND_STATUSES", "", 1);
  Generate("Plant");
  const std::vector<std::string> calls = CallsWithoutPacing();
  ASSERT_GE(calls.size(), 4u);
  // Index 0 is the file prompt; the old view is closed only after it and before the new one opens.
  EXPECT_EQ(calls[1],
            "StatusReport 2 (no colour) ");  // the new run's empty status ends the old view
  EXPECT_EQ(calls[2], "ViewMessage  CloseView");
  EXPECT_EQ(calls[3], "StatusClear 2");
  EXPECT_EQ(calls[4], "ViewMessage  View");
  EXPECT_NE(*singleton, nullptr);  // this front end sent no empty status
}

TEST_F(Plugin, WithoutAFrontEndNothingIsShownAndNoViewIsOpened) {
  Load(false);
  Generate("Plant");
  // Compared with the unfiltered calls, so not even a pacing call is made.
  EXPECT_EQ(session.Calls(), (std::vector<std::string>{"ChooseFileName Excel file for saving -> " +
                                                       (folder.Path() / "book.xlsm").string()}));
  EXPECT_EQ(*singleton, nullptr);
  EXPECT_EQ(folder.Read("record.txt"), "");
}

// Three pages of one bound cell each, and a text that needs escaping.
constexpr const char* kThreePages =
    R"(<Book><WorkSheet Name="A &amp; B"><Message Top="1" Left="1">T &lt; 400 °C</Message>)"
    R"(<TABLE><DATA>Temperature</DATA></TABLE></WorkSheet>)"
    R"(<WorkSheet Name="C"><TABLE><DATA>Temperature</DATA></TABLE></WorkSheet>)"
    R"(<WorkSheet Name="D"><TABLE><DATA>Temperature</DATA></TABLE></WorkSheet></Book>)";

TEST_F(Plugin, AFrontEndWithTheStreamedEntryGetsItPageByPageAndTheSameDescription) {
  Load(true);
  GenerateFrom(kThreePages);
  const std::string whole = Recorded("description");
  // Makes sure the reference reaches the last page, since two equally cut-off descriptions would
  // also compare equal.
  ASSERT_NE(whole.find("Name=\"D\""), std::string::npos) << whole;
  Unload();

  Load(TELM_FAKE_FRONTEND_STREAMED_PATH);
  GenerateFrom(kThreePages);
  EXPECT_EQ(Recorded("variant"), "streamed");
  EXPECT_EQ(Recorded("stream version"), "1");
  EXPECT_EQ(Recorded("announced"), "3");
  EXPECT_EQ(Recorded("pages"), "3");
  EXPECT_EQ(Recorded("stopped"), "(none)");
  // Both runs share the process, the case name and the template, so the texts can be equal
  // character for character, process id included.
  EXPECT_EQ(Recorded("description"), whole);
  EXPECT_TRUE(session.CallsStartingWith("ShowError").empty());
}

TEST_F(Plugin, ACellLimitReachedMidWayStopsTheStreamAndTheHostIsToldTheLimit) {
  Load(TELM_FAKE_FRONTEND_STREAMED_PATH);
  // Each of the three pages has one bound cell, so two pages fit and the third goes over the
  // limit.
  SetHostSetting(kMaxDescriptionCellsSetting, "2");
  GenerateFrom(kThreePages);
  // Cleared before the first check, so a failing assertion cannot leave the limit set for later
  // tests.
  SetHostSetting(kMaxDescriptionCellsSetting, "");
  // The page count is announced up front and does not shrink when a page fails.
  EXPECT_EQ(Recorded("announced"), "3");
  // The pages before the fault may or may not have reached it; never the third.
  EXPECT_NE(Recorded("pages"), "3");
  EXPECT_NE(Recorded("stopped").find("more than 2 cells"), std::string::npos)
      << Recorded("stopped");
  const std::vector<std::string> errors = session.CallsStartingWith("ShowError");
  ASSERT_EQ(errors.size(), 1U) << ::testing::PrintToString(session.Calls());
  EXPECT_NE(errors[0].find("more than 2 cells"), std::string::npos) << errors[0];
}

// A host object whose variable "Trigger" throws when it is read, as a failing host would.
class ThrowingObject : public Viewable {
 public:
  explicit ThrowingObject(const ObjectTypeInfo* type) : Viewable(nullptr, type, Text("Thrower")) {}
  // Throws an int, which carries no message, so the text shown has to be the general one for
  // unexpected errors.
  double Value(const VarDescription&) const override { throw 42; }
};

TEST_F(Plugin, AFaultOfTheAssemblyAfterTheFirstPageStopsTheStreamAndIsShown) {
  VariableDefinition trigger;
  trigger.name = "Trigger";
  // Declared before the object that points to it, and so destroyed after it.
  ObjectTypeInfo throwingType{"ThrowingType", ViewableObject, Text(),         0, -1, "",
                              nullptr,        nullptr,        kHostEmptyValue};
  throwingType.AddVariable(std::make_unique<VariableNameInfo>(trigger));
  ThrowingObject thrower(&throwingType);

  Load(TELM_FAKE_FRONTEND_STREAMED_PATH);
  const std::string fine = folder.Write(
      "fine.xml",
      "<Book><WorkSheet Name=\"A\"><TABLE><DATA>Temperature</DATA></TABLE></WorkSheet></Book>");
  // The condition compares "Trigger" with 1, which forces the variable to be read and so the
  // throw.
  const std::string faulty = folder.Write(
      "faulty.xml",
      R"(<Book><WorkSheet><SUBSECTION DisplayVariable="Trigger" DisplayValue="1"/></WorkSheet></Book>)");
  HVector<Text> templates{Text(fine.c_str()), Text(faulty.c_str())};
  // The good page goes with S1 and comes first; only the second page meets the throwing object.
  HVector<Viewable*> objects{&Object("S1"), &thrower};
  Text name("Plant");
  session.AnswerFilePrompts({(folder.Path() / "book.xlsm").string()});
  entry(name, templates, objects);

  EXPECT_EQ(Recorded("announced"), "2");
  EXPECT_NE(Recorded("pages"), "2");
  // The front end learns the same reason that the host's error message ends with.
  EXPECT_EQ(Recorded("stopped"), "an unexpected error occurred");
  EXPECT_EQ(session.CallsStartingWith("ShowError"),
            (std::vector<std::string>{
                "ShowError The workbook could not be generated: an unexpected error occurred"}));
}

}  // namespace
