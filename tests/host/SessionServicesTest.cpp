/*
 * Checks the services that host code reaches through free functions such as UserStatusReport and
 * ErrorMsg, and how FileName changes an extension. A RecordingSession is the installed session for
 * as long as it lives and turns the calls it gets into lines of text, so one list shows both their
 * content and their order. It must therefore be created before the first call of a test.
 */
#include <gtest/gtest.h>

#include "host/FileName.h"
#include "host/Session.h"
#include "host/UserInterface.h"
#include "host/Viewable.h"
#include "support/RecordingSession.h"

namespace {

TEST(SessionServices, CallsReachTheInstalledServicesInOrder) {
  RecordingSession session;
  Viewable view(nullptr, nullptr, Text("Progress"));
  UserStatusReport("Writing sheet 1", 2, nullptr);
  UserStatusClear(2);
  ForceUpdateViews(&view);
  ForceUpdateViews(nullptr);
  WaitForTurn(0);
  YieldTime();
  EXPECT_TRUE(view.Message(Text("CloseView")));
  view.ErrorMsg("FailedSaveTelmFrontend");
  // A null colour is recorded as "(no colour)" and a null view as "(all)". The error raised
  // through the view carries the view's name in front of its text.
  EXPECT_EQ(session.Calls(), (std::vector<std::string>{
                                 "StatusReport 2 (no colour) Writing sheet 1",
                                 "StatusClear 2",
                                 "UpdateViews Progress",
                                 "UpdateViews (all)",
                                 "WaitForTurn 0",
                                 "YieldTime",
                                 "ViewMessage Progress CloseView",
                                 "ShowError Progress: FailedSaveTelmFrontend",
                             }));
}

// The session gets the finished text. Using that text as a format once more would read the "% w"
// of the argument as a conversion.
TEST(SessionServices, ErrorMsgFormatsItsArguments) {
  RecordingSession session;
  const char* argument = "stod failed: 100% wrong";
  ErrorMsg("Bad Argument \n%s", argument);  // a '%' in the argument stays text
  ErrorMsg("%d of %d", 3, 7);
  EXPECT_EQ(session.Calls(),
            (std::vector<std::string>{"ShowError Bad Argument \nstod failed: 100% wrong",
                                      "ShowError 3 of 7"}));
}

TEST(SessionServices, FilePickerAnswersFromTheApplication) {
  RecordingSession session;
  // The answers are used up in order, one for each prompt, so the same prompt gets a path first
  // and an empty path next.
  session.AnswerFilePrompts({"/tmp/book.xlsm", ""});
  FNPromptStruct prompt(Text("Excel file for saving"), Text("xlsm"), 53);
  prompt.AddFilter(Text("Excel File"), Text("xlsm"));
  prompt.AddFilter(Text("Any File"), Text("*"));
  EXPECT_EQ(pSession()->GetFilePicker().ChooseFileName(prompt).Path(), "/tmp/book.xlsm");
  EXPECT_EQ(pSession()->GetFilePicker().ChooseFileName(prompt).Path(), TheEmptyText);
  ASSERT_EQ(session.Prompts().size(), 2u);
  EXPECT_EQ(session.Prompts()[0].flags, 53u);
  ASSERT_EQ(session.Prompts()[0].filters.Count(), 2);
  EXPECT_EQ(session.Prompts()[0].filters[1].pattern, "*");
}

TEST(SessionServices, UninstallingRestoresThePreviousServices) {
  RecordingSession outer;
  {
    // The inner recorder takes the calls until its block ends, so "StatusClear 1" never reaches
    // the outer one.
    RecordingSession inner;
    UserStatusClear(1);
    EXPECT_EQ(inner.Calls().size(), 1u);
  }
  UserStatusClear(2);
  EXPECT_EQ(outer.Calls(), (std::vector<std::string>{"StatusClear 2"}));
  outer.SetOnMainThread(false);
  EXPECT_FALSE(OnMainThread());
}

TEST(FileName, SetExtensionWorksOnTheLastComponent) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  };
  // An extension starts at the last dot of the last component, unless that dot is its first
  // character: "book.tar.gz" loses only ".gz", while "v1.2/book" and ".hidden" stay whole. The new
  // extension may come with or without its dot, and an empty path stays empty.
  for (const Case& c :
       {Case{"/tmp/book.xlsm", "", "/tmp/book"}, Case{"/tmp/book", "", "/tmp/book"},
        Case{"/tmp/v1.2/book", "", "/tmp/v1.2/book"}, Case{"/tmp/.hidden", "", "/tmp/.hidden"},
        Case{"book.tar.gz", "", "book.tar"}, Case{"book.xlsm", "xlsx", "book.xlsx"},
        Case{"book", ".xlsx", "book.xlsx"}, Case{"", "xlsx", ""}}) {
    SCOPED_TRACE(c.path);
    FileName name{Text(c.path)};
    name.SetExtension(Text(c.extension));
    EXPECT_EQ(name.Path(), c.expected);
  }
}

}  // namespace
