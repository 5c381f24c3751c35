#include "FileWatcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "AppError.h"

namespace fs = std::filesystem;

namespace {

// A change to a file in the folder: written, made, renamed there or away, removed, or its
// permissions changed.
constexpr std::uint32_t kChanges =
    IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;

// The folder and name of `path`, relative paths taken from the current folder.
std::pair<std::string, std::string> FolderAndName(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error).lexically_normal();
  if (error) {
    absolute = path;
  }
  return {absolute.parent_path().string(), absolute.filename().string()};
}

}  // namespace

FileWatcher::FileWatcher() : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (descriptor_ < 0) {
    throw InputError(std::string("the files cannot be watched: the system gives no inotify "
                                 "instance (") +
                     std::strerror(errno) + ")");
  }
}

FileWatcher::~FileWatcher() {
  ::close(descriptor_);
}

std::vector<std::string> FileWatcher::Watch(const std::vector<std::string>& files) {
  std::vector<std::string> problems;
  files_.clear();
  for (const std::string& file : files) {
    if (file.empty()) {
      continue;
    }
    std::vector<fs::path> paths{fs::path(file)};
    std::error_code error;
    if (fs::is_symlink(file, error)) {
      paths.push_back(fs::weakly_canonical(file, error));
    }
    for (const fs::path& path : paths) {
      const auto [folder, name] = FolderAndName(path);
      const int watch = ::inotify_add_watch(descriptor_, folder.c_str(), kChanges);
      if (watch < 0) {
        problems.push_back(folder + " (" + std::strerror(errno) + ")");
        continue;
      }
      folders_[watch] = folder;
      files_[{watch, name}] = file;
    }
  }
  return problems;
}

bool FileWatcher::ReadEvents(int timeoutMilliseconds, std::set<std::string>& changed) {
  pollfd ready{descriptor_, POLLIN, 0};
  const int polled = ::poll(&ready, 1, timeoutMilliseconds);
  if (polled <= 0) {
    return false;  // the time passed, or a signal came: look again
  }
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
    if (length <= 0) {
      return true;
    }
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        // Events were lost: any file may have changed.
        for (const auto& entry : files_) {
          changed.insert(entry.second);
        }
        continue;
      }
      if ((event->mask & IN_IGNORED) != 0) {
        folders_.erase(event->wd);  // the folder went; the next Watch looks for it again
        continue;
      }
      if (event->len == 0) {
        continue;
      }
      const auto found = files_.find({event->wd, std::string(event->name)});
      if (found != files_.end()) {
        changed.insert(found->second);
      }
    }
  }
}

std::vector<std::string> FileWatcher::WaitForChanges(std::chrono::milliseconds quiet) {
  using Clock = std::chrono::steady_clock;
  std::set<std::string> changed;
  while (changed.empty()) {
    ReadEvents(-1, changed);
  }
  // Saving may take several steps (a new file, a rename, its permissions): wait until a
  // watched file has been left alone for `quiet`. Other files of the folders do not count.
  Clock::time_point due = Clock::now() + quiet;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    if (left.count() <= 0) {
      break;
    }
    std::set<std::string> more;
    ReadEvents(static_cast<int>(left.count()), more);
    if (!more.empty()) {
      changed.insert(more.begin(), more.end());
      due = Clock::now() + quiet;
    }
  }
  return std::vector<std::string>(changed.begin(), changed.end());
}
