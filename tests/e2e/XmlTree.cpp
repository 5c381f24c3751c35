/*
 * Wraps libxml2: the constructor parses the file once, and the free functions then walk the nodes
 * without changing them. The nodes belong to the XmlTree, so the pointers handed out are valid
 * only while that object lives. After a failed read document_ stays null, Root() passes that on,
 * and the walking functions treat a null node as one without children.
 */
#include "e2e/XmlTree.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstring>

namespace {

const char* Chars(const xmlChar* text) {
  return reinterpret_cast<const char*>(text);
}

const xmlChar* XmlChars(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

}  // namespace

XmlTree::XmlTree(const std::string& path) {
  // NOBLANKS drops the indentation between elements; NONET reads nothing from outside the
  // file; errors are kept for Error() instead of being printed.
  document_ =
      xmlReadFile(path.c_str(), nullptr,
                  XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (document_ == nullptr) {
    const xmlError* error = xmlGetLastError();
    error_ = error != nullptr && error->message != nullptr ? error->message : "cannot be read";
    // libxml2 ends its messages with a line feed, which would split a test's failure line.
    while (!error_.empty() && error_.back() == '\n') {
      error_.pop_back();
    }
  } else if (xmlDocGetRootElement(document_) == nullptr) {
    error_ = "has no document element";
  }
}

XmlTree::~XmlTree() {
  xmlFreeDoc(document_);
}

const xmlNode* XmlTree::Root() const {
  return document_ == nullptr ? nullptr : xmlDocGetRootElement(document_);
}

// Indenting relies on the blank text nodes having been dropped on reading, since libxml2 adds no
// indentation inside an element that has text children. The save call returns the number of bytes
// written, or -1 on failure.
bool XmlTree::SaveIndented(const std::string& path) const {
  return document_ != nullptr && xmlSaveFormatFileEnc(path.c_str(), document_, "UTF-8", 1) >= 0;
}

std::vector<const xmlNode*> ChildElements(const xmlNode* node, const char* name) {
  std::vector<const xmlNode*> children;
  for (const xmlNode* child = node == nullptr ? nullptr : node->children; child != nullptr;
       child = child->next) {
    if (child->type == XML_ELEMENT_NODE &&
        (name == nullptr || std::strcmp(Chars(child->name), name) == 0)) {
      children.push_back(child);
    }
  }
  return children;
}

std::vector<const xmlNode*> DescendantElements(const xmlNode* node, const char* name) {
  std::vector<const xmlNode*> found;
  for (const xmlNode* child : ChildElements(node)) {
    if (std::strcmp(Chars(child->name), name) == 0) {
      found.push_back(child);
    }
    // A match is searched as well, so in <C><C/></C> both are found, the outer one first.
    const std::vector<const xmlNode*> below = DescendantElements(child, name);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

std::string DirectText(const xmlNode* node) {
  std::string text;
  for (const xmlNode* child = node == nullptr ? nullptr : node->children; child != nullptr;
       child = child->next) {
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
        child->content != nullptr) {
      text += Chars(child->content);
    }
  }
  return text;
}

std::string AttributeValue(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, XmlChars(name));
  const std::string text = value == nullptr ? std::string() : Chars(value);
  // xmlGetProp returns an allocated copy, or null without the attribute; it is freed once text
  // holds its own copy.
  xmlFree(value);
  return text;
}

std::string ElementName(const xmlNode* node) {
  return node == nullptr ? std::string() : Chars(node->name);
}
