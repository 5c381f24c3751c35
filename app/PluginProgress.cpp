/*
 * Translates the plug-in's progress calls into phases on the ProgressDisplay. The constructor
 * installs the object as the sink and the destructor puts the previous one back, so nested
 * instances must end in reverse order. Started keeps the total that Advanced and Ended put into
 * words, and SavingTo must be called before the saving phase for the file's name to show.
 */
#include "PluginProgress.h"

#include "Wording.h"

using OrvexToExcelTransform::ProgressPhase;

PluginProgress::PluginProgress(ProgressDisplay& display)
    : display_(display), previous_(OrvexToExcelTransform::InstallProgressSink(this)) {}

PluginProgress::~PluginProgress() {
  OrvexToExcelTransform::InstallProgressSink(previous_);
}

void PluginProgress::Started(ProgressPhase phase, long long total) {
  // Kept because the later calls bring only the amount done.
  total_ = total;
  switch (phase) {
    case ProgressPhase::kReadingTemplates:
      display_.StartPhase("Reading " + Counted(total, "template"));
      break;
    case ProgressPhase::kAssembling:
      display_.StartPhase("Assembling the description: " + Counted(total, "worksheet"));
      break;
    case ProgressPhase::kSaving:
      display_.StartPhase("Saving the description " + savingTo_);
      break;
  }
}

void PluginProgress::Advanced(ProgressPhase phase, long long done) {
  const std::string ofTotal = std::to_string(done) + " of " + std::to_string(total_);
  switch (phase) {
    case ProgressPhase::kReadingTemplates:
      display_.UpdatePhase("Reading templates: " + ofTotal);
      break;
    case ProgressPhase::kAssembling:
      // Asked again at each step, so drawing can stop or resume in mid-phase; with no function
      // set, the steps are drawn.
      if (!frontEndWorks_ || !frontEndWorks_()) {
        display_.UpdatePhase("Assembling the description: worksheet " + ofTotal);
      }
      break;
    case ProgressPhase::kSaving:
      // In this phase `done` counts bytes, not items, and no total is shown.
      display_.UpdatePhase("Saving the description " + savingTo_ + ": " + ByteSize(done) +
                           " written");
      break;
  }
}

void PluginProgress::Ended(ProgressPhase phase, long long done, bool completed) {
  if (!completed) {
    display_.ClearLine();  // the error that stopped it says the rest
    return;
  }
  switch (phase) {
    case ProgressPhase::kReadingTemplates:
      display_.EndPhase("Read " + Counted(total_, "template"));
      break;
    case ProgressPhase::kAssembling:
      display_.EndPhase("Assembled the description: " + Counted(total_, "worksheet"));
      break;
    case ProgressPhase::kSaving:
      display_.EndPhase("Saved the description " + savingTo_ + ": " + ByteSize(done));
      break;
  }
}
