/*
 * Keeps the one progress view and feeds it from the front end's status texts. GetSingleton makes
 * the view; until then UpdateStatus has no effect. Each ordinary status is stored and reported to
 * the host, and DoRegularlyScheduledProgramming then decides whether enough time has passed to
 * give the host a turn and redraw. An empty status closes and deletes the view, after which a new
 * one can be made.
 */
#include "driver/ExcelProgressView.h"

#include "driver/TickCount.h"
#include "host/UserInterface.h"
#include "host/VariableTypes.h"

namespace OrvexToExcelTransform {

namespace {

// Host messages and texts of the progress view.
constexpr const char* kShowView = "View";
constexpr const char* kCloseView = "CloseView";
constexpr const char* kCloseViewX = "CloseViewX";
constexpr const char* kFailedSave = "FailedSave";
constexpr const char* kFailedSaveError = "FailedSaveTelmFrontend";
constexpr int kStatusLevel = 2;

// Pacing: at most one step per 200 ms; a long step once more than a second of steps has passed.
constexpr std::uint32_t kStepInterval = 200;
constexpr std::uint32_t kLongStepInterval = 1000;
// Signals to the host's user interface.
constexpr int kSignalTurn = 25;
constexpr int kSignalFullTurn = 5;
constexpr int kSignalShortTurn = 7;

constexpr std::int32_t kProgressIndex = 100;
constexpr std::int32_t kProgressMinimumIndex = 101;
constexpr std::int32_t kProgressMaximumIndex = 102;

class ExcelProgressViewObjectInfoT : public ObjectTypeInfo {
 public:
  using ObjectTypeInfo::ObjectTypeInfo;
  ~ExcelProgressViewObjectInfoT() override = default;
};

const ExcelProgressViewObjectInfoT progressViewType("ExcelProgressViewObject", ViewableObject,
                                                    TheEmptyText, 0, -1, "ExcelProgress", nullptr,
                                                    nullptr, kHostEmptyValue);

}  // namespace

ExcelProgressView* ExcelProgressView::pSingleton = nullptr;

ExcelProgressView::ExcelProgressView() : Viewable(nullptr, &progressViewType) {}

ExcelProgressView::ExcelProgressView(const ExcelProgressView& other) = default;

ExcelProgressView& ExcelProgressView::operator=(const ExcelProgressView& other) = default;

ExcelProgressView::~ExcelProgressView() = default;

ExcelProgressView* ExcelProgressView::GetSingleton() {
  if (pSingleton != nullptr) {
    return nullptr;
  }
  pSingleton = new ExcelProgressView();
  return pSingleton;
}

double ExcelProgressView::Value(const VarDescription& variable) const {
  if (variable.Type() == kNumberVariableType) {
    switch (variable.VariableIndex()) {
      case kProgressIndex:
        return progress;
      case kProgressMinimumIndex:
        return 0.0;
      case kProgressMaximumIndex:
        return 1.0;
      default:
        break;
    }
  }
  return Viewable::Value(variable);
}

Text ExcelProgressView::TextValue(const VarDescription& variable) const {
  if (variable.VariableIs("CurrentStatus") && variable.VariableIndex() == kProgressIndex) {
    return currentStatus;
  }
  return Viewable::TextValue(variable);
}

// Only the first token is compared, so further words in the message make no difference. The flag
// set here gates the pacing: after a close, statuses are still stored and reported, but no step or
// redraw follows.
bool ExcelProgressView::Message(const Text& message) {
  const Text token = message.Token(0);
  if (token == kCloseView || token == kCloseViewX) {
    visible = false;
  } else if (token == kShowView) {
    visible = true;
  }
  return Viewable::Message(message);
}

void ExcelProgressView::ViewableDying(Viewable*) {}

bool ExcelProgressView::KeepsViewsOpen() const {
  return true;
}

void ExcelProgressView::UpdateStatus(const char* status) {
  const Text text(status);
  if (ExcelProgressView* view = pSingleton) {
    // This returns before the text is stored, so the view keeps its previous status. The view
    // object itself stays until the empty text arrives.
    if (text == kFailedSave) {
      view->Message(Text(kCloseView));
      view->ErrorMsg(kFailedSaveError);
      UserStatusClear(kStatusLevel);
      return;
    }
    view->currentStatus = text;
    UserStatusReport(text.c_str(), kStatusLevel, nullptr);
    if (view->DoRegularlyScheduledProgramming()) {
      ForceUpdateViews(view);
    }
  }
  // The empty text has already gone through the block above as an ordinary status. pSingleton must
  // end up null, or GetSingleton would refuse to make the next view and later statuses would reach
  // a deleted one.
  if (text == TheEmptyText && pSingleton != nullptr) {
    pSingleton->Message(Text(kCloseView));
    delete pSingleton;
    UserStatusClear(kStatusLevel);
    pSingleton = nullptr;
  }
}

bool ExcelProgressView::DoRegularlyScheduledProgramming() {
  if (!visible) {
    return false;
  }
  const std::uint32_t now = TickCount();
  // Unsigned subtraction stays right across the wrap: from 0xFFFFFFF0 to 0x10 it gives 32.
  const std::uint32_t elapsed = now - lastTick;  // wraps with the tick counter
  // A lastTick of 0 means no step has run yet, so the first one is let through at once. After
  // that, 200 is still too soon and 201 runs.
  if (elapsed <= kStepInterval && lastTick != 0) {
    return false;
  }
  accumulatedTicks += elapsed;
  lastTick = now;
  const bool signalled = SignalWPFQFunc != nullptr && OnMainThread();
  // Counting from a reset, steps 250 apart add up to 1000 at the fourth, which is still short; the
  // fifth reaches 1250 and is the long one. On the first step of all, elapsed is the whole tick
  // count, so that step is long if the count is above 1000.
  if (accumulatedTicks > kLongStepInterval) {
    accumulatedTicks = 0;
    if (signalled) {
      SignalWPFQFunc(kSignalTurn, kSignalFullTurn);
    } else {
      YieldTime();
    }
    return true;
  }
  if (signalled) {
    SignalWPFQFunc(kSignalTurn, kSignalShortTurn);
  } else {
    WaitForTurn(0);
  }
  return true;
}

}  // namespace OrvexToExcelTransform

// The type object sits in an unnamed namespace and cannot be linked to by name from outside, so
// this pointer is what gives other code access to it.
const ObjectTypeInfo* const ExcelProgressViewObject = &OrvexToExcelTransform::progressViewType;
