#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

// An XML document read for comparison, owned and freed with this object.
// White space between elements is dropped on reading, so a tree read from
// a compact file and one read from a pretty-printed file are the same tree.
class XmlTree {
 public:
  // Reads the file at `path`; an unreadable or malformed file gives a tree
  // without a root, and Error() says why.
  explicit XmlTree(const std::string& path);
  XmlTree(const XmlTree&) = delete;
  XmlTree& operator=(const XmlTree&) = delete;
  ~XmlTree();

  // The document element; null when the file could not be read.
  const xmlNode* Root() const;
  const std::string& Error() const { return error_; }

  // Writes the tree to `path` as UTF-8, one element per line, indented.
  // Returns whether it could.
  bool SaveIndented(const std::string& path) const;

 private:
  xmlDocPtr document_ = nullptr;
  std::string error_;
};

// The element children of `node`, in order; only those named `name` when it is given.
std::vector<const xmlNode*> ChildElements(const xmlNode* node, const char* name = nullptr);
// Every element below `node` (not `node` itself) named `name`, in document order.
std::vector<const xmlNode*> DescendantElements(const xmlNode* node, const char* name);
// The text and CDATA children of `node`, concatenated.
std::string DirectText(const xmlNode* node);
// The value of the attribute `name` of `node`, or "" when it has none.
std::string AttributeValue(const xmlNode* node, const char* name);
// The element's name as text.
std::string ElementName(const xmlNode* node);
