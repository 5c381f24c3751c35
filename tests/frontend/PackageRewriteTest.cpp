// The step after saving that puts into the package what the workbook library
// cannot write: the workbook's structure protection, where the schema's
// order puts it, with every other part as it was and no file lost on failure.
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/SafeReplacement.h"
#include "package/PackageRewrite.h"

namespace TelmFrontEnd {
namespace {

namespace fs = std::filesystem;
using Parts = std::map<std::string, std::string>;

// Used both for building the expected texts and as input that is already locked, so it must match
// the inserted element byte for byte.
constexpr const char* kProtection = "<workbookProtection lockStructure=\"1\"/>";

// A workbook part before and after the protection is put in.
struct LockCase {
  std::string workbook;
  std::string locked;  // empty: no place for it
};

TEST(PackageRewrite, TheProtectionGoesWhereTheSchemasOrderPutsIt) {
  const std::string views = "<bookViews><workbookView/></bookViews>";
  const std::string sheets = "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
  const std::string start = "<workbook><fileVersion appName=\"xl\"/>";
  const std::string pr = "<workbookPr defaultThemeVersion=\"124226\"/>";
  // The element goes after workbookPr; without that, before bookViews; without views, before
  // sheets. A workbook that is already locked comes back unchanged, not locked twice, and one
  // without sheets gives an empty text.
  const std::vector<LockCase> cases = {
      {start + pr + views + sheets + "</workbook>",
       start + pr + kProtection + views + sheets + "</workbook>"},
      {start + views + sheets + "</workbook>",
       start + kProtection + views + sheets + "</workbook>"},
      {start + pr + sheets + "</workbook>", start + pr + kProtection + sheets + "</workbook>"},
      {start + pr + kProtection + views + sheets + "</workbook>",
       start + pr + kProtection + views + sheets + "</workbook>"},
      {start + pr + "</workbook>", ""},
  };
  for (const LockCase& c : cases) {
    EXPECT_EQ(WithLockedStructure(c.workbook), c.locked) << c.workbook;
  }
}

TEST(PackageRewrite, TheVersionTakesTheFormTheStandardGivesAppVersion) {
  // A number above 99 does not fit its two digits and gives an empty text instead of a shortened
  // number. So does anything but one to three plain numbers with points between them, down to a
  // single space at the end.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0.1.0", "00.0100"},
      {"1.2.3", "01.0203"},
      {"12.34.56", "12.3456"},
      {"123.0.1", ""},
      {"2", "02.0000"},
      {"2.5", "02.0500"},
      {"1.100.0", ""},
      {"1.2.300", ""},
      {"1.2.3.4", ""},
      {"2.0-beta", ""},
      {"v1.2", ""},
      {"1..2", ""},
      {"1.", ""},
      {"", ""},
      {"-1.2", ""},
      {"1.2.3 ", ""},
      {"1234567890.1", ""},
  };
  for (const auto& [version, form] : cases) {
    EXPECT_EQ(AppVersionOf(version), form) << version;
  }
}

TEST(PackageRewrite, AppXmlNamesThisProgramAndItsVersion) {
  const std::string start =
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "extended-properties\">";
  const std::string named = "<Application>telm-workbook</Application>";
  struct AppCase {
    std::string app;
    std::string version;
    std::string edited;  // empty: no place for it
  };
  // A version without a valid form, like "2.0-beta", takes the AppVersion element out, so the
  // library's number does not stand beside this program's name. Elements that are absent are added
  // right after the opening tag, and empty ones like <Application/> are replaced. A self-closed
  // <Properties/> has no inside to put them in, so the result is empty.
  const std::vector<AppCase> cases = {
      {start + "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity>"
               "<AppVersion>12.0000</AppVersion></Properties>",
       "0.1.0",
       start + named + "<DocSecurity>0</DocSecurity><AppVersion>00.0100</AppVersion></Properties>"},
      {start + "<Application>Microsoft Excel</Application><AppVersion>12.0000</AppVersion>"
               "</Properties>",
       "2.0-beta", start + named + "</Properties>"},
      {start + "<DocSecurity>0</DocSecurity></Properties>", "1.2.3",
       start + "<AppVersion>01.0203</AppVersion>" + named + "<DocSecurity>0</DocSecurity>" +
           "</Properties>"},
      {start + "<Application/><AppVersion/></Properties>", "1.2.3",
       start + named + "<AppVersion>01.0203</AppVersion></Properties>"},
      {"<Properties/>", "1.2.3", ""},
      {"<Types/>", "1.2.3", ""},
  };
  for (const AppCase& c : cases) {
    EXPECT_EQ(WithProgramNamed(c.app, c.version), c.edited) << c.app;
  }
}

// Each test works in its own folder, with helpers that write and read zip files directly through
// libzip, so that results are not judged by the code under test.
class PackageRewriteFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder.
    folder_ =
        fs::temp_directory_path() / ("telm-package-rewrite-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static void WriteZip(const fs::path& path, const Parts& parts) {
    int error = 0;
    // Truncating lets one path be used again for several cases without parts left from the one
    // before.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, text] : parts) {
      // The 0 leaves the buffer with the caller, and libzip reads it only in zip_close, so the
      // parts must stay alive and unchanged until then.
      zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
      ASSERT_GE(zip_file_add(archive, name.c_str(), source, 0), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
  }

  static Parts ReadZip(const fs::path& path) {
    Parts parts;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    // A file that cannot be opened gives an empty map, which then fails the comparison in the
    // test.
    if (archive == nullptr) {
      return parts;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
      zip_stat_t entry;
      zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &entry);
      // The size is the uncompressed one, so a single read can take the whole part.
      std::string text(entry.size, '\0');
      zip_file_t* part = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      zip_fread(part, text.data(), text.size());
      zip_fclose(part);
      parts[entry.name] = text;
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return parts;
  }

  // The raw bytes of the file, for showing that it was not touched at all, where ReadZip would
  // only show equal parts.
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path folder_;
  // The long sheet part has to come through the rewrite whole. There is no docProps/app.xml, so
  // the version handed over leaves no trace in the result.
  const Parts workbook_ = {
      {"xl/workbook.xml", "<workbook><workbookPr/><bookViews/><sheets/></workbook>"},
      {"xl/worksheets/sheet1.xml", std::string(100000, 'x') + "</worksheet>"},
      {"[Content_Types].xml", "<Types/>"},
  };
};

TEST_F(PackageRewriteFiles, OnlyTheWorkbookPartChangesAndThePartialFileKeepsItsPlace) {
  const fs::path target = folder_ / "book.xlsx";
  { std::ofstream(target) << "old workbook"; }
  ::chmod(target.c_str(), 0640);
  // Made after the old file and its permissions are in place, since the test expects both to be
  // picked up from the target.
  TelmFiles::SafeReplacement file(target.string());
  ASSERT_TRUE(file.Ready()) << file.Problem();
  WriteZip(file.PartialPath(), workbook_);

  // An empty text means success; otherwise it holds the reason.
  EXPECT_EQ(RewritePackage(file.PartialPath(), "0.1.0"), "");
  // Comes after the rewrite and before Commit, because the rewrite has put new contents at the
  // partial path behind the back of this object.
  file.PartialReplaced();
  ASSERT_TRUE(file.Commit()) << file.Problem();

  Parts expected = workbook_;
  expected["xl/workbook.xml"] =
      std::string("<workbook><workbookPr/>") + kProtection + "<bookViews/><sheets/></workbook>";
  // Maps are compared, so names and contents count but not the order of the parts in the zip. No
  // part may be added or lost either.
  EXPECT_EQ(ReadZip(target), expected);
  struct stat written {};
  ASSERT_EQ(::stat(target.c_str(), &written), 0);
  // The mask drops the file type, which st_mode holds as well, and keeps the permission bits.
  EXPECT_EQ(written.st_mode & 07777, 0640u) << "the replaced file keeps its permissions";
  // The one entry left is the target itself, so the partial file is gone too.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no file is left beside it";
}

TEST_F(PackageRewriteFiles, AnAppPartIsRewrittenWhenThePackageHasOne) {
  const fs::path path = folder_ / "partial.xlsx";
  // A copy, as the shared workbook is const.
  Parts parts = workbook_;
  parts["docProps/app.xml"] =
      "<Properties><Application>Microsoft Excel</Application><AppVersion>12.0000</AppVersion>"
      "</Properties>";
  WriteZip(path, parts);
  EXPECT_EQ(RewritePackage(path.string(), "3.4.5"), "");
  EXPECT_EQ(ReadZip(path)["docProps/app.xml"],
            "<Properties><Application>telm-workbook</Application><AppVersion>03.0405</AppVersion>"
            "</Properties>");
}

TEST_F(PackageRewriteFiles, APackageItCannotRewriteIsLeftAsItWasWithTheReason) {
  const fs::path path = folder_ / "partial.xlsx";
  struct BadCase {
    std::string what;
    Parts parts;  // empty: not a zip at all
    std::string reason;
  };
  // Each case fails at a later step: opening the zip, finding the workbook part, finding a place
  // for the protection in it.
  const std::vector<BadCase> cases = {
      {"not a zip", {}, "cannot be opened as a zip package"},
      {"no workbook part", {{"xl/styles.xml", "<styleSheet/>"}}, "xl/workbook.xml is missing"},
      {"no sheets", {{"xl/workbook.xml", "<workbook/>"}}, "xl/workbook.xml is not as"},
  };
  for (const BadCase& c : cases) {
    if (c.parts.empty()) {
      std::ofstream(path, std::ios::trunc) << "PK but no more";
    } else {
      WriteZip(path, c.parts);
    }
    // Taken anew for each case, because the path is the same and the file was just written over.
    const std::string before = Contents(path);
    const std::string problem = RewritePackage(path.string(), "0.1.0");
    // Only a piece of the message is looked for, so the rest of its wording may change.
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    EXPECT_EQ(Contents(path), before) << c.what;
    // A rewrite that fails must also clear away anything it wrote beside the package.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << c.what;
  }
}

}  // namespace
}  // namespace TelmFrontEnd
