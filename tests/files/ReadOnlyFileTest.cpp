// A file opened for reading: readable, closed with its owner, and, for a file
// a setting names, never waiting on a pipe nobody writes to.
#include "files/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "support/TemplateFiles.h"

namespace {

using TelmFiles::ReadOnlyFile;

TEST(ReadOnlyFile, ReadsAFileAndClosesItWithItsOwner) {
  const ScratchFolder folder;
  const std::string path = folder.Write("plain.txt", "abc");
  int descriptor = -1;
  {
    const ReadOnlyFile file(path);
    ASSERT_TRUE(file.IsOpen());
    // Kept beyond the scope, so that the number can be asked about once its owner is destroyed.
    descriptor = file.Descriptor();
    char text[4] = {};
    EXPECT_EQ(::read(descriptor, text, 3), 3);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(::write(descriptor, "x", 1), -1);  // read-only
    // With this flag a program started by exec does not inherit the descriptor.
    EXPECT_NE(::fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
  }
  // This relies on nothing being opened since the scope ended, because a new file could be given
  // the same number.
  EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(ReadOnlyFile, AMissingFileIsNotOpenAndSaysWhy) {
  const ScratchFolder folder;
  for (const ReadOnlyFile::Opening opening :
       {ReadOnlyFile::Opening::kWaiting, ReadOnlyFile::Opening::kNeverBlocking}) {
    const ReadOnlyFile file((folder.Path() / "missing").string(), opening);
    EXPECT_FALSE(file.IsOpen());
    // The reason is left in errno, so neither the constructor nor IsOpen may overwrite it after
    // the failed open.
    EXPECT_EQ(errno, ENOENT);
  }
}

TEST(ReadOnlyFile, NeverBlockingOpensAPipeWithoutAWriter) {
  const ScratchFolder folder;
  const std::string pipe = (folder.Path() / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const ReadOnlyFile file(pipe, ReadOnlyFile::Opening::kNeverBlocking);  // would wait otherwise
  ASSERT_TRUE(file.IsOpen());
  // The flag stays on the open descriptor, so a later read does not wait for a writer either.
  EXPECT_NE(::fcntl(file.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
}

}  // namespace
