#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The names of a package's parts as its relationships give them. Part names
// here are zip entry names: no leading slash ("xl/workbook.xml").
namespace TelmXlsx {

// The parts every workbook we write has, named as we write them; a workbook
// handed to us is found through its relationships instead (WorkbookParts.h).
inline constexpr const char* kContentTypesPart = "[Content_Types].xml";
inline constexpr const char* kPackageRelationshipsPart = "_rels/.rels";
inline constexpr const char* kAppPropertiesPart = "docProps/app.xml";
inline constexpr const char* kCorePropertiesPart = "docProps/core.xml";
inline constexpr const char* kWorkbookPart = "xl/workbook.xml";
inline constexpr const char* kWorkbookRelationshipsPart = "xl/_rels/workbook.xml.rels";
inline constexpr const char* kStylesPart = "xl/styles.xml";
inline constexpr const char* kThemePart = "xl/theme/theme1.xml";

// The part of the worksheet at `partNumber` (from 1) among the workbook's we write.
std::string WorksheetPart(std::uint32_t partNumber);

// The relationships part of `part`: "xl/_rels/workbook.xml.rels" for
// "xl/workbook.xml", and "_rels/.rels" for the package itself ("").
std::string RelationshipsPartOf(std::string_view part);

// The part a relationship of `source` targets: a target starting with "/"
// is from the package's root, any other is relative to source's folder; "."
// and ".." are read, %HH escapes kept. Nothing for a target that leaves the
// package or names no part.
std::optional<std::string> TargetPart(std::string_view source, std::string_view target);

// The name with its %HH escapes read ("p%20q.xml" is "p q.xml"): a package
// may store a part under either. Nothing for a broken escape.
std::optional<std::string> PercentDecoded(std::string_view name);

// The name as parts are matched, whatever its spelling: its %HH escapes read
// and its ASCII letters in lower case. Two entries of one folded name are one part.
std::string FoldedPartName(std::string_view name);

}  // namespace TelmXlsx
