/*
 * Both static callbacks end in Record, which keeps the first report of level XML_ERR_ERROR or
 * above. The constructor saves the thread's handler and context before replacing them and the
 * destructor puts that pair back, so sinks that overlap on a thread must be destroyed in reverse
 * order, on the thread that made them.
 */
#include "xml/ErrorSink.h"

#include <libxml/globals.h>

namespace MSXMLWrapper {

ErrorSink::ErrorSink() noexcept
    : previous_handler_(xmlStructuredError), previous_context_(xmlStructuredErrorContext) {
  xmlSetStructuredErrorFunc(this, &ErrorSink::OnThreadError);
}

ErrorSink::~ErrorSink() {
  xmlSetStructuredErrorFunc(previous_context_, previous_handler_);
}

void ErrorSink::Watch(xmlParserCtxtPtr context) noexcept {
  context_ = context;
  context->_private = this;
  context->sax->serror = &ErrorSink::OnContextError;
}

void ErrorSink::OnContextError(void* context, xmlErrorPtr error) {
  // libxml2 passes the context's userData, which is the context itself.
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  if (parser != nullptr && parser->_private != nullptr) {
    static_cast<ErrorSink*>(parser->_private)->Record(error);
  }
}

void ErrorSink::OnThreadError(void* sink, xmlErrorPtr error) {
  static_cast<ErrorSink*>(sink)->Record(error);
}

void ErrorSink::Record(const xmlError* error) noexcept {
  // A warning leaves has_error_ unset, so an error that follows it is still recorded.
  if (error == nullptr || error->level < XML_ERR_ERROR || has_error_) {
    return;
  }
  has_error_ = true;
  line_ = error->line;
  if (line_ <= 0 && context_ != nullptr && context_->input != nullptr) {
    line_ = context_->input->line;  // errors raised without a context carry no line
  }
  // Nothing may be thrown from here: Record is noexcept and its callers are called by C code.
  try {
    message_ = error->message != nullptr ? error->message : "unknown error";
    while (!message_.empty() && (message_.back() == '\n' || message_.back() == ' ')) {
      message_.pop_back();
    }
  } catch (...) {
    message_.clear();  // out of memory: the error itself is still known
  }
}

}  // namespace MSXMLWrapper
