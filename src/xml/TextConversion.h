#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>

// Conversions between the layer's std::string (UTF-8) and libxml2's xmlChar strings.
namespace MSXMLWrapper::text {

// text made safe to store in a document: every malformed UTF-8 sequence (stray or invalid byte,
// truncated, overlong, surrogate, beyond U+10FFFF) and every character XML 1.0 forbids (C0
// controls other than TAB, LF and CR; U+FFFE; U+FFFF) becomes one U+FFFD, so whatever is saved
// parses again.
std::string ToXmlText(std::string_view text);

// text ready to store: text itself when it is plain ASCII that XML allows (the usual case:
// monikers, names), else ToXmlText(text) kept in `converted`.
// text must be followed by a NUL (it comes from a std::string or a C string); so is the result.
const xmlChar* StorableXmlText(std::string_view text, std::string& converted);

// "" for null.
std::string FromXml(const xmlChar* text);
// As FromXml, then frees text with xmlFree (also when the copy throws).
std::string TakeXml(xmlChar* text);

inline const xmlChar* AsXml(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

// ASCII letters upper-cased as the "C" locale does; every other byte unchanged.
std::string ToUpperAscii(std::string_view text);

// The name as written in a document: "prefix:local", or "local" without a namespace prefix.
std::string QualifiedName(const xmlNs* ns, const xmlChar* local);
bool QualifiedNameIs(const xmlNs* ns, const xmlChar* local, std::string_view name);

}  // namespace MSXMLWrapper::text
