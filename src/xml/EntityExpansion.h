#pragma once

#include <libxml/entities.h>
#include <libxml/tree.h>

#include <cstdint>

// Internal entities stay as reference nodes in the tree (their replacement is parsed once and
// shared), so text read through them can be far larger than the file: these helpers find what a
// reference stands for and bound how much reading every reference would produce.
namespace MSXMLWrapper::entities {

// libxml2 rejects deeper entity nesting already; walks stop there too.
inline constexpr int kMaxNesting = 40;

// The internal entity that ref (an entity reference node) stands for; null for anything else,
// for an external entity (never loaded) and for an undeclared one.
xmlEntityPtr ReferencedEntity(xmlNodePtr ref);

// Whether expanding every entity reference of doc, in element content and in attribute values,
// stays within budget, counting one per node plus one per byte of text.
bool ExpansionWithin(xmlDocPtr doc, std::uint64_t budget);

}  // namespace MSXMLWrapper::entities
