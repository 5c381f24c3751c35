#pragma once

#include <libxml/tree.h>

#include <cstddef>

namespace MSXMLWrapper {

// Short text that recurs through a document (a state, a flag, a coordinate, a row label) held
// once, in the document's dictionary, rather than as a copy per node: a description of a million
// cells carries a million ModifyState="Specified". libxml2 keeps element and attribute names
// there already, and its own parser shares short attribute values and text the same way: it frees
// a node's content only when the document's dictionary does not own it, and copies the content
// before changing it in place (xmlNodeSetContent, xmlNodeAddContent, xmlTextConcat, merging
// adjacent text). A node so shared must stay in its document, as any node with a dictionary name
// must: relinked into another document, its content would still live in the first one's
// dictionary.

// Longer content is more likely prose or a moniker met once, which a dictionary entry would cost
// more than the copy it saves.
inline constexpr std::size_t kLongestSharedContent = 32;

// The dictionary takes new content only while it holds fewer entries than this; past that, content
// is shared only when the dictionary already holds it. What recurs is usually met early (in the
// first object's tables), so this keeps nearly all the saving while bounding what distinct values
// (a name per object) can add: this many entries at most, well under a megabyte, and lookups stay
// short (libxml2 2.9 stops growing its hash table at about this size).
inline constexpr int kMostSharedEntries = 16384;

// Makes text, a text node, use its document's dictionary copy of its content instead of its own.
// Does nothing when the node is not text, its document has no dictionary, its content is longer
// than kLongestSharedContent or already not its own copy, or the dictionary does not take it (see
// kMostSharedEntries; full, or out of memory): the node then keeps its copy, and reads the same
// either way.
void ShareContent(xmlNodePtr text) noexcept;

// A new text node of `doc` holding `content` as ShareContent would leave it, the dictionary's copy
// from the start: no copy of its own made and freed on the way. Null when the content would not be
// shared (as for ShareContent) or libxml2 could not allocate the node.
xmlNodePtr NewSharedText(xmlDocPtr doc, const xmlChar* content) noexcept;

}  // namespace MSXMLWrapper
