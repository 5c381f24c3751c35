#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "driver/DescriptionStream.h"
#include "xml/XMLDOM.h"

namespace OrvexToExcelTransform {

// The pages of a description on their way from the thread that assembles
// them to the front end's, which reads them through ForFrontEnd(). A few
// pages wait at most, so that assembly runs ahead of the front end by no
// more than those: memory stays bounded whatever the description's size.
// Each page is a document of its own whose root holds one WorkSheet element.
class PageStream {
 public:
  static constexpr std::size_t kPagesAhead = 3;

  // `head`: the description's root element with its attributes and no
  // pages; it must outlive this.
  PageStream(const MSXMLWrapper::XMLDOM& head, long long pageCount);
  PageStream(const PageStream&) = delete;
  PageStream& operator=(const PageStream&) = delete;
  ~PageStream();

  const TelmDescriptionStream* ForFrontEnd() const { return &stream_; }

  // The assembling side. Put hands over the next page, waiting while
  // kPagesAhead wait already; false when the front end reads no more (it
  // gave up, or returned), and the page is dropped.
  bool Put(MSXMLWrapper::XMLDOM page);
  // Every page was put.
  void Finish();
  // Assembly stopped early for `reason`: the front end is to write nothing.
  void Stop(const std::string& reason);
  // The front end's entry returned: it takes no more pages.
  void FrontEndReturned();

 private:
  struct GivenPage {
    const xmlNode* sheet;
    MSXMLWrapper::XMLDOM document;
  };

  static TelmNextPage Next(void* context, const xmlNode** page);
  static void Release(void* context, const xmlNode* page);
  static const char* StoppedBecause(void* context);
  // Frees, outside the lock, the pages the front end released so far.
  void FreeReleased();

  TelmDescriptionStream stream_{};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<MSXMLWrapper::XMLDOM> waiting_;
  std::vector<GivenPage> given_;  // taken by the front end, not yet released
  // Released pages, freed by the assembling thread so that the front end's
  // thread spends no time on them.
  std::vector<MSXMLWrapper::XMLDOM> released_;
  bool finished_ = false;
  bool stopped_ = false;
  bool frontEndGone_ = false;
  std::string stopReason_;
};

// The WorkSheet element of a page document; null when it holds none.
const xmlNode* SheetOfPage(const MSXMLWrapper::XMLDOM& page);

}  // namespace OrvexToExcelTransform
