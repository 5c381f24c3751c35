// Partial files are told by their names: whose process, in which PID
// namespace, and only the user's own stale ones are ever removed.
#include "files/PartialFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TemplateFiles.h"

namespace {

namespace fs = std::filesystem;
using TelmFiles::PartialFileOwner;

// The inode number of /proc/self/ns/pid, which tells one PID namespace from another. It is 0 when
// stat fails, as where /proc is not mounted.
std::uint64_t OwnPidNamespace() {
  struct stat entry {};
  return stat("/proc/self/ns/pid", &entry) == 0 ? entry.st_ino : 0;
}

TEST(PartialFiles, TheNameSaysTheProcessAndItsPidNamespace) {
  const std::string name =
      fs::path(TelmFiles::PartialFileName("/tmp/book.xlsx", 4242)).filename().string();
  const std::uint64_t space = OwnPidNamespace();
  // In namespace 4026531836 the whole name is ".book.xlsx.telm-partial-4242-ns4026531836". Where
  // the namespace cannot be told, the "-ns" part is left out altogether.
  EXPECT_EQ(name, ".book.xlsx.telm-partial-4242" +
                      (space == 0 ? std::string() : "-ns" + std::to_string(space)));
  // The name must lead back to what it was made from. A name without the "-ns" part gives
  // namespace 0, which is also what OwnPidNamespace returns when it fails, so both cases pass
  // here.
  EXPECT_EQ(PartialFileOwner(name).pid, 4242);
  EXPECT_EQ(PartialFileOwner(name).pidNamespace, space);
}

// A target's name as long as the file system takes leaves a partial file that the
// rewrite of a workbook's package can still add ".XXXXXX" to, cut between characters,
// and still told by its name.
TEST(PartialFiles, TheNameLeavesRoomForTheRewriteOfLongNames) {
  std::string twoByteCharacters;
  for (int i = 0; i < 124; ++i) {
    twoByteCharacters += "\u00e9";
  }
  // Both targets are 255 bytes long: 250 + 5 for the first, and 2 + 124 * 2 + 5 for the second,
  // whose characters take two bytes each in UTF-8.
  const std::vector<std::string> targets = {std::string(250, 'w') + ".xlsx",
                                            "ww" + twoByteCharacters + ".xlsx"};
  for (const std::string& target : targets) {
    const std::string name =
        fs::path(TelmFiles::PartialFileName("/tmp/" + target, 4242)).filename().string();
    // The 7 is the length of ".XXXXXX", so the partial name itself may take 248 bytes at most.
    EXPECT_LE(name.size() + 7, 255u) << target.size() << " bytes";
    const std::size_t cut = name.find(".telm-partial-");
    ASSERT_NE(cut, std::string::npos);
    // A byte whose top two bits are both set begins a character of several bytes. As the last byte
    // before the mark it would have lost the rest: 0xC3 fails here, while its second byte 0xA9 and
    // a plain 'w' pass.
    EXPECT_NE(static_cast<unsigned char>(name[cut - 1]) & 0xC0, 0xC0) << "cut inside a character";
    // name[0] is the added dot, so the cut - 1 bytes after it must be the beginning of the target,
    // unchanged.
    EXPECT_EQ(target.substr(0, cut - 1), name.substr(1, cut - 1));
    EXPECT_EQ(PartialFileOwner(name).pid, 4242);
  }
}

// A name that does not fit the pattern as a whole gives 0 for both values, even if part of it
// could be read: "-12-ns0" gives process 0, not 12. The leading dot is part of the pattern too.
TEST(PartialFiles, OnlyPartialFileNamesHaveAnOwner) {
  struct Case {
    const char* name;
    pid_t pid;
    std::uint64_t pidNamespace;
  };
  for (const Case& test : std::initializer_list<Case>{
           {".book.xlsx.telm-partial-12", 12, 0},
           {".book.xlsx.telm-partial-12-ns4026531836", 12, 4026531836ULL},
           {"book.xlsx.telm-partial-12", 0, 0},
           {".book.xlsx.telm-partial-", 0, 0},
           {".book.xlsx.telm-partial-12x", 0, 0},
           {".book.xlsx.telm-partial-12-ns", 0, 0},
           {".book.xlsx.telm-partial-12-ns0", 0, 0},
           {".book.xlsx.telm-partial-12-ns7-", 0, 0},
           {".book.xlsx.telm-partial--3", 0, 0},
           {".book.xlsx", 0, 0},
       }) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(PartialFileOwner(test.name).pid, test.pid);
    EXPECT_EQ(PartialFileOwner(test.name).pidNamespace, test.pidNamespace);
  }
}

// A process id no process has: a child that has ended and been reaped.
pid_t GonePid() {
  const pid_t gone = fork();
  if (gone == 0) {
    // _exit ends the child without running the exit handlers or flushing the output buffers it has
    // copied from the test program.
    _exit(0);
  }
  // Until it is waited for, an ended child stays a zombie and keeps its process id, so the id
  // would not be gone yet.
  waitpid(gone, nullptr, 0);
  return gone;
}

// Files of several owners and ages go into one folder and a single call clears it. Each case is
// then checked twice: whether the file is still on disk, and whether the returned list names it.
TEST(PartialFiles, OnlyTheUsersOwnAbandonedFilesAreRemovedThoseOfAnotherNamespaceAfterADay) {
  const ScratchFolder folder;
  const std::string gone = std::to_string(GonePid());
  const std::string own = "-ns" + std::to_string(OwnPidNamespace());
  const std::string alive = std::to_string(getpid());
  struct Case {
    std::string name;
    // How far back the file's modification time is set.
    std::chrono::hours age;
    bool removed;
    // Expected of a removed file: true when its process could not be looked up from here and its
    // age alone decided.
    bool byAgeAlone;
  };
  const std::vector<Case> cases{
      {".gone.telm-partial-" + gone + own, std::chrono::hours(2), true, false},
      {".recent.telm-partial-" + gone + own, std::chrono::hours(0), false, false},
      {".alive.telm-partial-" + alive + own, std::chrono::hours(2), false, false},
      // Process 1 of another namespace: whether it lives cannot be told from here.
      {".container.telm-partial-1-ns1", std::chrono::hours(2), false, false},
      {".old-container.telm-partial-1-ns1", std::chrono::hours(25), true, true},
      {".earlier-version.telm-partial-" + gone, std::chrono::hours(2), false, false},
      {".old-earlier-version.telm-partial-" + gone, std::chrono::hours(25), true, true},
  };
  for (const Case& test : cases) {
    folder.Write(test.name, "partial");
    // Set after the write, which would itself make the file's time the present.
    fs::last_write_time(folder.Path() / test.name, fs::file_time_type::clock::now() - test.age);
  }
  // The hour is the least age for a file whose process can be looked up: the one of 0 hours stays
  // although its process is gone, the one of 2 hours goes. Without a namespace of our own in the
  // name, 2 hours are not enough and 25 are.
  const auto removed =
      TelmFiles::RemoveAbandonedPartialFiles(folder.Path().string(), std::chrono::hours(1));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string path = (folder.Path() / test.name).string();
    EXPECT_EQ(fs::exists(path), !test.removed);
    const auto said = std::find_if(removed.begin(), removed.end(),
                                   [&](const auto& file) { return file.path == path; });
    // Asserted, not just expected, because said is dereferenced below for a removed file.
    ASSERT_EQ(said != removed.end(), test.removed);
    if (test.removed) {
      EXPECT_EQ(said->byAgeAlone, test.byAgeAlone);
    }
  }
}

TEST(PartialFiles, AnotherUsersPartialFileIsNeverRemoved) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "making a file of another user needs root";
  }
  const ScratchFolder folder;
  const std::string name = ".book.xlsx.telm-partial-" + std::to_string(GonePid()) + "-ns" +
                           std::to_string(OwnPidNamespace());
  const std::string path = folder.Write(name, "another user's partial file");
  // Changing the owner to another id takes root, hence the skip above.
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  // The process is gone, the namespace is our own and 48 hours exceed both the hour and the day,
  // so only the owner is left as a reason to keep the file.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(48));
  EXPECT_TRUE(TelmFiles::RemoveAbandonedPartialFiles(folder.Path().string(), std::chrono::hours(1))
                  .empty());
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
