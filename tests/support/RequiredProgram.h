#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A test may skip only because something it needs is not on the machine, and
// says what. A missing program fails the test instead under CI (CI=true), so
// CI never silently stops covering a path: scripts/install-deps.sh installs
// every program the tests use, and CI runs as root. What no package can
// install (a pseudo-terminal, a private mount namespace, both absent in a
// bare chroot) is a skip with its reason everywhere.
inline std::string MissingForTest(const std::string& program) {
  for (const char* folder : {"/usr/bin", "/bin", "/usr/sbin", "/sbin", "/usr/local/bin"}) {
    if (std::filesystem::exists(std::filesystem::path(folder) / program)) {
      return std::string();
    }
  }
  return program + " is not installed (scripts/install-deps.sh installs it)";
}

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// Skips (or, under CI, fails) the test when `missing` says something is missing.
#define TELM_REQUIRE(missing)                  \
  do {                                         \
    const std::string telmMissing = (missing); \
    if (!telmMissing.empty()) {                \
      if (UnderCi()) {                         \
        FAIL() << telmMissing;                 \
      }                                        \
      GTEST_SKIP() << telmMissing;             \
    }                                          \
  } while (false)

inline std::string NotRoot(const std::string& purpose) {
  return ::geteuid() == 0 ? std::string() : purpose + " needs root (a private mount namespace)";
}

// Skips the test, with `missing` as its reason, when the machine lacks what it names.
#define TELM_REQUIRE_MACHINE(missing)          \
  do {                                         \
    const std::string telmMissing = (missing); \
    if (!telmMissing.empty()) {                \
      GTEST_SKIP() << telmMissing;             \
    }                                          \
  } while (false)
