/*
 * Sends statuses to the progress view under a clock the test controls, and checks the host calls
 * that follow: how they are paced, how the view closes and what it answers. StatusAt sets the
 * clock, sends one status and names the kind of pacing from the recorded calls. The view, the
 * clock and the signal list are shared by the whole process, so the fixture ends any view before
 * and after each test. A test must call GetSingleton before it sends statuses, since without a
 * view they are ignored.
 */
#include "driver/ExcelProgressView.h"

#include <gtest/gtest.h>

#include "driver/TickCount.h"
#include "host/UserInterface.h"
#include "support/RecordingSession.h"

namespace {

using OrvexToExcelTransform::ExcelProgressView;

// The tick source is a plain function without context, so the time it returns has to live outside
// the fixture.
std::uint32_t fakeNow = 0;
std::uint32_t FakeTicks() {
  return fakeNow;
}

std::vector<std::string> signals;
void RecordSignal(int signal, int detail) {
  signals.push_back(std::to_string(signal) + "," + std::to_string(detail));
}

// Drives the view with a clock the test sets and records what the host is asked.
class ProgressView : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSource = OrvexToExcelTransform::SetTickSource(&FakeTicks);
    // Sent before the lists are cleared, so that the calls from ending a leftover view are not
    // counted in the test.
    ExcelProgressView::UpdateStatus("");  // no view left from another test
    signals.clear();
    session.ClearCalls();
  }
  void TearDown() override {
    // The view is ended while the fake clock is still installed; only then does the previous
    // source come back.
    ExcelProgressView::UpdateStatus("");
    OrvexToExcelTransform::SetTickSource(previousSource);
    SignalWPFQFunc = nullptr;
  }

  // Sends `status` at time `now` and tells what pacing did: "none", "short" or "long".
  std::string StatusAt(std::uint32_t now, const char* status) {
    fakeNow = now;
    session.ClearCalls();
    ExcelProgressView::UpdateStatus(status);
    const bool redrawn = !session.CallsStartingWith("UpdateViews").empty();
    // YieldTime marks a long step and is looked for first, so a step that yields counts as long
    // even if it also waits for a turn. WaitForTurn alone marks a short one.
    if (!session.CallsStartingWith("YieldTime").empty()) {
      return redrawn ? "long" : "long without redraw";
    }
    if (!session.CallsStartingWith("WaitForTurn").empty()) {
      return redrawn ? "short" : "short without redraw";
    }
    return redrawn ? "redraw only" : "none";
  }

  RecordingSession session;
  OrvexToExcelTransform::TickSource previousSource = nullptr;
};

TEST_F(ProgressView, FirstStepIsLongThenEveryFourthAt300Milliseconds) {
  ASSERT_NE(ExcelProgressView::GetSingleton(), nullptr);
  EXPECT_EQ(StatusAt(50000, "Writing sheet 1"), "long");
  EXPECT_EQ(StatusAt(50300, "a"), "short");  // 300 accumulated
  EXPECT_EQ(StatusAt(50600, "b"), "short");  // 600
  EXPECT_EQ(StatusAt(50900, "c"), "short");  // 900
  EXPECT_EQ(StatusAt(51200, "d"), "long");   // 1200, and the sum starts again
  EXPECT_EQ(StatusAt(51500, "e"), "short");
}

TEST_F(ProgressView, StepsComeAtMostEvery200Milliseconds) {
  ExcelProgressView* view = ExcelProgressView::GetSingleton();
  EXPECT_EQ(StatusAt(5000, "first"), "long");
  EXPECT_EQ(StatusAt(5050, "50 ms later"), "none");
  EXPECT_EQ(view->CurrentStatus(), "50 ms later");
  EXPECT_EQ(session.Calls(), (std::vector<std::string>{"StatusReport 2 (no colour) 50 ms later"}));
  // Time is measured from the last paced step at 5000, not from the skipped one at 5050. Exactly
  // 200 is still too soon, while 5201 gives 201 and is paced, though only 1 ms after the status
  // before it.
  EXPECT_EQ(StatusAt(5200, "exactly 200"), "none");
  EXPECT_EQ(StatusAt(5201, "201"), "short");
}

TEST_F(ProgressView, AnAccumulatedSumOfExactly1000IsShort) {
  ExcelProgressView::GetSingleton();
  StatusAt(100000, "long first");
  EXPECT_EQ(StatusAt(100250, "250"), "short");
  EXPECT_EQ(StatusAt(100500, "500"), "short");
  EXPECT_EQ(StatusAt(100750, "750"), "short");
  // The limit is strict: 4 steps of 250 make 1000 and stay short. The next step adds 201, the
  // smallest gap that is paced at all, and 1201 is long.
  EXPECT_EQ(StatusAt(101000, "1000"), "short");
  EXPECT_EQ(StatusAt(101201, "1201"), "long");
}

TEST_F(ProgressView, TheTickCounterMayWrap) {
  ExcelProgressView::GetSingleton();
  // The difference has to be taken in unsigned 32-bit arithmetic: 0x10 minus 0xFFFFFF00 wraps to
  // 0x110, which is above 200 and below 1000, hence a short step.
  StatusAt(0xFFFFFF00u, "just before the wrap");
  EXPECT_EQ(StatusAt(0x00000010u, "0x110 ms later"), "short");  // 272 ms, not four billion
  EXPECT_EQ(StatusAt(0x00000020u, "16 ms later"), "none");
}

TEST_F(ProgressView, TheHostsSignalIsUsedOnTheMainThreadOnly) {
  SignalWPFQFunc = &RecordSignal;
  ExcelProgressView::GetSingleton();
  // With the host's signal installed, a step on the main thread sends it in place of YieldTime or
  // WaitForTurn, so only the redraw is left to see. The long step sends 25,5 and the short one
  // 25,7.
  EXPECT_EQ(StatusAt(5000, "long"), "redraw only");
  EXPECT_EQ(StatusAt(5300, "short"), "redraw only");
  EXPECT_EQ(signals, (std::vector<std::string>{"25,5", "25,7"}));

  session.SetOnMainThread(false);
  // Off the main thread the step goes back to WaitForTurn, and the signal count stays at 2.
  EXPECT_EQ(StatusAt(5600, "short, another thread"), "short");
  EXPECT_EQ(signals.size(), 2u);
}

TEST_F(ProgressView, FailedSaveClosesTheDisplayButKeepsTheView) {
  ExcelProgressView* view = ExcelProgressView::GetSingleton();
  StatusAt(9000, "Saving");
  session.ClearCalls();
  ExcelProgressView::UpdateStatus("FailedSave");
  EXPECT_EQ(session.Calls(),
            (std::vector<std::string>{"ViewMessage  CloseView", "ShowError FailedSaveTelmFrontend",
                                      "StatusClear 2"}));
  // FailedSave acts as a command and is not stored, so the last real status remains.
  EXPECT_EQ(view->CurrentStatus(), "Saving");
  EXPECT_FALSE(view->IsVisible());
  EXPECT_EQ(ExcelProgressView::pSingleton, view);
  // The display is closed: statuses are still stored and shown, but not paced.
  EXPECT_EQ(StatusAt(20000, "later"), "none");
  EXPECT_EQ(view->CurrentStatus(), "later");
}

TEST_F(ProgressView, TheEmptyStatusIsShownAndThenEndsTheView) {
  ExcelProgressView::GetSingleton();
  StatusAt(7000, "working");
  // 500 ms after the last step, so the empty status is itself paced as a short step before the
  // view closes.
  fakeNow = 7500;
  session.ClearCalls();
  ExcelProgressView::UpdateStatus("");
  EXPECT_EQ(session.Calls(),
            (std::vector<std::string>{"StatusReport 2 (no colour) ", "WaitForTurn 0",
                                      "UpdateViews ", "ViewMessage  CloseView", "StatusClear 2"}));
  EXPECT_EQ(ExcelProgressView::pSingleton, nullptr);
}

TEST_F(ProgressView, StatusesWithoutAViewAreIgnored) {
  ExcelProgressView::UpdateStatus("nobody listens");
  // Without a view even a failed save shows no error.
  ExcelProgressView::UpdateStatus("FailedSave");
  ExcelProgressView::UpdateStatus("");
  EXPECT_TRUE(session.Calls().empty());
}

TEST_F(ProgressView, OneViewAtATime) {
  ExcelProgressView* first = ExcelProgressView::GetSingleton();
  ASSERT_NE(first, nullptr);
  // A second call answers null, not the existing view. A caller has to keep the first pointer or
  // read pSingleton.
  EXPECT_EQ(ExcelProgressView::GetSingleton(), nullptr);
  EXPECT_EQ(ExcelProgressView::pSingleton, first);
  EXPECT_EQ(first->TypeInfo(), ExcelProgressViewObject);
  EXPECT_EQ(ExcelProgressViewObject->Name(), "ExcelProgressViewObject");
  EXPECT_EQ(ExcelProgressViewObject->Parent(), ViewableObject);
  EXPECT_EQ(ExcelProgressViewObject->ViewClass(), "ExcelProgress");
  EXPECT_EQ(ExcelProgressViewObject->EmptyValue(), -32767.0);
}

TEST_F(ProgressView, VariablesItAnswers) {
  ExcelProgressView* view = ExcelProgressView::GetSingleton();
  StatusAt(1000, "Formatting");
  EXPECT_EQ(view->Value(VarDescription(":CurrentStatus")), 0.5);
  EXPECT_EQ(view->Value(VarDescription(":ProgressMinimum")), 0.0);
  EXPECT_EQ(view->Value(VarDescription(":ProgressMaximum")), 1.0);
  // The number after the dot changes the answer: with .101 the known name gives 0.0 and an empty
  // text, while the unknown name with .100 gives the host's empty value.
  EXPECT_EQ(view->Value(VarDescription(":CurrentStatus.101")), 0.0);
  EXPECT_EQ(view->Value(VarDescription(":Other.100")), kHostEmptyValue);  // not of type 111
  EXPECT_EQ(view->TextValue(VarDescription(":CurrentStatus")), "Formatting");
  EXPECT_EQ(view->TextValue(VarDescription(":CurrentStatus.101")), "");
  EXPECT_EQ(view->TextValue(VarDescription(":Name")), "");
}

TEST_F(ProgressView, MessagesCountByTheirFirstWordAndPassOnWhole) {
  ExcelProgressView* view = ExcelProgressView::GetSingleton();
  EXPECT_TRUE(view->Message(Text("CloseViewX now")));
  EXPECT_FALSE(view->IsVisible());
  EXPECT_TRUE(view->Message(Text("View with more words")));
  EXPECT_TRUE(view->IsVisible());
  // Words that only begin like a message are not it: sent while hidden, they leave it hidden.
  view->Message(Text("CloseView"));
  for (const char* lookalike : {"Viewing", "ViewX", "view"}) {
    view->Message(Text(lookalike));
    EXPECT_FALSE(view->IsVisible()) << lookalike;
  }
  // A message the view does not recognise is still answered with true, so the return value does
  // not tell whether it had an effect.
  EXPECT_TRUE(view->Message(Text("CloseViewXY")));
  // Shown again first, because a lookalike that wrongly hides the view could not be noticed on a
  // hidden one.
  view->Message(Text("View"));
  for (const char* lookalike : {"CloseViewXY", "CloseViews", "closeview"}) {
    view->Message(Text(lookalike));
    EXPECT_TRUE(view->IsVisible()) << lookalike;
  }
  // Recognised or not, the messages reach the host unchanged and in the order sent.
  EXPECT_EQ(session.CallsStartingWith("ViewMessage"),
            (std::vector<std::string>{
                "ViewMessage  CloseViewX now", "ViewMessage  View with more words",
                "ViewMessage  CloseView", "ViewMessage  Viewing", "ViewMessage  ViewX",
                "ViewMessage  view", "ViewMessage  CloseViewXY", "ViewMessage  View",
                "ViewMessage  CloseViewXY", "ViewMessage  CloseViews", "ViewMessage  closeview"}));
}

TEST_F(ProgressView, ACopyTakesTheFields) {
  ExcelProgressView* view = ExcelProgressView::GetSingleton();
  StatusAt(3000, "copied");
  // Text and visibility are both moved away from their starting values, so a copy that only had
  // defaults would fail.
  view->Message(Text("CloseView"));
  const ExcelProgressView copy(*view);
  EXPECT_EQ(copy.CurrentStatus(), "copied");
  EXPECT_FALSE(copy.IsVisible());
  EXPECT_EQ(copy.TypeInfo(), ExcelProgressViewObject);
}

}  // namespace
