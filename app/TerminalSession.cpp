/*
 * Serves the plug-in's file prompts, errors, statuses and view messages at a terminal. The prompt
 * answer and the action for the front end's start are not locked, so they must be set before the
 * plug-in runs. Opening a view starts a progress phase, statuses update it, and closing that view
 * ends it; the getters then tell what happened. One mutex guards the state that the front end's
 * thread may touch, and it is released before the display or the action is called.
 */
#include "TerminalSession.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string_view>
#include <thread>

#include "AppError.h"
#include "OutputPath.h"
#include "WorkbookFileName.h"
#include "driver/FrontEndEntry.h"
#include "host/VarDescription.h"
#include "host/Viewable.h"

namespace {

namespace FrontEnd = OrvexToExcelTransform::FrontEnd;

constexpr const char* kFrontEndPhase = "Excel front end: ";

// What the plug-in shows, in words for the user.
constexpr std::string_view kFailedSave = "FailedSaveTelmFrontend";
constexpr std::string_view kBadArgument = "Bad Argument";
constexpr std::string_view kNoTemplate = "Couldn't find xml file";
constexpr std::string_view kNoXmlParser = "MSXML6 isn't on the machine";

// "xlsm" as "*.xlsm"; patterns that are already patterns stay as they are.
std::string AsPattern(const Text& pattern) {
  const std::string text = pattern.Str();
  if (text.find('*') != std::string::npos || text.find('?') != std::string::npos) {
    return text;
  }
  // ".xlsm" loses its dot first, so it becomes "*.xlsm" just as "xlsm" does.
  return "*." + (text.starts_with(".") ? text.substr(1) : text);
}

// Only the first character counts: "yes" and "Y" agree, while an empty line means no.
bool AnswersYes(const std::string& answer) {
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// The plug-in's errors about a template it could not read: they name no file.
bool IsTemplateProblem(const std::string& message) {
  // The bad argument is matched by its beginning because a reason follows it, which Readable
  // passes on.
  return message == kNoTemplate || message.starts_with(kBadArgument);
}

}  // namespace

TerminalSession::TerminalSession(ProgressDisplay& display, std::vector<std::string> runInputs)
    : previous_(InstallSessionServices(this)),
      display_(display),
      runInputs_(std::move(runInputs)) {}

TerminalSession::~TerminalSession() {
  // Sessions must end in the reverse order of their making, or this would bring back services that
  // are already gone.
  InstallSessionServices(previous_);
}

bool TerminalSession::ErrorShown() const {
  const std::lock_guard lock(mutex_);
  return errorShown_;
}

bool TerminalSession::TemplateProblem() const {
  const std::lock_guard lock(mutex_);
  return !heldBack_.empty();
}

bool TerminalSession::PromptCancelled() const {
  const std::lock_guard lock(mutex_);
  return cancelled_;
}

bool TerminalSession::ViewOpened() const {
  const std::lock_guard lock(mutex_);
  return viewOpened_;
}

bool TerminalSession::AskedAtTerminal() const {
  const std::lock_guard lock(mutex_);
  return asked_;
}

std::string TerminalSession::ChosenFile() const {
  const std::lock_guard lock(mutex_);
  return chosen_;
}

Text TerminalSession::ChooseFileName(const FNPromptStruct& prompt) {
  std::string path;
  // An answer set beforehand wins over asking. Without one, and with standard input not a
  // terminal, the path stays empty and the prompt counts as cancelled.
  if (answer_.has_value()) {
    path = *answer_;
  } else if (isatty(STDIN_FILENO) != 0) {
    display_.ClearLine();
    {
      // The lock covers the flag only; held while the user types, it would block statuses from the
      // front end's thread.
      const std::lock_guard lock(mutex_);
      asked_ = true;
    }
    path = AskForFile(prompt);
  }
  const std::lock_guard lock(mutex_);
  cancelled_ = path.empty();
  chosen_ = path;
  return Text(path);
}

std::string TerminalSession::AskForFile(const FNPromptStruct& prompt) {
  const bool macros = WorkbookHasMacros();
  std::cerr << prompt.caption.Str();
  if (!prompt.filters.IsEmpty()) {
    std::cerr << " (";
    for (int i = 0; i < prompt.filters.Count(); ++i) {
      std::cerr << (i > 0 ? ", " : "") << prompt.filters[i].description.Str() << " "
                << AsPattern(prompt.filters[i].pattern);
    }
    std::cerr << ")";
  }
  // The workbook's ending is the front end's choice, whatever the prompt suggests.
  std::cerr << "; the workbook is written as " << (macros ? ".xlsm" : ".xlsx")
            << ", which a name ending otherwise gets added\n";
  // A refused name or a declined overwrite asks again. An accepted name, an empty line or the end
  // of input leaves the loop.
  for (;;) {
    std::cerr << "File name (an empty line cancels): " << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) {
      std::cerr << "\n";
      return std::string();
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
      return std::string();
    }
    // Trims both ends: in "  out.xlsx " the first character kept is at 2 and the last at 9, so 8
    // characters remain.
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    // From here on file.path is checked, not the typed line, as the ending may have been added to
    // it.
    const WorkbookFileName file = WorkbookFileFor(line, macros);
    std::string problem = file.refusal;
    if (problem.empty()) {
      problem = OutputPathProblem(file.path);
    }
    if (problem.empty()) {
      try {
        CheckOutputIsNoInput(file.path, runInputs_);
      } catch (const AppError& error) {
        problem = error.what();
      }
    }
    if (!problem.empty()) {
      std::cerr << problem << "\n";
      continue;
    }
    if (!file.adjustment.empty()) {
      std::cerr << file.adjustment << "\n";
    }
    std::error_code ignored;
    // With an error code, exists does not throw: a path that cannot be examined counts as absent
    // and no question is asked.
    if ((prompt.flags & FNPromptStruct::kConfirmOverwrite) != 0 &&
        std::filesystem::exists(file.path, ignored)) {
      std::cerr << file.path << " exists. Replace it? [y/N] " << std::flush;
      std::string answer;
      if (!std::getline(std::cin, answer)) {
        std::cerr << "\n";
        return std::string();
      }
      if (!AnswersYes(answer)) {
        continue;
      }
    }
    PrepareToWrite(file.path, display_);
    return file.path;
  }
}

// Reads failureCause_ without locking, so the caller must hold mutex_, as ShowError does.
std::string TerminalSession::Readable(const std::string& message) const {
  if (message.ends_with(kFailedSave)) {
    if (!failureCause_.empty()) {
      return failureCause_;  // the front end's own words
    }
    return "the workbook could not be saved: the Excel front end reported that saving failed "
           "(check that the folder can be written to and that the workbook is not open in "
           "another program)";
  }
  if (message.starts_with(kBadArgument)) {
    std::string reason = message.substr(kBadArgument.size());
    // "Bad Argument\n no such unit" leaves "no such unit". If only blanks follow, the search finds
    // nothing and the whole reason is erased.
    reason.erase(0, reason.find_first_not_of(" \n"));
    return "a template holds a value that cannot be used: " + reason;
  }
  if (message == kNoTemplate) {
    return "a template could not be read as XML";
  }
  if (message == kNoXmlParser) {
    return "the plug-in cannot start its XML parser: libxml2 could not make a document (the "
           "machine may be out of memory)";
  }
  return message;
}

void TerminalSession::ShowError(const Text& message) {
  std::string shown;
  {
    const std::lock_guard lock(mutex_);
    errorShown_ = true;
    // Only the first template problem is held back, for the program to name the template; a later
    // one is shown at once. errorShown_ is set for both.
    if (IsTemplateProblem(message.Str()) && heldBack_.empty()) {
      heldBack_ = Readable(message.Str());
      return;
    }
    shown = Readable(message.Str());
  }
  display_.Error(shown);
}

void TerminalSession::StatusReport(const Text& text, int, const char*) {
  const std::string status = text.Str();
  if (status.empty()) {
    return;  // the front end is done; the view's closing ends its phase
  }
  // Warnings return before lastStatus_ is set, so a warning never becomes the line that ends the
  // phase.
  if (status.starts_with(FrontEnd::kWarningPrefix)) {
    display_.Warn(status.substr(FrontEnd::kWarningPrefix.size()));
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    if (status.starts_with(FrontEnd::kErrorPrefix)) {
      // Kept, not shown: a failed save reported later is worded with this cause, and the phase
      // ends with "gave up".
      failureCause_ = status.substr(FrontEnd::kErrorPrefix.size());
      return;
    }
    lastStatus_ = status;
  }
  display_.UpdatePhase(kFrontEndPhase + status);
}

void TerminalSession::StatusClear(int) {}

// Every status reaches StatusReport already; a redraw has nothing to add.
void TerminalSession::UpdateViews(Viewable*) {}

bool TerminalSession::ViewMessage(Viewable* view, const Text& message) {
  const Text word = message.Token(0);
  std::string endLine;
  {
    const std::lock_guard lock(mutex_);
    if (word == "View") {
      openView_ = view;
      // Stays true after the view closes, whereas openView_ goes back to null.
      viewOpened_ = true;
    } else if ((word == "CloseView" || word == "CloseViewX") && view == openView_ &&
               openView_ != nullptr) {
      openView_ = nullptr;
      endLine = failureCause_.empty() ? lastStatus_ : "gave up";
    } else {
      return true;
    }
  }
  if (word == "View") {
    // Runs without the lock, because an action that asks this session something would lock the
    // mutex a second time.
    if (beforeFrontEnd_) {
      beforeFrontEnd_();
    }
    display_.StartPhase(kFrontEndPhase + frontEndWork_);
  } else {
    display_.EndPhase(kFrontEndPhase + endLine);
  }
  return true;
}

// A terminal program has no event loop to give time to.
void TerminalSession::WaitForTurn(int) {
  std::this_thread::yield();
}

void TerminalSession::YieldTime() {
  std::this_thread::yield();
}
