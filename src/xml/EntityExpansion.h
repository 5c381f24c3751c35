#pragma once

#include <libxml/entities.h>
#include <libxml/tree.h>

#include <cstdint>

// libxml2 leaves internal entities as reference nodes in the tree (their replacement is parsed
// once and shared), so the tree they stand for can be far larger than the file: these helpers
// find what a reference stands for, bound how much expanding every reference would produce, and
// then expand them, as XML has the content of an internal entity read in its place.
namespace MSXMLWrapper::entities {

// libxml2 rejects deeper entity nesting already; walks stop there too.
inline constexpr int kMaxNesting = 40;

// The internal entity that ref (an entity reference node) stands for; null for anything else,
// for an external entity (never loaded) and for an undeclared one.
xmlEntityPtr ReferencedEntity(xmlNodePtr ref);

// Whether expanding every entity reference of doc, in element content and in attribute values,
// stays within budget, counting one per node plus one per byte of text.
bool ExpansionWithin(xmlDocPtr doc, std::uint64_t budget);

// Replaces every reference to an internal entity in element content by a copy of what the entity
// holds (text and elements alike), so elements written in an entity are children in document
// order; nested references are expanded too. Copied nodes take the line of the reference. A
// reference to an external or undeclared entity stays as it is (nothing is ever loaded); those
// in attribute values are read through by the attribute reader. Call once ExpansionWithin holds.
void ExpandInternalEntities(xmlDocPtr doc);

}  // namespace MSXMLWrapper::entities
