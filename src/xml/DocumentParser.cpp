#include "xml/DocumentParser.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <memory>

#include "files/ReadOnlyFile.h"
#include "xml/AttributeDefaults.h"
#include "xml/EntityExpansion.h"
#include "xml/ErrorSink.h"
#include "xml/XMLExceptions.h"

namespace MSXMLWrapper::parser {

namespace {

// No option may load anything or lift a limit: XML_PARSE_NOENT, DTDLOAD, DTDATTR, DTDVALID,
// XINCLUDE and HUGE all stay off (in libxml2 2.9 NOENT and DTDATTR load external entities and
// the external subset). What those two would do for the document's own declarations is done
// after the parse instead: internal entities expanded, attribute defaults supplied. NOERROR and
// NOWARNING keep libxml2's own printing off even if a report ever missed the ErrorSink.
// BIG_LINES keeps line numbers past 65535 for the elements' Line().
constexpr int kOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;

// Entity references expand only when read; a document whose expansions add up to more than this
// (bytes of text plus nodes) is rejected at load rather than exhausting memory when read.
constexpr std::uint64_t kExpansionBudget = 16u << 20;

// An entity reference node as libxml2 makes it, with the line it stands on, which libxml2
// leaves out: the elements an internal entity adds take that line.
void ReferenceWithItsLine(void* userData, const xmlChar* name) {
  xmlSAX2Reference(userData, name);
  const auto* context = static_cast<xmlParserCtxtPtr>(userData);
  xmlNodePtr added = context->node != nullptr ? context->node->last : nullptr;
  if (added != nullptr && added->type == XML_ENTITY_REF_NODE && context->input != nullptr) {
    added->line = static_cast<unsigned short>(std::min(context->input->line, 65535));
  }
}

struct FreeContext {
  void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};
struct FreeDocument {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// "<where>:<line>: <message>", leaving out whatever is unknown.
std::string Describe(const std::string& where, int line, const std::string& message) {
  std::string detail = where;
  if (line > 0) {
    detail += detail.empty() ? "" : ":";
    detail += std::to_string(line);
  }
  if (!detail.empty()) {
    detail += ": ";
  }
  return detail + message;
}

DocumentRef Parse(const char* data, std::size_t size, const std::string* path) {
  const std::string where = path != nullptr ? *path : std::string();
  if (size > static_cast<std::size_t>(INT_MAX)) {
    throw BadXMLFile(Describe(where, 0, "document too large"));
  }
  ErrorSink errors;
  const std::unique_ptr<xmlParserCtxt, FreeContext> context(xmlNewParserCtxt());
  if (context == nullptr) {
    throw BadXMLFile(Describe(where, 0, "out of memory"));
  }
  errors.Watch(context.get());
  context->linenumbers = 1;  // each element's line, for messages that say where
  context->sax->reference = &ReferenceWithItsLine;
  std::unique_ptr<xmlDoc, FreeDocument> doc(
      xmlCtxtReadMemory(context.get(), data, static_cast<int>(size),
                        path != nullptr ? path->c_str() : nullptr, nullptr, kOptions));
  if (errors.HasError() || doc == nullptr || context->wellFormed == 0) {
    const std::string message = errors.Message().empty() ? "not well-formed" : errors.Message();
    throw BadXMLFile(Describe(where, errors.Line(), message));
  }
  if (xmlDocGetRootElement(doc.get()) == nullptr) {
    throw BadXMLFile(Describe(where, 0, "no document element"));
  }
  if (!entities::ExpansionWithin(doc.get(), kExpansionBudget)) {
    throw BadXMLFile(Describe(where, 0, "entity expansion exceeds the limit"));
  }
  entities::ExpandInternalEntities(doc.get());
  defaults::SupplyAttributeDefaults(doc.get());
  return AdoptDocument(doc.release());
}

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content) {
  const TelmFiles::ReadOnlyFile file(path);
  const int fd = file.Descriptor();
  if (!file.IsOpen()) {
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    return false;
  }
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    content.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) {
      return true;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

DocumentRef ParseFile(const std::string& path) {
  // Read here rather than by libxml2, whose I/O layer reports a missing file only as a warning.
  std::string content;
  if (!ReadWholeFile(path, content)) {
    throw BadXMLFile(path + ": cannot be read");
  }
  return Parse(content.data(), content.size(), &path);
}

DocumentRef ParseText(const std::string& text) {
  return Parse(text.data(), text.size(), nullptr);
}

}  // namespace MSXMLWrapper::parser
