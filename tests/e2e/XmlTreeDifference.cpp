/*
 * Walks two element trees in step and reports the first mismatch as one line of text. An empty
 * string means "no difference" throughout, so Difference can try name, attributes, text and
 * children in turn and pass the first non-empty answer straight up the recursion. The path gains
 * one step per level on the way down, so a message is complete where it is made.
 */
#include "e2e/XmlTreeDifference.h"

#include <map>
#include <utility>
#include <vector>

#include "e2e/XmlTree.h"

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

Attributes AttributesOf(const xmlNode* element) {
  Attributes attributes;
  for (const xmlAttr* attribute = element->properties; attribute != nullptr;
       attribute = attribute->next) {
    const std::string name = reinterpret_cast<const char*>(attribute->name);
    attributes.emplace_back(name, AttributeValue(element, name.c_str()));
  }
  return attributes;
}

std::string Described(const std::pair<std::string, std::string>& attribute) {
  return attribute.first + "=" + Quoted(attribute.second);
}

// The text that counts: all of it in an element without child elements,
// otherwise what is left once the white space between the children goes.
std::string ComparedText(const xmlNode* element) {
  const std::string text = DirectText(element);
  if (ChildElements(element).empty()) {
    return text;
  }
  // Text with anything besides white space is returned whole, not trimmed: " x" beside a child
  // element still differs from "x".
  return text.find_first_not_of(" \t\r\n") == std::string::npos ? std::string() : text;
}

std::string AttributeDifference(const xmlNode* expected, const xmlNode* actual,
                                const std::string& path) {
  const Attributes want = AttributesOf(expected);
  const Attributes have = AttributesOf(actual);
  // Goes by position up to the longer list, so a surplus on either side is met. An attribute
  // missing in the middle shows as a name mismatch: a, b, c against a, c stops at i = 1 with
  // "attribute 2 is b=... vs c=...".
  for (std::size_t i = 0; i < want.size() || i < have.size(); ++i) {
    if (i >= have.size()) {
      return path + ": attribute " + Described(want[i]) + " vs none";
    }
    if (i >= want.size()) {
      return path + ": no attribute vs " + Described(have[i]);
    }
    if (want[i].first != have[i].first) {
      return path + ": attribute " + std::to_string(i + 1) + " is " + Described(want[i]) + " vs " +
             Described(have[i]);
    }
    if (want[i].second != have[i].second) {
      return path + "/@" + want[i].first + ": " + Quoted(want[i].second) + " vs " +
             Quoted(have[i].second);
    }
  }
  return std::string();
}

// `path` names `expected` (and `actual`, which has the same name when they get this far).
std::string Difference(const xmlNode* expected, const xmlNode* actual, const std::string& path) {
  if (ElementName(expected) != ElementName(actual)) {
    return path + ": element " + ElementName(expected) + " vs " + ElementName(actual);
  }
  if (std::string attributes = AttributeDifference(expected, actual, path); !attributes.empty()) {
    return attributes;
  }
  if (ComparedText(expected) != ComparedText(actual)) {
    return path + ": text " + Quoted(ComparedText(expected)) + " vs " +
           Quoted(ComparedText(actual));
  }
  const std::vector<const xmlNode*> want = ChildElements(expected);
  const std::vector<const xmlNode*> have = ChildElements(actual);
  std::map<std::string, int> seen;  // position among the siblings of the same name
  for (std::size_t i = 0; i < want.size() || i < have.size(); ++i) {
    // Past the end of the expected children the name comes from the actual side: <A/> against
    // <A/><B/> gives B[1] in the second round. A new key in seen starts at 0, so the increment
    // before use makes positions count from 1.
    const xmlNode* named = i < want.size() ? want[i] : have[i];
    const std::string child =
        path + "/" + ElementName(named) + "[" + std::to_string(++seen[ElementName(named)]) + "]";
    if (i >= have.size()) {
      return child + ": element " + ElementName(want[i]) + " vs none";
    }
    if (i >= want.size()) {
      return child + ": none vs element " + ElementName(have[i]);
    }
    // Both children exist here, because the two returns above handle a list that has run out.
    if (std::string below = Difference(want[i], have[i], child); !below.empty()) {
      return below;
    }
  }
  return std::string();
}

}  // namespace

std::string FirstDifference(const xmlNode* expected, const xmlNode* actual) {
  if (expected == nullptr || actual == nullptr) {
    // With at least one side null, equal pointers mean both are null. Two failed reads thus count
    // as the same tree, so a caller must check the roots itself if that matters.
    if (expected == actual) {
      return std::string();
    }
    return expected == nullptr ? "/: no tree vs a tree" : "/: a tree vs no tree";
  }
  return Difference(expected, actual, "/" + ElementName(expected));
}
