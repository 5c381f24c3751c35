/*
 * Sets itself up as the session services and turns the calls that arrive there into lines of text,
 * kept in one list in the order they come. File prompts take their answers from a queue that the
 * test fills beforehand. The services found at construction are put back at destruction, so
 * sessions whose lifetimes overlap must end in the reverse order of their start.
 */
#include "support/RecordingSession.h"

#include "host/Viewable.h"

namespace {

// A null view is written as "(all)", so a recorded line stays readable and nothing is
// dereferenced.
std::string NameOf(const Viewable* view) {
  return view == nullptr ? "(all)" : view->GetName().Str();
}

}  // namespace

RecordingSession::RecordingSession() : previous_(InstallSessionServices(this)) {}

RecordingSession::~RecordingSession() {
  InstallSessionServices(previous_);
}

// Replaces whatever answers are still waiting, so a test gives its whole script in one call.
void RecordingSession::AnswerFilePrompts(std::vector<std::string> paths) {
  answers_.assign(paths.begin(), paths.end());
}

std::vector<std::string> RecordingSession::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const std::string& call : calls_) {
    if (call.starts_with(prefix)) {
      matching.push_back(call);
    }
  }
  return matching;
}

Text RecordingSession::ChooseFileName(const FNPromptStruct& prompt) {
  prompts_.push_back(prompt);
  std::string answer;
  // When the script has run out the answer stays empty, which reads as a cancelled prompt.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  calls_.push_back("ChooseFileName " + prompt.caption.Str() + " -> " + answer);
  return Text(answer);
}

void RecordingSession::ShowError(const Text& message) {
  calls_.push_back("ShowError " + message.Str());
}

void RecordingSession::StatusReport(const Text& text, int level, const char* colour) {
  calls_.push_back("StatusReport " + std::to_string(level) + " " +
                   (colour == nullptr ? "(no colour)" : colour) + " " + text.Str());
}

void RecordingSession::StatusClear(int level) {
  calls_.push_back("StatusClear " + std::to_string(level));
}

void RecordingSession::UpdateViews(Viewable* view) {
  calls_.push_back("UpdateViews " + NameOf(view));
}

bool RecordingSession::ViewMessage(Viewable* view, const Text& message) {
  calls_.push_back("ViewMessage " + NameOf(view) + " " + message.Str());
  return true;
}

void RecordingSession::WaitForTurn(int milliseconds) {
  calls_.push_back("WaitForTurn " + std::to_string(milliseconds));
}

void RecordingSession::YieldTime() {
  calls_.push_back("YieldTime");
}
