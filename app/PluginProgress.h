#pragma once

#include <functional>
#include <string>
#include <utility>

#include "ProgressDisplay.h"
#include "driver/ProgressSink.h"

// The plug-in's long phases (reading templates, assembling and saving the
// description) shown as phases of the program's progress. Installed as the
// plug-in's progress sink for its lifetime.
class PluginProgress : public OrvexToExcelTransform::ProgressSink {
 public:
  explicit PluginProgress(ProgressDisplay& display);
  ~PluginProgress() override;

  // The description file the saving phase writes, for its words.
  void SavingTo(std::string file) { savingTo_ = std::move(file); }
  // The assembly's steps are not drawn while `frontEndWorks` says so: with
  // the description streamed, the front end's own steps share the line.
  void StepsHiddenWhile(std::function<bool()> frontEndWorks) {
    frontEndWorks_ = std::move(frontEndWorks);
  }

  void Started(OrvexToExcelTransform::ProgressPhase phase, long long total) override;
  void Advanced(OrvexToExcelTransform::ProgressPhase phase, long long done) override;
  void Ended(OrvexToExcelTransform::ProgressPhase phase, long long done, bool completed) override;

 private:
  ProgressDisplay& display_;
  OrvexToExcelTransform::ProgressSink* previous_;
  long long total_ = 0;
  std::string savingTo_;
  std::function<bool()> frontEndWorks_;
};
