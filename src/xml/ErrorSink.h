#pragma once

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <string>

namespace MSXMLWrapper {

// Collects what libxml2 reports while it lives, so that nothing reaches stderr and the first
// error can be shown to the user. A parser context attached with Watch() reports to it directly;
// errors libxml2 raises without a context (character conversion, I/O) reach it through a handler
// it installs for the calling thread and removes again when destroyed.
class ErrorSink {
 public:
  ErrorSink() noexcept;
  ErrorSink(const ErrorSink&) = delete;
  ErrorSink& operator=(const ErrorSink&) = delete;
  virtual ~ErrorSink();

  // Routes errors of context to this sink; context must be freed before the sink.
  void Watch(xmlParserCtxtPtr context) noexcept;

  // Whether an error (not a warning) was reported.
  bool HasError() const noexcept { return has_error_; }
  // The first error's message, without its trailing newline, and line (0 when unknown).
  const std::string& Message() const noexcept { return message_; }
  int Line() const noexcept { return line_; }

 private:
  static void OnContextError(void* context, xmlErrorPtr error);
  static void OnThreadError(void* sink, xmlErrorPtr error);
  void Record(const xmlError* error) noexcept;

  xmlStructuredErrorFunc previous_handler_;
  void* previous_context_;
  xmlParserCtxtPtr context_ = nullptr;
  bool has_error_ = false;
  std::string message_;
  int line_ = 0;
};

}  // namespace MSXMLWrapper
