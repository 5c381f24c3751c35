#pragma once

#include <thread>

#include "host/FNPromptStruct.h"
#include "host/Text.h"
#include "host/ZanthExport.h"

class Viewable;

// What the application provides to the host's session services. A program
// installs its own at start (a terminal one, a scripted one in tests);
// without one, prompts are cancelled and errors go to standard error.
class ZANTH_API SessionServices {
 public:
  SessionServices() : mainThread_(std::this_thread::get_id()) {}
  virtual ~SessionServices() = default;

  // The chosen path, or the empty text when the user cancelled.
  virtual Text ChooseFileName(const FNPromptStruct& prompt) = 0;
  virtual void ShowError(const Text& message) = 0;
  virtual void StatusReport(const Text& text, int level, const char* colour) = 0;
  virtual void StatusClear(int level) = 0;
  // Redraws the displays of `view`; of every view when null.
  virtual void UpdateViews(Viewable* view) = 0;
  // A message for the views of `view` ("View", "CloseView" ...).
  virtual bool ViewMessage(Viewable* view, const Text& message) = 0;
  virtual void WaitForTurn(int milliseconds) = 0;
  virtual void YieldTime() = 0;
  // True on the thread that made the services.
  virtual bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  std::thread::id mainThread_;
};

// Installs `services` (not owned; null: the default ones) and returns the
// previously installed ones.
ZANTH_API SessionServices* InstallSessionServices(SessionServices* services);
ZANTH_API SessionServices& CurrentSessionServices();
