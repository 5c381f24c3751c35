#include "TerminalSession.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string_view>
#include <thread>

#include "OutputPath.h"
#include "host/VarDescription.h"
#include "host/Viewable.h"

namespace {

constexpr const char* kErrorPrefix = "telm-workbook: error: ";
constexpr const char* kStatusPrefix = "Excel front end: ";

// What the plug-in shows, in words for the user.
constexpr std::string_view kFailedSave = "FailedSaveTelmFrontend";
constexpr std::string_view kBadArgument = "Bad Argument";
constexpr std::string_view kNoTemplate = "Couldn't find xml file";

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string Readable(const std::string& message) {
  if (EndsWith(message, kFailedSave)) {
    return "the workbook could not be saved: the Excel front end reported that saving failed "
           "(check that the folder can be written to and that the workbook is not open in "
           "another program)";
  }
  if (message.starts_with(kBadArgument)) {
    std::string reason = message.substr(kBadArgument.size());
    reason.erase(0, reason.find_first_not_of(" \n"));
    return "a template holds a value that cannot be used: " + reason;
  }
  if (message == kNoTemplate) {
    return "a template could not be read as XML";
  }
  return message;
}

// Continuation lines of a message start under its first word.
std::string Indented(const std::string& message) {
  std::string out;
  for (const char c : message) {
    out += c;
    if (c == '\n') {
      out += "  ";
    }
  }
  return out;
}

int TerminalWidth(std::FILE* stream) {
  winsize size{};
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

std::FILE* ProgressStream() {
  if (isatty(STDERR_FILENO) == 0 && isatty(STDOUT_FILENO) != 0) {
    return stdout;
  }
  return stderr;
}

// "xlsm" as "*.xlsm"; patterns that are already patterns stay as they are.
std::string AsPattern(const Text& pattern) {
  const std::string text = pattern.Str();
  if (text.find('*') != std::string::npos || text.find('?') != std::string::npos) {
    return text;
  }
  return "*." + (text.starts_with(".") ? text.substr(1) : text);
}

bool AnswersYes(const std::string& answer) {
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

}  // namespace

TerminalSession::TerminalSession(bool quiet)
    : previous_(InstallSessionServices(this)),
      quiet_(quiet),
      progress_(ProgressStream()),
      inPlace_(isatty(fileno(progress_)) != 0) {}

TerminalSession::~TerminalSession() {
  {
    const std::lock_guard lock(mutex_);
    ClearStatusLine();
  }
  InstallSessionServices(previous_);
}

bool TerminalSession::ErrorShown() const {
  const std::lock_guard lock(mutex_);
  return errorShown_;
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
  if (answer_.has_value()) {
    path = *answer_;
  } else if (isatty(STDIN_FILENO) != 0) {
    {
      const std::lock_guard lock(mutex_);
      ClearStatusLine();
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
  std::cerr << prompt.caption.Str();
  if (!prompt.filters.IsEmpty()) {
    std::cerr << " (";
    for (int i = 0; i < prompt.filters.Count(); ++i) {
      std::cerr << (i > 0 ? ", " : "") << prompt.filters[i].description.Str() << " "
                << AsPattern(prompt.filters[i].pattern);
    }
    std::cerr << ")";
  }
  if ((prompt.flags & FNPromptStruct::kAddExtension) != 0 && !prompt.extension.IsEmpty()) {
    std::cerr << "; a name without an extension gets ." << prompt.extension.Str();
  }
  std::cerr << "\n";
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
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    std::filesystem::path path(line);
    if ((prompt.flags & FNPromptStruct::kAddExtension) != 0 && !path.has_extension() &&
        !prompt.extension.IsEmpty()) {
      path += "." + prompt.extension.Str();
    }
    if (const std::string problem = OutputPathProblem(path.string()); !problem.empty()) {
      std::cerr << problem << "\n";
      continue;
    }
    std::error_code ignored;
    if ((prompt.flags & FNPromptStruct::kConfirmOverwrite) != 0 &&
        std::filesystem::exists(path, ignored)) {
      std::cerr << path.string() << " exists. Replace it? [y/N] " << std::flush;
      std::string answer;
      if (!std::getline(std::cin, answer)) {
        std::cerr << "\n";
        return std::string();
      }
      if (!AnswersYes(answer)) {
        continue;
      }
    }
    return path.string();
  }
}

void TerminalSession::ShowError(const Text& message) {
  const std::lock_guard lock(mutex_);
  ClearStatusLine();
  errorShown_ = true;
  std::fflush(stdout);
  std::fprintf(stderr, "%s%s\n", kErrorPrefix, Indented(Readable(message.Str())).c_str());
  std::fflush(stderr);
}

void TerminalSession::StatusReport(const Text& text, int, const char*) {
  const std::lock_guard lock(mutex_);
  DrawStatus(text.Str());
}

void TerminalSession::StatusClear(int) {
  const std::lock_guard lock(mutex_);
  ClearStatusLine();
}

void TerminalSession::UpdateViews(Viewable* view) {
  const std::lock_guard lock(mutex_);
  Viewable* shown = view != nullptr ? view : openView_;
  if (shown != nullptr && shown == openView_) {
    DrawStatus(shown->TextValue(VarDescription(":CurrentStatus")).Str());
  }
}

bool TerminalSession::ViewMessage(Viewable* view, const Text& message) {
  const std::lock_guard lock(mutex_);
  const Text word = message.Token(0);
  if (word == "View") {
    openView_ = view;
    viewOpened_ = true;
  } else if (word == "CloseView" || word == "CloseViewX") {
    if (view == openView_) {
      openView_ = nullptr;
    }
    ClearStatusLine();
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

void TerminalSession::DrawStatus(const std::string& status) {
  if (quiet_ || status == drawn_) {
    return;
  }
  drawn_ = status;
  if (status.empty()) {
    ClearStatusLine();
    return;
  }
  std::string line = kStatusPrefix + status;
  if (inPlace_) {
    const auto width = static_cast<std::size_t>(TerminalWidth(progress_));
    if (line.size() >= width) {
      // A wrapped line could not be redrawn in place; cut it, not inside a character.
      std::size_t keep = width > 1 ? width - 1 : 0;
      while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) {
        --keep;
      }
      line.resize(keep);
    }
    std::fprintf(progress_, "\r%s\033[K", line.c_str());
    lineOpen_ = true;
  } else {
    std::fprintf(progress_, "%s\n", line.c_str());
  }
  std::fflush(progress_);
}

void TerminalSession::ClearStatusLine() {
  if (lineOpen_) {
    std::fputs("\r\033[K", progress_);
    std::fflush(progress_);
    lineOpen_ = false;
  }
  drawn_.clear();
}
