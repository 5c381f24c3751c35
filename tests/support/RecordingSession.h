#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/SessionServices.h"

// Session services for tests: answers the file picker from a script and
// records every call, in order, as one line of text each. Installed for its
// lifetime; the services installed before come back when it goes.
class RecordingSession : public SessionServices {
 public:
  RecordingSession();
  ~RecordingSession() override;

  // The next prompts are answered with these paths, in order; an empty path cancels.
  void AnswerFilePrompts(std::vector<std::string> paths);
  // Makes OnMainThread answer `onMainThread` from now on.
  void SetOnMainThread(bool onMainThread) { onMainThread_ = onMainThread; }

  const std::vector<std::string>& Calls() const { return calls_; }
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  const std::vector<FNPromptStruct>& Prompts() const { return prompts_; }
  void ClearCalls() { calls_.clear(); }

  Text ChooseFileName(const FNPromptStruct& prompt) override;
  void ShowError(const Text& message) override;
  void StatusReport(const Text& text, int level, const char* colour) override;
  void StatusClear(int level) override;
  void UpdateViews(Viewable* view) override;
  bool ViewMessage(Viewable* view, const Text& message) override;
  void WaitForTurn(int milliseconds) override;
  void YieldTime() override;
  bool OnMainThread() const override { return onMainThread_; }

 private:
  SessionServices* previous_;
  std::deque<std::string> answers_;
  std::vector<std::string> calls_;
  std::vector<FNPromptStruct> prompts_;
  bool onMainThread_ = true;
};
