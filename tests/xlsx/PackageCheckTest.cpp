// The check of a package just written: its directory is compared with what
// its writer recorded, and only the worksheets it copied unseen from the
// workbook library's package are read; a cut file, a part missing or not
// as it was written, and a library's worksheet cut short are each found.
#include "xlsx/package/PackageCheck.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestWorkbook.h"
#include "support/TemplateFiles.h"
#include "xlsx/package/PartDeflate.h"
#include "xlsx/package/PartNames.h"
#include "xlsx/package/ZipPackage.h"

namespace TelmXlsx {
namespace {

const std::string kOwnSheet = "<worksheet><sheetData><row r=\"1\"/></sheetData></worksheet>";

// A package as the front end leaves it: the library's parts, of which its
// second worksheet is `librarySheet`, and the first worksheet the front
// end's own, put in deflated. What was written, into `written`.
void WriteChecked(const std::string& path, const std::string& librarySheet,
                  std::vector<WrittenPart>& written) {
  // Both sheets start as the test workbook's; the first is replaced below through the package, so
  // only the second remains a copied worksheet.
  TestWorkbook book;
  book.Sheet({"Own", "", "", ""}).Sheet({"Library's", "", "", ""});
  for (const char* part : {kAppPropertiesPart, kCorePropertiesPart, kStylesPart, kThemePart}) {
    book.Replace(part, "<part/>");
  }
  book.Replace(WorksheetPart(2), librarySheet);
  book.Write(path);
  std::string deflated;
  // ASSERT_TRUE returns from the function on failure and so needs a void one, which is why the
  // record goes out through a parameter.
  ASSERT_TRUE(DeflateWhole(kOwnSheet, deflated));
  DeflatedPart own;
  // Size and checksum are those of the plain text; only deflatedSize counts the compressed bytes.
  own.size = kOwnSheet.size();
  own.deflatedSize = deflated.size();
  own.crc = Crc32(kOwnSheet);
  // The bytes are captured by reference, so the string must outlive the package's use of this
  // reader; it does, being declared before the package.
  own.read = [&deflated](std::uint64_t offset, char* into, std::uint64_t count) {
    deflated.copy(into, count, offset);
    return true;
  };
  ZipPackage package(path, ZipPackage::Purpose::kRewrite);
  package.ReplaceWithDeflated(WorksheetPart(1), std::move(own));
  package.Close();
  // The record is taken after the close, once the replacement has been put in.
  written = package.Written();
}

// Returns a reference into the caller's vector, so that a case can alter the record in place; an
// unknown name throws and thereby fails the test.
WrittenPart& Part(std::vector<WrittenPart>& written, const std::string& name) {
  for (WrittenPart& part : written) {
    if (part.name == name) {
      return part;
    }
  }
  throw std::runtime_error(name + " was not written");
}

// The file must hold at least this many bytes, as the unsigned subtraction would wrap otherwise.
void CutEnd(const std::string& path, std::uintmax_t bytes) {
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - bytes);
}

TEST(PackageCheck, WhatWasNotWrittenAsRecordedIsFoundWithoutReadingTheOwnParts) {
  const std::string whole = "<worksheet><sheetData/></worksheet>";
  struct Case {
    const char* what;
    std::string librarySheet;
    // How many worksheets the check is told to expect; the package holds two, so 3 makes
    // sheet3.xml the missing one.
    int worksheets;
    // Runs between the writing and the check, and damages either the file or the record of it, so
    // that the two disagree.
    std::function<void(const std::string& path, std::vector<WrittenPart>& written)> spoil;
    std::string problem;  // its start; empty for none
  };
  const auto none = [](const std::string&, std::vector<WrittenPart>&) {};
  const std::vector<Case> cases = {
      {"as written", whole, 2, none, ""},
      {"the file cut short", whole, 2,
       [](const std::string& path, std::vector<WrittenPart>&) { CutEnd(path, 10); },
       "it is not a whole zip package ("},
      {"an own part of another checksum", whole, 2,
       [](const std::string&, std::vector<WrittenPart>& written) {
         // Flipping one bit ensures a different checksum; the file keeps the right one, so the
         // mismatch comes from the record alone.
         Part(written, WorksheetPart(1)).crc ^= 1;
       },
       "xl/worksheets/sheet1.xml does not match its checksum (CRC error)"},
      {"an own part of another size", whole, 2,
       [](const std::string&, std::vector<WrittenPart>& written) {
         // The file still gives the sheet's true 58 bytes while the record now claims 59, and the
         // message names both numbers.
         Part(written, WorksheetPart(1)).size += 1;
       },
       "xl/worksheets/sheet1.xml records " + std::to_string(kOwnSheet.size()) + " bytes where " +
           std::to_string(kOwnSheet.size() + 1) + " were written"},
      {"a required part never written", whole, 2,
       [](const std::string&, std::vector<WrittenPart>& written) {
         // Only the record loses the styles part; the file is left as it was written.
         std::erase_if(written, [](const WrittenPart& part) { return part.name == kStylesPart; });
       },
       "xl/styles.xml is missing"},
      {"a worksheet that is not there", whole, 3, none, "xl/worksheets/sheet3.xml is missing"},
      {"a library's worksheet cut short", "<worksheet><sheetData/>", 2, none,
       "xl/worksheets/sheet2.xml ends before its closing tag"},
      {"a library's empty worksheet", "", 2, none, "xl/worksheets/sheet2.xml is empty"},
  };
  for (const Case& each : cases) {
    // A new folder for each case keeps one case's damaged file away from the next.
    const ScratchFolder folder;
    const std::string path = (folder.Path() / "book.xlsx").string();
    std::vector<WrittenPart> written;
    WriteChecked(path, each.librarySheet, written);
    each.spoil(path, written);
    const std::string problem = PackageProblem(path, each.worksheets, written);
    // Success needs its own branch: every string starts with an empty one, so the prefix test
    // below would accept any problem.
    if (each.problem.empty()) {
      EXPECT_EQ(problem, "") << each.what;
    } else {
      EXPECT_TRUE(problem.starts_with(each.problem)) << each.what << ": " << problem;
    }
  }
}

TEST(PackageCheck, TheWriterRecordsItsOwnPartsAsPutAndTheOthersAsCopied) {
  const ScratchFolder folder;
  const std::string path = (folder.Path() / "book.xlsx").string();
  std::vector<WrittenPart> written;
  WriteChecked(path, "<worksheet/>", written);
  EXPECT_FALSE(Part(written, WorksheetPart(1)).copied);
  EXPECT_EQ(Part(written, WorksheetPart(1)).size, kOwnSheet.size());
  EXPECT_EQ(Part(written, WorksheetPart(1)).crc, Crc32(kOwnSheet));
  EXPECT_TRUE(Part(written, WorksheetPart(2)).copied);
  // The checksum recorded for a copied part is that of its plain text too, as for the front end's
  // own part.
  EXPECT_EQ(Part(written, WorksheetPart(2)).crc, Crc32("<worksheet/>"));
  EXPECT_TRUE(Part(written, kWorkbookPart).copied);
}

}  // namespace
}  // namespace TelmXlsx
