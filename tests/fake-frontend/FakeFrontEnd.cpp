// A stand-in for the Excel front end, for tests: records the five arguments
// it is called with and the host's settings a front end reads ("setting
// NAME=VALUE", through Zanth_Setting as the real one finds it), and answers
// through the status callback. Set by the
// environment of the test process:
//   TELM_FAKE_FRONTEND_RECORD    file the call is written to, one "key=value" a line
//   TELM_FAKE_FRONTEND_STATUSES  statuses to send, separated by "|" (an empty
//                                entry sends the empty text)
//   TELM_FAKE_FRONTEND_THREAD    "1": send them from a thread of its own
// Built in variants, told apart by the "variant=" line they record: A (the
// usual one), B (the same, to replace A on disk), one without the entry, and
// "streamed", which has the streamed entry too (driver/DescriptionStream.h):
// it records the description it was streamed as the whole one would be, the
// pages it was given ("pages=") and why the stream stopped ("stopped=", when
// it did).
#include <dlfcn.h>
#include <libxml/tree.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/DescriptionStream.h"
#include "host/HostSettings.h"

#ifndef TELM_FAKE_FRONTEND_VARIANT
#define TELM_FAKE_FRONTEND_VARIANT "A"
#endif
#ifdef TELM_FAKE_FRONTEND_WITHOUT_ENTRY
#define TELM_FAKE_FRONTEND_ENTRY NotTheFrontEndsEntry
#else
#define TELM_FAKE_FRONTEND_ENTRY GenerateTelmWorkbook
#endif

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::string> Statuses() {
  std::vector<std::string> statuses;
  const std::string script = Environment("TELM_FAKE_FRONTEND_STATUSES");
  if (script.empty()) {
    return statuses;
  }
  for (std::size_t start = 0;;) {
    const std::size_t bar = script.find('|', start);
    statuses.push_back(script.substr(start, bar == std::string::npos ? bar : bar - start));
    if (bar == std::string::npos) {
      return statuses;
    }
    start = bar + 1;
  }
}

std::string Serialised(xmlDocPtr description) {
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpMemory(description, &text, &size);
  std::string serialised(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  xmlFree(text);
  for (char& c : serialised) {
    c = c == '\n' ? ' ' : c;
  }
  return serialised;
}

// The settings the front end reads, each as "setting NAME=VALUE"; none without a host.
std::string Settings() {
  const auto setting =
      reinterpret_cast<const char* (*)(const char*)>(dlsym(RTLD_DEFAULT, "Zanth_Setting"));
  std::string lines;
  for (const char* name :
       {kCaseNameSetting, kCaseFileSetting, kProgramVersionSetting, kFrontPageSetting}) {
    if (setting != nullptr) {
      lines += std::string("setting ") + name + "=" + setting(name) + "\n";
    }
  }
  return lines;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void TELM_FAKE_FRONTEND_ENTRY(
    xmlDocPtr description, std::string caseName, std::string fileName, std::uint32_t processId,
    void (*status)(const char*)) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id sender = caller;
  const auto send = [&] {
    sender = std::this_thread::get_id();
    for (const std::string& text : Statuses()) {
      status(text.c_str());
    }
  };
  if (Environment("TELM_FAKE_FRONTEND_THREAD") == "1") {
    std::thread(send).join();
  } else {
    send();
  }
  std::ofstream record(Environment("TELM_FAKE_FRONTEND_RECORD"), std::ios::app);
  record << "variant=" << TELM_FAKE_FRONTEND_VARIANT << "\n"
         << "case=" << caseName << "\n"
         << "file=" << fileName << "\n"
         << "pid=" << std::to_string(processId) << "\n"
         << "statuses from=" << (sender == caller ? "caller" : "own thread") << "\n"
         << Settings() << "description=" << Serialised(description) << "\n";
}

#ifdef TELM_FAKE_FRONTEND_STREAMED
namespace {

// The description the stream gave, as one document: its root and each page copied.
xmlDocPtr Gathered(const TelmDescriptionStream& stream, long long& pages, std::string& stopped) {
  xmlDocPtr whole = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  xmlNodePtr root = xmlDocCopyNode(const_cast<xmlNode*>(stream.root), whole, 2);
  xmlDocSetRootElement(whole, root);
  for (;;) {
    const xmlNode* page = nullptr;
    const TelmNextPage next = stream.next(stream.context, &page);
    if (next == kTelmStreamStopped) {
      stopped = stream.stoppedBecause(stream.context);
      break;
    }
    if (next == kTelmNoMorePages) {
      break;
    }
    ++pages;
    xmlAddChild(root, xmlDocCopyNode(const_cast<xmlNode*>(page), whole, 1));
    stream.release(stream.context, page);
  }
  return whole;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void GenerateTelmWorkbookFromStream(
    const TelmDescriptionStream* stream, const char* caseName, const char* fileName,
    std::uint32_t processId, void (*status)(const char*)) {
  long long pages = 0;
  std::string stopped;
  xmlDocPtr whole = Gathered(*stream, pages, stopped);
  for (const std::string& text : Statuses()) {
    status(text.c_str());
  }
  std::ofstream record(Environment("TELM_FAKE_FRONTEND_RECORD"), std::ios::app);
  record << "variant=" << TELM_FAKE_FRONTEND_VARIANT << "\n"
         << "case=" << caseName << "\n"
         << "file=" << fileName << "\n"
         << "pid=" << std::to_string(processId) << "\n"
         << "stream version=" << stream->version << "\n"
         << "announced=" << stream->pageCount << "\n"
         << "pages=" << pages << "\n"
         << (stopped.empty() ? std::string() : "stopped=" + stopped + "\n")
         << "description=" << Serialised(whole) << "\n";
  xmlFreeDoc(whole);
}
#endif
