#include "xlsx/package/PartXmlStream.h"

#include <libxml/SAX2.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "xlsx/package/WorkbookReadErrors.h"

namespace TelmXlsx {

namespace {

// Nothing is loaded and no limit is lifted (no DTDLOAD, DTDATTR, XINCLUDE or
// HUGE). NOENT is safe because a document type is refused before any entity
// can be declared, and it has the parser hand attribute values with "&amp;"
// read, where without it they would come as "&#38;" for a tree to read again.
// NOERROR and NOWARNING keep libxml2's own printing off.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR |
                         XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
constexpr std::size_t kChunkBytes = 64 * 1024;

std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text));
}

std::string_view View(const xmlChar* begin, const xmlChar* end) {
  return std::string_view(reinterpret_cast<const char*>(begin),
                          static_cast<std::size_t>(end - begin));
}

// What the parse met that ends it, kept until the parser returns to us:
// exceptions must not cross libxml2's C frames.
struct StreamState {
  PartXmlHandler* handler = nullptr;
  xmlParserCtxtPtr context = nullptr;
  std::exception_ptr exception;
  bool failed = false;
  std::string problem;  // a handler's PartContentError, or the refusal of a document type
  bool hasXmlError = false;
  std::string xmlMessage;
  int line = 0;

  int CurrentLine() const {
    return context != nullptr && context->input != nullptr ? context->input->line : 0;
  }

  void Stop() {
    failed = true;
    if (context != nullptr) {
      xmlStopParser(context);
    }
  }

  template <typename Call>
  void Guarded(Call call) {
    if (failed) {
      return;
    }
    try {
      call();
    } catch (const PartContentError& error) {
      problem = error.what();
      line = CurrentLine();
      Stop();
    } catch (...) {
      exception = std::current_exception();
      Stop();
    }
  }

  void RecordError(const xmlError* error) {
    if (error == nullptr || error->level < XML_ERR_ERROR || hasXmlError || failed) {
      return;
    }
    hasXmlError = true;
    line = error->line > 0 ? error->line : CurrentLine();
    try {
      xmlMessage = error->message != nullptr ? error->message : "unknown error";
      while (!xmlMessage.empty() && (xmlMessage.back() == '\n' || xmlMessage.back() == ' ')) {
        xmlMessage.pop_back();
      }
    } catch (...) {
      xmlMessage.clear();
    }
  }
};

StreamState& State(void* userData) {
  return *static_cast<StreamState*>(userData);
}

void OnStartElement(void* userData, const xmlChar* name, const xmlChar*, const xmlChar*, int,
                    const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
  StreamState& state = State(userData);
  state.Guarded(
      [&] { state.handler->StartElement(View(name), XmlAttributes(attributes, attributeCount)); });
}

void OnEndElement(void* userData, const xmlChar* name, const xmlChar*, const xmlChar*) {
  StreamState& state = State(userData);
  state.Guarded([&] { state.handler->EndElement(View(name)); });
}

void OnCharacters(void* userData, const xmlChar* text, int length) {
  StreamState& state = State(userData);
  state.Guarded([&] { state.handler->Characters(View(text, text + length)); });
}

// Called when "<!DOCTYPE name ..." is read, before anything it declares.
void OnDocumentType(void* userData, const xmlChar*, const xmlChar*, const xmlChar*) {
  StreamState& state = State(userData);
  if (!state.failed) {
    state.problem = "declares a document type, which no workbook part does";
    state.line = state.CurrentLine();
    state.Stop();
  }
}

void OnError(void* userData, xmlErrorPtr error) {
  State(userData).RecordError(error);
}

xmlSAXHandler Handlers() {
  xmlSAXHandler handlers{};
  handlers.initialized = XML_SAX2_MAGIC;
  handlers.startElementNs = &OnStartElement;
  handlers.endElementNs = &OnEndElement;
  handlers.characters = &OnCharacters;
  handlers.ignorableWhitespace = &OnCharacters;
  handlers.cdataBlock = &OnCharacters;
  handlers.internalSubset = &OnDocumentType;
  handlers.serror = &OnError;
  return handlers;
}

struct ContextFree {
  void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};

// Errors libxml2 raises without a parser context (character conversion) come
// to the state too, for as long as the stream runs, instead of to stderr.
class ThreadErrorsTo {
 public:
  explicit ThreadErrorsTo(StreamState& state)
      : previousHandler_(xmlStructuredError), previousContext_(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(&state, &OnError);
  }
  ~ThreadErrorsTo() { xmlSetStructuredErrorFunc(previousContext_, previousHandler_); }
  ThreadErrorsTo(const ThreadErrorsTo&) = delete;
  ThreadErrorsTo& operator=(const ThreadErrorsTo&) = delete;

 private:
  xmlStructuredErrorFunc previousHandler_;
  void* previousContext_;
};

}  // namespace

std::optional<std::string_view> XmlAttributes::Find(std::string_view name) const {
  for (int i = 0; i < count_; ++i) {
    const xmlChar** attribute = attributes_ + 5 * i;
    if (attribute[2] == nullptr && View(attribute[0]) == name) {
      return View(attribute[3], attribute[4]);
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> XmlAttributes::FindInNamespace(
    std::string_view name, std::string_view namespaceEnd) const {
  for (int i = 0; i < count_; ++i) {
    const xmlChar** attribute = attributes_ + 5 * i;
    if (attribute[2] != nullptr && View(attribute[2]).ends_with(namespaceEnd) &&
        View(attribute[0]) == name) {
      return View(attribute[3], attribute[4]);
    }
  }
  return std::nullopt;
}

void StreamPart(const ZipPackage& package, std::string_view part, PartXmlHandler& handler) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { xmlInitParser(); });

  ZipPackage::Part input = package.Open(part);
  StreamState state;
  state.handler = &handler;
  const ThreadErrorsTo errors(state);
  xmlSAXHandler handlers = Handlers();
  const std::unique_ptr<xmlParserCtxt, ContextFree> context(
      xmlCreatePushParserCtxt(&handlers, &state, nullptr, 0, nullptr));
  if (context == nullptr) {
    throw std::bad_alloc();
  }
  state.context = context.get();
  xmlCtxtUseOptions(context.get(), kOptions);

  std::vector<char> buffer(kChunkBytes);
  for (;;) {
    const std::size_t got = input.Read(buffer.data(), buffer.size());
    xmlParseChunk(context.get(), buffer.data(), static_cast<int>(got), got == 0 ? 1 : 0);
    if (state.failed || state.hasXmlError || got == 0) {
      break;
    }
  }
  if (state.exception) {
    std::rethrow_exception(state.exception);
  }
  if (!state.problem.empty()) {
    throw DamagedPart(package.Path(), part, state.line, state.problem);
  }
  if (state.hasXmlError || context->wellFormed == 0) {
    throw DamagedPart(package.Path(), part, state.line,
                      "is not well-formed XML" +
                          (state.xmlMessage.empty() ? std::string() : ": " + state.xmlMessage));
  }
}

}  // namespace TelmXlsx
