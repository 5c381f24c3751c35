/*
 * Routes session calls to one installed object, or to a built-in fallback while none is installed.
 */
#include "host/SessionServices.h"

#include <cstdio>
#include <utility>

namespace {

// Lets a program run with no user present: status and view calls do nothing, and WaitForTurn
// returns at once.
class DefaultSessionServices final : public SessionServices {
 public:
  Text ChooseFileName(const FNPromptStruct&) override { return Text(); }
  void ShowError(const Text& message) override {
    std::fprintf(stderr, "error: %s\n", message.c_str());
  }
  void StatusReport(const Text&, int, const char*) override {}
  void StatusClear(int) override {}
  void UpdateViews(Viewable*) override {}
  bool ViewMessage(Viewable*, const Text&) override { return true; }
  void WaitForTurn(int) override {}
  void YieldTime() override { std::this_thread::yield(); }
};

DefaultSessionServices& Defaults() {
  static DefaultSessionServices defaults;
  return defaults;
}

SessionServices* installed = nullptr;

}  // namespace

SessionServices* InstallSessionServices(SessionServices* services) {
  // Returns null when the defaults were in force, so handing the result back later restores the
  // earlier state either way.
  return std::exchange(installed, services);
}

SessionServices& CurrentSessionServices() {
  return installed != nullptr ? *installed : Defaults();
}
