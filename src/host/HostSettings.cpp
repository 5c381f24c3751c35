/*
 * Keeps one process-wide table of named text settings behind a mutex. HostSetting copies a value
 * out while the lock is held, whereas Zanth_Setting hands out a pointer into the table itself.
 */
#include "host/HostSettings.h"

#include <charconv>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Each value is held where it stays while the setting keeps it, for Zanth_Setting.
std::mutex settingsLock;
std::map<std::string, std::unique_ptr<const std::string>, std::less<>> settings;

}  // namespace

void SetHostSetting(const std::string& name, const std::string& value) {
  const std::lock_guard lock(settingsLock);
  // Swaps in a new string object, so setting a name again, even to the same text, ends the life of
  // a pointer Zanth_Setting gave out for it.
  settings[name] = std::make_unique<const std::string>(value);
}

std::string HostSetting(const std::string& name) {
  const std::lock_guard lock(settingsLock);
  const auto found = settings.find(name);
  return found == settings.end() ? std::string() : *found->second;
}

long long HostNumberSetting(const std::string& name, long long fallback) {
  const std::string text = HostSetting(name);
  long long number = 0;
  // The end check refuses trailing characters: "12" gives 12, while "12 cells", " 12" and a number
  // too large for long long give the fallback.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return text.empty() || error != std::errc() || end != text.data() + text.size() ? fallback
                                                                                  : number;
}

const char* Zanth_Setting(const char* name) {
  if (name == nullptr) {
    return "";
  }
  const std::lock_guard lock(settingsLock);
  const auto found = settings.find(std::string_view(name));
  return found == settings.end() ? "" : found->second->c_str();
}
