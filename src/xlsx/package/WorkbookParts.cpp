/*
 * Finds a workbook's main part, then resolves the sheets it lists, and its shared strings, to part
 * names. ReadWorkbookParts drives two passes of StreamPart: one over a relationships part,
 * gathered into a map by Id, and one over the main part, gathered into a list of sheet names with
 * relationship Ids. It then joins the two. The handlers copy what they keep into strings, since
 * the attributes are views handed over for one call only.
 */
#include "xlsx/package/WorkbookParts.h"

#include <map>

#include "xlsx/package/PartNames.h"
#include "xlsx/package/PartXmlStream.h"
#include "xlsx/package/WorkbookReadErrors.h"

namespace TelmXlsx {

namespace {

// Relationship types end so in the transitional and the strict namespaces alike.
constexpr std::string_view kRelationshipsNamespaceEnd = "/relationships";

struct Relationship {
  std::string type;  // the type's last segment: "worksheet", "sharedStrings" ...
  // Empty when the Target yields no part; code that looks a relationship up tests this before
  // using it.
  std::optional<std::string> target;
};

// A type ending in "/relationships/worksheet" gives "worksheet". Without a slash rfind returns
// npos, and npos + 1 wraps to 0, so the whole text comes back.
std::string_view LastSegment(std::string_view uri) {
  return uri.substr(uri.rfind('/') + 1);
}

// The internal relationships of a part, by their Id.
class RelationshipsReader : public PartXmlHandler {
 public:
  explicit RelationshipsReader(std::string source) : source_(std::move(source)) {}

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    // A missing TargetMode compares unequal to "External" and so counts as internal. External
    // relationships are left out of the map, so a sheet that refers to one is later reported as
    // having no part.
    if (name != "Relationship" || attributes.Find("TargetMode") == "External") {
      return;
    }
    const std::optional<std::string_view> id = attributes.Find("Id");
    const std::optional<std::string_view> type = attributes.Find("Type");
    const std::optional<std::string_view> target = attributes.Find("Target");
    if (!id || !type || !target) {
      throw PartContentError("holds a relationship without its Id, Type or Target");
    }
    // With a repeated Id the first relationship stays and later ones are ignored. The target is
    // resolved against source_, the part that owns the relationships.
    relationships_.try_emplace(std::string(*id), Relationship{std::string(LastSegment(*type)),
                                                              TargetPart(source_, *target)});
  }
  void EndElement(std::string_view) override {}
  void Characters(std::string_view) override {}

  // Moves the map out, so it is taken once, after the stream has ended.
  std::map<std::string, Relationship, std::less<>> Take() { return std::move(relationships_); }

 private:
  std::string source_;
  std::map<std::string, Relationship, std::less<>> relationships_;
};

// An empty source stands for the package itself, as MainPart uses it.
std::map<std::string, Relationship, std::less<>> ReadRelationships(const ZipPackage& package,
                                                                   const std::string& source) {
  RelationshipsReader reader(source);
  StreamPart(package, RelationshipsPartOf(source), reader);
  return reader.Take();
}

struct SheetEntry {
  std::string name;
  std::string relationship;
};

class SheetListReader : public PartXmlHandler {
 public:
  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    if (name != "sheet") {
      return;
    }
    const std::optional<std::string_view> sheetName = attributes.Find("name");
    const std::optional<std::string_view> id =
        attributes.FindInNamespace("id", kRelationshipsNamespaceEnd);
    if (!sheetName || !id) {
      throw PartContentError("lists a sheet without its name or relationship (r:id)");
    }
    sheets_.push_back(SheetEntry{std::string(*sheetName), std::string(*id)});
  }
  void EndElement(std::string_view) override {}
  void Characters(std::string_view) override {}

  std::vector<SheetEntry> Take() { return std::move(sheets_); }

 private:
  std::vector<SheetEntry> sheets_;
};

// The map is walked in the text order of the Ids, not in file order: "rId10" comes before "rId2".
// The first officeDocument relationship with a target wins, and kWorkbookPart is the fallback. The
// part returned may not exist; ReadWorkbookParts checks that.
std::string MainPart(const ZipPackage& package) {
  const std::string packageRelationships = RelationshipsPartOf("");
  if (package.Has(packageRelationships)) {
    for (const auto& [id, relationship] : ReadRelationships(package, "")) {
      if (relationship.type == "officeDocument" && relationship.target) {
        return *relationship.target;
      }
    }
  }
  return kWorkbookPart;
}

}  // namespace

const WorkbookSheet* WorkbookParts::Worksheet(std::string_view name) const {
  for (const WorkbookSheet& sheet : sheets) {
    if (sheet.name == name && !sheet.part.empty()) {
      return &sheet;
    }
  }
  return nullptr;
}

WorkbookParts ReadWorkbookParts(const ZipPackage& package) {
  WorkbookParts parts;
  parts.workbook = MainPart(package);
  // Both parts are checked before they are streamed, so that a package of another kind is reported
  // as no workbook rather than as a damaged one.
  if (!package.Has(parts.workbook)) {
    throw NotAWorkbook(package.Path(), "it has no workbook part (" + parts.workbook + ")");
  }
  const std::string relationshipsPart = RelationshipsPartOf(parts.workbook);
  if (!package.Has(relationshipsPart)) {
    throw NotAWorkbook(package.Path(),
                       "it has no part " + relationshipsPart + ", which says where its sheets are");
  }
  const auto relationships = ReadRelationships(package, parts.workbook);
  for (const auto& [id, relationship] : relationships) {
    if (relationship.type == "sharedStrings" && relationship.target) {
      parts.sharedStrings = relationship.target;
      break;
    }
  }

  SheetListReader sheetList;
  StreamPart(package, parts.workbook, sheetList);
  for (SheetEntry& entry : sheetList.Take()) {
    const auto found = relationships.find(entry.relationship);
    if (found == relationships.end() || !found->second.target) {
      throw DamagedPart(package.Path(), parts.workbook, 0,
                        "lists the sheet \"" + entry.name + "\" under the relationship " +
                            entry.relationship + ", which " + relationshipsPart +
                            " does not give a part");
    }
    // Sheets of other types stay in the list, which keeps the workbook's order, but with an empty
    // part, so Worksheet passes over them.
    const bool worksheet = found->second.type == "worksheet";
    parts.sheets.push_back(
        WorkbookSheet{std::move(entry.name), worksheet ? *found->second.target : std::string()});
  }
  return parts;
}

}  // namespace TelmXlsx
