#pragma once

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "host/SessionServices.h"

// The host's session services for a terminal: answers the plug-in's file
// prompt (from the command line, or by asking at the terminal), shows its
// errors on standard error and draws the front end's progress on one line.
// Installed for its lifetime; the services installed before come back when
// it goes.
class TerminalSession : public SessionServices {
 public:
  explicit TerminalSession(bool quiet);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession() override;

  // Answers every file prompt with `path` instead of asking.
  void AnswerPromptsWith(std::string path) { answer_ = std::move(path); }

  bool ErrorShown() const;
  // Whether a file prompt was left without a file name.
  bool PromptCancelled() const;
  // Whether the user was asked at the terminal (rather than answered from the command line).
  bool AskedAtTerminal() const;
  // Whether the plug-in opened its progress view: the front end ran.
  bool ViewOpened() const;
  // The last file name given at a prompt; empty when none was.
  std::string ChosenFile() const;

  Text ChooseFileName(const FNPromptStruct& prompt) override;
  void ShowError(const Text& message) override;
  void StatusReport(const Text& text, int level, const char* colour) override;
  void StatusClear(int level) override;
  void UpdateViews(Viewable* view) override;
  bool ViewMessage(Viewable* view, const Text& message) override;
  void WaitForTurn(int milliseconds) override;
  void YieldTime() override;

 private:
  // Asks at the terminal; empty when the user gives no name.
  std::string AskForFile(const FNPromptStruct& prompt);
  // Shows `status` on the progress line; the caller holds mutex_.
  void DrawStatus(const std::string& status);
  // Ends a progress line drawn in place, so that other output starts on a clean line.
  void ClearStatusLine();

  SessionServices* previous_;
  const bool quiet_;
  std::FILE* progress_;  // where the progress goes
  const bool inPlace_;   // redraw one line of a terminal rather than print lines
  std::optional<std::string> answer_;

  // Statuses may come from the front end's own thread.
  mutable std::mutex mutex_;
  Viewable* openView_ = nullptr;
  std::string drawn_;
  bool lineOpen_ = false;
  bool errorShown_ = false;
  bool cancelled_ = false;
  bool asked_ = false;
  bool viewOpened_ = false;
  std::string chosen_;
};
