#pragma once

#include <cstdint>

#include "driver/TelmExport.h"
#include "host/ObjectTypeInfo.h"
#include "host/Text.h"
#include "host/Viewable.h"

namespace OrvexToExcelTransform {

// The host object behind the view that shows the front end's progress: its
// variable "CurrentStatus" holds the last status text. There is at most one,
// in pSingleton. The front end reaches it only through the static callback
// UpdateStatus, which also paces the view's redraws and gives the host's user
// interface its turns while the front end works.
class TELM_API ExcelProgressView : public Viewable {
 public:
  ExcelProgressView(const ExcelProgressView& other);
  ExcelProgressView& operator=(const ExcelProgressView& other);
  ~ExcelProgressView() override;

  // A new view in pSingleton, or null (and the existing view left alone) when there is one.
  static ExcelProgressView* GetSingleton();
  // The front end's status callback: stores and shows `status`; "FailedSave"
  // closes the view's display and reports the error; the empty text ends the view.
  static void UpdateStatus(const char* status);

  // Type-111 variables by index: 100 the progress, 101 its minimum, 102 its maximum.
  double Value(const VarDescription& variable) const override;
  // "CurrentStatus" (index 100): the last status.
  Text TextValue(const VarDescription& variable) const override;
  // Tracks "View", "CloseView" and "CloseViewX" and passes every message on.
  bool Message(const Text& message) override;
  void ViewableDying(Viewable* dying) override;
  bool KeepsViewsOpen() const override;

  bool IsVisible() const { return visible; }
  const Text& CurrentStatus() const { return currentStatus; }

  static ExcelProgressView* pSingleton;

 private:
  ExcelProgressView();

  // One pacing step; true when it ran and the view should be redrawn.
  bool DoRegularlyScheduledProgramming();

  bool visible = true;
  Text currentStatus;
  double progress = 0.5;
  std::uint32_t lastTick = 0;
  std::uint32_t accumulatedTicks = 0;
};

}  // namespace OrvexToExcelTransform

// The type of every progress view, registered with the host when the library is loaded.
extern "C" TELM_API const ObjectTypeInfo* const ExcelProgressViewObject;
