#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ProgressDisplay.h"
#include "host/SessionServices.h"

// The host's session services for a terminal: answers the plug-in's file
// prompt (from the command line, or by asking at the terminal), shows its
// errors, and shows the front end's work as a phase of the program's
// progress, its warnings kept. Installed for its lifetime; the services
// installed before come back when it goes.
class TerminalSession : public SessionServices {
 public:
  // A file name asked at the terminal must not be one of `runInputs`.
  TerminalSession(ProgressDisplay& display, std::vector<std::string> runInputs);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession() override;

  // Answers every file prompt with `path` instead of asking.
  void AnswerPromptsWith(std::string path) { answer_ = std::move(path); }
  // When the plug-in opens its view, just before the front end starts: runs `action` (if any),
  // and the front end's phase starts with `work` ("writing the workbook").
  void WhenFrontEndStarts(std::string work, std::function<void()> action) {
    frontEndWork_ = std::move(work);
    beforeFrontEnd_ = std::move(action);
  }

  bool ErrorShown() const;
  // The plug-in could not read a template: its own words name no file, so
  // they are held back for the program to find and name the template.
  bool TemplateProblem() const;
  const std::string& HeldBackError() const { return heldBack_; }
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
  // The plug-in's error in words for the user.
  std::string Readable(const std::string& message) const;

  SessionServices* previous_;
  ProgressDisplay& display_;
  const std::vector<std::string> runInputs_;
  std::optional<std::string> answer_;
  std::string frontEndWork_ = "writing the workbook";
  std::function<void()> beforeFrontEnd_;

  // Statuses may come from the front end's own thread.
  mutable std::mutex mutex_;
  Viewable* openView_ = nullptr;
  std::string lastStatus_;    // the front end's last progress status
  std::string failureCause_;  // why the front end gave up, as it said
  std::string heldBack_;
  bool errorShown_ = false;
  bool cancelled_ = false;
  bool asked_ = false;
  bool viewOpened_ = false;
  std::string chosen_;
};
