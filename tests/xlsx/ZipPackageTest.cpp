// The zip owner: a package rewritten through it reads back with what was put
// in, a part added already deflated is checked like any other when read, and
// a package whose changes are not closed, or that cannot be opened, is left
// as it was.
#include "xlsx/package/ZipPackage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "TestWorkbook.h"
#include "support/TemplateFiles.h"
#include "xlsx/package/PartDeflate.h"
#include "xlsx/package/PartNames.h"
#include "xlsx/package/WorkbookReadErrors.h"

namespace TelmXlsx {
namespace {

const std::string kRows = "<worksheet><sheetData><row r=\"1\"/></sheetData></worksheet>";

// `text` deflated whole, as the front end deflates a part, with its checksum
// changed by `crcChange`; `kept` holds the bytes until the package closes.
DeflatedPart Deflated(const std::string& text, std::string& kept, std::uint32_t crcChange = 0) {
  // An empty text before and `true` for last make this one complete stream.
  EXPECT_TRUE(DeflatePiece("", text, true, Z_DEFAULT_COMPRESSION, kept));
  DeflatedPart part;
  part.size = text.size();
  part.deflatedSize = kept.size();
  // The default of 0 keeps the checksum right; 1 makes it wrong while sizes and bytes stay good.
  part.crc = Crc32(text) + crcChange;
  // The bytes are fetched by offset when the package asks for them. `kept` is captured by
  // reference, so the caller must declare it before the package and leave it unchanged until then.
  part.read = [&kept](std::uint64_t offset, char* into, std::uint64_t count) {
    kept.copy(into, count, offset);
    return true;
  };
  return part;
}

TEST(ZipPackage, ARewrittenPackageReadsBackWithItsNewPartsAndTheOthersAsTheyWere) {
  const ScratchFolder folder;
  const std::string path = (folder.Path() / "book.xlsx").string();
  TestWorkbook().Sheet({"S", "", "", ""}).Write(path);
  // Read before the rewrite, to compare an untouched part afterwards.
  const std::string contentTypes = ZipPackage(path).ReadWhole("[Content_Types].xml");

  std::string kept;
  {
    // The block destroys the rewriting package before the file is opened again; Close is what puts
    // the changes into it.
    ZipPackage package(path, ZipPackage::Purpose::kRewrite);
    package.Replace(kWorkbookPart, "<workbook>new</workbook>");
    package.ReplaceWithDeflated(WorksheetPart(1), Deflated(kRows, kept));
    package.Close();
  }
  const ZipPackage read(path);
  EXPECT_EQ(read.ReadWhole(kWorkbookPart), "<workbook>new</workbook>");
  EXPECT_EQ(read.ReadWhole(WorksheetPart(1)), kRows);
  // The recorded size is that of the text, not of the deflated bytes.
  EXPECT_EQ(read.RecordedSize(WorksheetPart(1)), kRows.size());
  EXPECT_EQ(read.ReadWhole("[Content_Types].xml"), contentTypes);
}

TEST(ZipPackage, APartAddedWithAWrongChecksumIsRefusedWhenReadOrChecked) {
  const ScratchFolder folder;
  const std::string path = (folder.Path() / "book.xlsx").string();
  TestWorkbook().Sheet({"S", "", "", ""}).Write(path);
  std::string kept;
  {
    // The wrong checksum does not hinder adding and closing: it is found when the part is read.
    ZipPackage package(path, ZipPackage::Purpose::kRewrite);
    package.ReplaceWithDeflated(WorksheetPart(1), Deflated(kRows, kept, 1));
    package.Close();
  }
  for (const ZipPackage::Purpose purpose :
       {ZipPackage::Purpose::kRead, ZipPackage::Purpose::kCheck}) {
    // Both purposes must give the same error, whose text names the file and the part and gives the
    // reason.
    const ZipPackage package(path, purpose);
    try {
      package.ReadWhole(WorksheetPart(1));
      ADD_FAILURE() << "a part that does not match its checksum was read";
    } catch (const DamagedPartError& error) {
      EXPECT_EQ(error.what(), "the workbook " + path + " is damaged: its part " + WorksheetPart(1) +
                                  " does not match its checksum (CRC error)");
      EXPECT_EQ(error.Part(), WorksheetPart(1));
      EXPECT_EQ(error.Why(), "does not match its checksum (CRC error)");
    }
  }
}

TEST(ZipPackage, ChangesNotClosedAndPackagesThatCannotBeOpenedLeaveTheFileAsItWas) {
  const ScratchFolder folder;
  const std::string path = (folder.Path() / "book.xlsx").string();
  TestWorkbook().Sheet({"S", "", "", ""}).Write(path);
  const std::string before = folder.Read("book.xlsx");
  {
    // Close is not called, so the end of the package must drop the replacement.
    ZipPackage package(path, ZipPackage::Purpose::kRewrite);
    package.Replace(kWorkbookPart, "<workbook/>");
    // Replace takes the name of an existing part; this one is not in the package and is refused.
    EXPECT_THROW(package.Replace("xl/none.xml", "<none/>"), PackageFault);
  }
  EXPECT_EQ(folder.Read("book.xlsx"), before);

  // Begins as a zip does, but holds no archive.
  const std::string notZip = folder.Write("not.xlsx", "PK but no more");
  EXPECT_THROW(ZipPackage(notZip, ZipPackage::Purpose::kRewrite), PackageFault);
  EXPECT_THROW(ZipPackage(notZip, ZipPackage::Purpose::kCheck), PackageFault);
  // Opening to read reports the same file by another type of error than rewriting and checking do.
  EXPECT_THROW(ZipPackage(notZip, ZipPackage::Purpose::kRead), WorkbookReadError);
  EXPECT_EQ(folder.Read("not.xlsx"), "PK but no more");
}

}  // namespace
}  // namespace TelmXlsx
