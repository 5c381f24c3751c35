/*
 * Builds small xlsx packages for tests and damages them on purpose. The chained setters only
 * record what a test asks for; Parts turns it into a map from part name to content, and Write puts
 * that map into a zip archive with libzip. Free functions make the XML of cells and of the
 * bindings sheet, whose texts come from BindingsWriter. The patching functions change bytes of a
 * finished file, so they run after Write. Failures to write the archive or to find what is to be
 * patched are thrown as std::runtime_error.
 */
#include "TestWorkbook.h"

#include <zip.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "xlsx/bindings/BindingsForm.h"

namespace {

constexpr const char* kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";

std::string Relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRelationshipsNamespace + "/" + type +
         "\" Target=\"" + XmlEscaped(target) + "\"/>";
}

std::string RelationshipsPart(const std::string& relationships) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"") +
         kPackageRelationshipsNamespace + "\">" + relationships + "</Relationships>";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Little-endian, as zip headers are: 0x01020304 is written as 04 03 02 01. The four bytes must
// already exist in the string.
void PutUint32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

}  // namespace

TestWorkbook& TestWorkbook::Sheet(TestSheet sheet) {
  sheets_.push_back(std::move(sheet));
  return *this;
}

TestWorkbook& TestWorkbook::SharedStrings(std::string items, std::string target, std::string part) {
  sharedItems_ = std::move(items);
  sharedTarget_ = std::move(target);
  sharedPart_ = std::move(part);
  return *this;
}

TestWorkbook& TestWorkbook::MainPart(std::string part) {
  mainPart_ = std::move(part);
  return *this;
}

// A second call for the same part takes the place of the first.
TestWorkbook& TestWorkbook::Replace(std::string part, std::string content) {
  replaced_[std::move(part)] = std::move(content);
  return *this;
}

TestWorkbook& TestWorkbook::Remove(std::string part) {
  removed_.push_back(std::move(part));
  return *this;
}

std::string TestWorkbook::Folder() const {
  // Keeps the slash: xl/workbook.xml gives xl/. Without a slash rfind gives npos, which plus 1 is
  // 0, so the folder is empty.
  return mainPart_.substr(0, mainPart_.rfind('/') + 1);
}

std::map<std::string, std::string> TestWorkbook::Parts() const {
  std::map<std::string, std::string> parts;
  parts["[Content_Types].xml"] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
      "Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
  parts["_rels/.rels"] = RelationshipsPart(Relationship("rId1", "officeDocument", mainPart_));

  std::string sheetList;
  std::string relationships;
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    const TestSheet& sheet = sheets_[i];
    const std::string number = std::to_string(i + 1);
    const std::string defaultTarget = "worksheets/sheet" + number + ".xml";
    // Sheets count from rId10, which keeps them clear of the shared strings' rId2.
    const std::string id = "rId" + std::to_string(i + 10);
    sheetList += "<sheet name=\"" + XmlEscaped(sheet.name) + "\" sheetId=\"" + number +
                 "\" r:id=\"" + id + "\"/>";
    // Target and part are chosen apart, so a test can give a relationship that is spelled
    // otherwise than the entry, or points elsewhere.
    relationships +=
        Relationship(id, "worksheet", sheet.target.empty() ? defaultTarget : sheet.target);
    parts[sheet.part.empty() ? Folder() + defaultTarget : sheet.part] =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"") +
        kMainNamespace + "\"><dimension ref=\"A1\"/><sheetData>" + sheet.sheetData +
        "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
        "header=\"0.3\" footer=\"0.3\"/></worksheet>";
  }
  if (sharedItems_) {
    relationships += Relationship("rId2", "sharedStrings", sharedTarget_);
    parts[sharedPart_.empty() ? Folder() + sharedTarget_ : sharedPart_] =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst xmlns=\"") + kMainNamespace +
        "\">" + *sharedItems_ + "</sst>";
  }
  parts[mainPart_] = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook xmlns=\"") +
                     kMainNamespace + "\" xmlns:r=\"" + kRelationshipsNamespace +
                     "\"><bookViews><workbookView/></bookViews><sheets>" + sheetList +
                     "</sheets></workbook>";
  // For xl/workbook.xml this is xl/_rels/workbook.xml.rels.
  parts[Folder() + "_rels/" + mainPart_.substr(Folder().size()) + ".rels"] =
      RelationshipsPart(relationships);

  // Applied after the made parts, so a replacement wins over them; removal comes last and wins
  // over both.
  for (const auto& [part, content] : replaced_) {
    parts[part] = content;
  }
  for (const std::string& part : removed_) {
    parts.erase(part);
  }
  return parts;
}

void TestWorkbook::Write(const std::string& path, bool stored) const {
  // libzip reads the buffers when the archive is closed and does not copy them before, so the map
  // must live until zip_close.
  const std::map<std::string, std::string> parts = Parts();
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    throw std::runtime_error("cannot write " + path);
  }
  for (const auto& [name, content] : parts) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // The archive owns the source once it is added; after a failed add it is still ours to free.
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name + " to " + path);
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // A failed close leaves the archive open, and discarding frees it without writing.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot finish " + path);
  }
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  // One pass over the input, so the & of an entity just written is not escaped again. Apostrophes
  // stay, as the attributes here are in double quotes.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string InlineCell(std::string_view reference, std::string_view text) {
  return "<c r=\"" + std::string(reference) + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
         XmlEscaped(text) + "</t></is></c>";
}

TestSheet BindingsSheet(const std::vector<std::string>& texts) {
  std::string rows = "<row r=\"1\">" + InlineCell("A1", "The bindings of this workbook") + "</row>";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Row 1 is the note, so texts[0] goes to A2.
    const std::string row = std::to_string(i + 2);
    rows += "<row r=\"" + row + "\">" + InlineCell("A" + row, texts[i]) + "</row>";
  }
  return TestSheet{TelmXlsx::kBindingsSheet, rows, "", ""};
}

std::vector<std::string> BindingsTexts(
    const std::vector<std::pair<std::string, std::string>>& cells) {
  using namespace TelmXlsx;
  BindingsWriter writer("Test case", "SI");
  const std::uint32_t details = writer.DetailsNumber(BindingDetails{
      ValueKind::kNumber, BoundState::kSpecified, "Temperature", "K", Access::kInput});
  std::map<std::string, std::uint32_t> sheets;
  for (const auto& [sheet, cell] : cells) {
    // A sheet is added to the writer once, at its first cell, and later cells reuse its number;
    // (S, B2) gets the path /S:B2.
    if (!sheets.contains(sheet)) {
      sheets[sheet] = writer.AddSheet(sheet);
    }
    writer.AddCell(sheets[sheet], cell, details, "/" + sheet + ":" + cell, "1", "1");
  }
  return writer.CellTexts();
}

void PatchFile(const std::string& path, std::string_view from, std::string_view to) {
  std::string bytes = ReadFile(path);
  const std::size_t at = bytes.find(from);
  // Equal lengths keep the offsets recorded in the zip true. The checksums are not renewed, so a
  // part whose data is changed no longer matches its own.
  if (at == std::string::npos || from.size() != to.size()) {
    throw std::runtime_error("cannot patch " + path);
  }
  bytes.replace(at, from.size(), to);
  WriteFile(path, bytes);
}

void PatchDeclaredSize(const std::string& path, std::string_view entry, std::uint32_t size) {
  std::string bytes = ReadFile(path);
  const std::string local("PK\x03\x04", 4);
  const std::string central("PK\x01\x02", 4);
  bool patched = false;
  // The bytes PK may also occur inside data, so each find is checked for a full signature and for
  // the entry's name behind the fixed fields, 30 bytes in a local header and 46 in a central one.
  for (std::size_t at = bytes.find("PK"); at != std::string::npos; at = bytes.find("PK", at + 1)) {
    const std::string_view header = std::string_view(bytes).substr(at);
    if (header.starts_with(local) && header.substr(30).starts_with(entry)) {
      // The uncompressed size lies at byte 22 here and at 24 in the central header. Writing in
      // place does not move the string's bytes, so `header` stays valid.
      PutUint32(bytes, at + 22, size);
      patched = true;
    } else if (header.starts_with(central) && header.substr(46).starts_with(entry)) {
      PutUint32(bytes, at + 24, size);
    }
  }
  // Only a local header counts as found.
  if (!patched) {
    throw std::runtime_error("no entry " + std::string(entry) + " in " + path);
  }
  WriteFile(path, bytes);
}
