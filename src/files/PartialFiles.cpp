/*
 * Builds partial-file names that carry the writer's process id and PID namespace, reads both back
 * from a name, and uses them to sweep a folder for leftovers. The sweep relies on a process id
 * only when the name's namespace is this process's own; otherwise age decides. Building and
 * parsing share the markers, so a format change must be made on both sides.
 */
#include "files/PartialFiles.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <filesystem>

namespace TelmFiles {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".telm-partial-";
constexpr std::string_view kNamespaceMarker = "-ns";
constexpr std::size_t kLongestName = 255;
// A workbook's partial file is rewritten in place by the zip library, through a
// file of its own beside it: the partial file's name with ".XXXXXX" added.
constexpr std::size_t kRewriteSuffix = 7;
constexpr std::chrono::hours kOneDay{24};

bool Alive(pid_t pid) {
  // Signal 0 only probes. EPERM still means the process exists, so ESRCH alone counts as gone.
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// This process's PID namespace; 0 where /proc does not tell.
std::uint64_t OwnPidNamespace() {
  static const std::uint64_t own = [] {
    struct stat entry {};
    // stat follows the link to the namespace itself, whose inode identifies it.
    return ::stat("/proc/self/ns/pid", &entry) == 0 ? static_cast<std::uint64_t>(entry.st_ino)
                                                    : std::uint64_t{0};
  }();
  return own;
}

// The number at the start of `text`, and how many characters it took; 0 characters when
// there is none.
template <typename Number>
std::size_t ReadNumber(std::string_view text, Number& number) {
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A number too large for its type also gives 0 characters, so callers reject it like a missing
  // one.
  return error == std::errc() ? static_cast<std::size_t>(stop - text.data()) : 0;
}

}  // namespace

std::string PartialFileName(const std::string& target, pid_t pid) {
  const fs::path path(target);
  std::string suffix = std::string(kMarker) + std::to_string(pid);
  if (const std::uint64_t space = OwnPidNamespace(); space != 0) {
    suffix += std::string(kNamespaceMarker) + std::to_string(space);
  }
  std::string name = path.filename().string();
  // The 1 is the leading dot. With a 31-byte suffix 216 bytes remain: 1 + 216 + 31 + 7 = 255.
  const std::size_t room = kLongestName - kRewriteSuffix - 1 - suffix.size();
  if (name.size() > room) {
    std::size_t keep = room;
    // name[keep] is the first byte dropped; while it continues a UTF-8 character, the cut moves
    // back towards that character's start.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
      --keep;
    }
    name.resize(keep);
  }
  return (path.parent_path() / ("." + name + suffix)).string();
}

PartialFileWriter PartialFileOwner(const std::string& fileName) {
  // The last marker counts, since the target's own name may contain one.
  const std::size_t marker = fileName.rfind(kMarker);
  if (fileName.empty() || fileName[0] != '.' || marker == std::string::npos) {
    return {};
  }
  std::string_view rest = std::string_view(fileName).substr(marker + kMarker.size());
  PartialFileWriter writer;
  const std::size_t pidLength = ReadNumber(rest, writer.pid);
  rest.remove_prefix(pidLength);
  // A minus sign parses too, and kill would take 0 or a negative id for a process group.
  if (pidLength == 0 || writer.pid <= 0) {
    return {};
  }
  if (rest.starts_with(kNamespaceMarker)) {
    rest.remove_prefix(kNamespaceMarker.size());
    const std::size_t length = ReadNumber(rest, writer.pidNamespace);
    rest.remove_prefix(length);
    if (length == 0 || writer.pidNamespace == 0) {
      return {};
    }
  }
  return rest.empty() ? writer : PartialFileWriter{};
}

std::vector<RemovedPartialFile> RemoveAbandonedPartialFiles(const std::string& folder,
                                                            std::chrono::seconds minimumAge) {
  std::vector<RemovedPartialFile> removed;
  std::error_code error;
  const std::time_t now = std::time(nullptr);
  const std::uint64_t ownNamespace = OwnPidNamespace();
  for (const fs::directory_entry& entry :
       fs::directory_iterator(folder.empty() ? "." : folder, error)) {
    const PartialFileWriter writer = PartialFileOwner(entry.path().filename().string());
    if (writer.pid == 0) {
      continue;
    }
    // Two unknown namespaces are both 0 and must not pass for a match.
    const bool told = ownNamespace != 0 && writer.pidNamespace == ownNamespace;
    if (told && (writer.pid == ::getpid() || Alive(writer.pid))) {
      continue;
    }
    // With ten minutes asked, an untold writer's file waits 24 hours; with 48 hours asked, 48.
    const std::chrono::seconds age =
        told ? minimumAge : std::max(minimumAge, std::chrono::seconds(kOneDay));
    struct stat file {};
    // lstat judges the entry itself, so a symbolic link is skipped, whatever it points to.
    if (::lstat(entry.path().c_str(), &file) != 0 || !S_ISREG(file.st_mode) ||
        file.st_uid != ::geteuid() || now - file.st_mtime < age.count()) {
      continue;
    }
    if (::unlink(entry.path().c_str()) == 0) {
      removed.push_back({entry.path().string(), !told});
    }
  }
  return removed;
}

}  // namespace TelmFiles
