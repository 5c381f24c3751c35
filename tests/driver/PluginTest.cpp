// The plug-in as the host meets it: the shared library, loaded at run time,
// with the front end found beside it or not at all.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/RecordingSession.h"
#include "support/SmallCase.h"
#include "support/TemplateFiles.h"

namespace {

using CreateTelmWorkbookEntry = void (*)(Text&, HVector<Text>&, HVector<Viewable*>&);

class Plugin : public SmallCaseTest {
 protected:
  // Copies the plug-in (and, when asked, the stand-in front end) into a
  // folder of its own and loads it from there.
  void Load(bool withFrontEnd) {
    const std::filesystem::path plugin = folder.Path() / "libTelmWorkbookGenerator.so";
    std::filesystem::copy_file(TELM_PLUGIN_PATH, plugin);
    if (withFrontEnd) {
      std::filesystem::copy_file(TELM_FAKE_FRONTEND_PATH,
                                 folder.Path() / "libTelmInterfaceWrapper.so");
    }
    library = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    entry = reinterpret_cast<CreateTelmWorkbookEntry>(dlsym(library, "CreateTelmWorkbook"));
    ASSERT_NE(entry, nullptr) << "CreateTelmWorkbook is not exported under its plain name";
    singleton = static_cast<void**>(
        dlsym(library, "_ZN21OrvexToExcelTransform17ExcelProgressView10pSingletonE"));
    ASSERT_NE(singleton, nullptr);
    ASSERT_NE(dlsym(library, "ExcelProgressViewObject"), nullptr);
    setenv("TELM_FAKE_FRONTEND_RECORD", (folder.Path() / "record.txt").c_str(), 1);
    unsetenv("TELM_FAKE_FRONTEND_STATUSES");
    unsetenv("TELM_FAKE_FRONTEND_THREAD");
  }

  void TearDown() override {
    if (library != nullptr) {
      // A view the front end left open is the host's until the next run; end it here.
      using UpdateStatus = void (*)(const char*);
      if (auto update = reinterpret_cast<UpdateStatus>(
              dlsym(library, "_ZN21OrvexToExcelTransform17ExcelProgressView12UpdateStatusEPKc"))) {
        update("");
      }
      dlclose(library);
    }
    SmallCaseTest::TearDown();
  }

  void Generate(const char* caseName) {
    const std::string sheet = folder.Write(
        "sheet.xml",
        R"(<Book><WorkSheet Name="Feed"><Message Top="1" Left="2">Feed data</Message></WorkSheet></Book>)");
    HVector<Text> templates{Text(sheet.c_str())};
    HVector<Viewable*> objects{&Object("S1")};
    Text name(caseName);
    session.AnswerFilePrompts({(folder.Path() / "book.xlsm").string()});
    entry(name, templates, objects);
  }

  // What the session was asked, less the pacing calls whose number depends on the clock.
  std::vector<std::string> CallsWithoutPacing() const {
    std::vector<std::string> calls;
    for (const std::string& call : session.Calls()) {
      if (call != "YieldTime" && call != "WaitForTurn 0" && call != "UpdateViews ") {
        calls.push_back(call);
      }
    }
    return calls;
  }

  std::string Recorded(const std::string& key) const {
    const std::string record = folder.Read("record.txt");
    const std::size_t start = record.find(key + "=");
    if (start == std::string::npos) {
      return "(none)";
    }
    const std::size_t end = record.find('\n', start);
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

  EXPECT_EQ(CallsWithoutPacing(),
            (std::vector<std::string>{
                "ChooseFileName Excel file for saving -> " + (folder.Path() / "book.xlsm").string(),
                "ViewMessage  View", "UpdateViews (all)",
                "StatusReport 2 (no colour) Writing sheets", "StatusReport 2 (no colour) Saving",
                "StatusReport 2 (no colour) ", "ViewMessage  CloseView", "StatusClear 2"}));
  EXPECT_EQ(*singleton, nullptr);
}

TEST_F(Plugin, StatusesMayComeFromTheFrontEndsOwnThread) {
  Load(true);
  setenv("TELM_FAKE_FRONTEND_STATUSES", "Working|", 1);
  setenv("TELM_FAKE_FRONTEND_THREAD", "1", 1);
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
  EXPECT_NE(*singleton, nullptr);

  session.ClearCalls();
  setenv("TELM_FAKE_FRONTEND_STATUSES", "", 1);
  Generate("Plant");
  const std::vector<std::string> calls = CallsWithoutPacing();
  ASSERT_GE(calls.size(), 4u);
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
  EXPECT_EQ(session.Calls(), (std::vector<std::string>{"ChooseFileName Excel file for saving -> " +
                                                       (folder.Path() / "book.xlsm").string()}));
  EXPECT_EQ(*singleton, nullptr);
  EXPECT_EQ(folder.Read("record.txt"), "");
}

}  // namespace
