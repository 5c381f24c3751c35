// A case file is replaced only if it is still the file that was read: every
// way an edit can be saved meanwhile is seen, and a file left alone is not
// taken for changed.
#include "files/FileFingerprint.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/TemplateFiles.h"

namespace {

namespace fs = std::filesystem;
using TelmFiles::FileFingerprint;
using TelmFiles::ReadFingerprinted;
using TelmFiles::StillTheSame;

void WriteInPlace(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Puts the modification time back as it was, as a tool that keeps times does.
void SetModified(const std::string& path, const std::timespec& modified) {
  const std::timespec times[2] = {modified, modified};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileFingerprint, IsOfTheBytesRead) {
  const ScratchFolder folder;
  const std::string path = folder.Write("plant.case.json", "{\"name\": \"Plant\"}\n");
  const TelmFiles::FingerprintedFile file = ReadFingerprinted(path);
  ASSERT_EQ(file.problem, "");
  EXPECT_EQ(file.text, "{\"name\": \"Plant\"}\n");
  EXPECT_EQ(file.fingerprint.size, static_cast<off_t>(file.text.size()));
  EXPECT_EQ(file.fingerprint.digest, TelmFiles::Fnv1a64(file.text));
  // The published FNV-1a 64 values, so that the digest is the one its name says.
  EXPECT_EQ(TelmFiles::Fnv1a64(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(TelmFiles::Fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(TelmFiles::Fnv1a64("foobar"), 0x85944171f73967e8ULL);
}

TEST(FileFingerprint, AFileThatCannotBeReadSaysWhyAndNothingHoldsTheReadUp) {
  const ScratchFolder folder;
  EXPECT_NE(ReadFingerprinted((folder.Path() / "none.json").string()).problem, "");
  EXPECT_EQ(ReadFingerprinted(folder.Path().string()).problem, "it is not a file");
  // A pipe without a writer, which an ordinary open would wait on for ever.
  const std::string pipe = (folder.Path() / "pipe.json").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(ReadFingerprinted(pipe).problem, "it is not a file");
}

TEST(FileFingerprint, EveryWayOfSavingAnEditMeanwhileIsSeen) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path, const FileFingerprint& read)> edit;
    bool same;
  };
  const std::vector<Case> cases{
      {"left alone", [](const std::string&, const FileFingerprint&) {}, true},
      {"read again only",
       [](const std::string& path, const FileFingerprint&) { (void)ReadFingerprinted(path); },
       true},
      {"written in place",
       [](const std::string& path, const FileFingerprint&) { WriteInPlace(path, "{\"b\": 2}\n"); },
       false},
      {"written in place, same size, time put back",
       [](const std::string& path, const FileFingerprint& read) {
         WriteInPlace(path, "{\"a\": 2}\n");
         SetModified(path, read.modified);
       },
       false},
      {"appended to",
       [](const std::string& path, const FileFingerprint&) {
         std::ofstream(path, std::ios::binary | std::ios::app) << " ";
       },
       false},
      {"a new file renamed over it, same content",
       [](const std::string& path, const FileFingerprint& read) {
         WriteInPlace(path + ".new", "{\"a\": 1}\n");
         SetModified(path + ".new", read.modified);
         ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
       },
       false},
      {"removed", [](const std::string& path, const FileFingerprint&) { fs::remove(path); }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ScratchFolder folder;
    const std::string path = folder.Write("plant.case.json", "{\"a\": 1}\n");
    const TelmFiles::FingerprintedFile read = ReadFingerprinted(path);
    ASSERT_EQ(read.problem, "");
    test.edit(path, read.fingerprint);
    EXPECT_EQ(StillTheSame(path, read.fingerprint), test.same);
  }
}

}  // namespace
