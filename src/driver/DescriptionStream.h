#pragma once

#include <libxml/tree.h>

#include <stdint.h>

// The workbook description handed to the front end a page at a time, as the
// plug-in assembles it: the front end writes one worksheet while the next is
// assembled, and neither side holds the whole description. Plain C, so that a
// front end built apart from the plug-in reads it the same way.
extern "C" {

// The form of TelmDescriptionStream below; a front end that knows another
// refuses the stream (it must then not call anything in it).
enum { kTelmDescriptionStreamVersion = 1 };

// What TelmDescriptionStream::next gives.
enum TelmNextPage {
  kTelmPageGiven = 1,      // *page is the next WorkSheet element
  kTelmNoMorePages = 0,    // every page was given
  kTelmStreamStopped = -1  // the description stopped early: write no workbook
};

struct TelmDescriptionStream {
  uint32_t version;  // kTelmDescriptionStreamVersion
  // The description's root element, with its attributes (case name, process
  // id) and without pages; valid during the whole call.
  const xmlNode* root;
  // The pages there will be, known before any is assembled.
  int64_t pageCount;
  // The next page, in order, waiting until it is assembled. A page stays
  // valid until it is released; the front end releases every page it was
  // given, in any order, before its entry returns.
  enum TelmNextPage (*next)(void* context, const xmlNode** page);
  void (*release)(void* context, const xmlNode* page);
  // Why the stream stopped, in words for the user, once next gave
  // kTelmStreamStopped; the plug-in reports it itself, after the call.
  const char* (*stoppedBecause)(void* context);
  void* context;
};

}  // extern "C"
