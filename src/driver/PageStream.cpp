/*
 * Passes assembled pages from the assembling thread to the front end through plain C callbacks. A
 * document moves from waiting_ (Put) to given_ (Next) to released_ (Release), and is freed by a
 * later Put or with the stream. One mutex guards the lists and flags, and one condition variable
 * wakes both sides. Assembly ends with Finish or Stop, the front end with FrontEndReturned.
 */
#include "driver/PageStream.h"

#include <algorithm>
#include <utility>

namespace OrvexToExcelTransform {

// Null when there is no document, no root or no element below the root.
const xmlNode* SheetOfPage(const MSXMLWrapper::XMLDOM& page) {
  const xmlNode* root =
      page.Document() == nullptr ? nullptr : xmlDocGetRootElement(page.Document());
  return root == nullptr ? nullptr : xmlFirstElementChild(const_cast<xmlNode*>(root));
}

PageStream::PageStream(const MSXMLWrapper::XMLDOM& head, long long pageCount) {
  stream_.version = kTelmDescriptionStreamVersion;
  stream_.root = head.Document() == nullptr ? nullptr : xmlDocGetRootElement(head.Document());
  stream_.pageCount = pageCount;
  stream_.next = &PageStream::Next;
  stream_.release = &PageStream::Release;
  stream_.stoppedBecause = &PageStream::StoppedBecause;
  // The callbacks find the stream by this address, so it must stay in place while the front end
  // runs.
  stream_.context = this;
}

PageStream::~PageStream() = default;

bool PageStream::Put(MSXMLWrapper::XMLDOM page) {
  // Called before locking, since it takes the same non-recursive mutex itself.
  FreeReleased();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return frontEndGone_ || waiting_.size() < kPagesAhead; });
  if (frontEndGone_) {
    return false;
  }
  waiting_.push_back(std::move(page));
  changed_.notify_all();
  return true;
}

void PageStream::Finish() {
  const std::lock_guard<std::mutex> lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

void PageStream::Stop(const std::string& reason) {
  const std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  stopReason_ = reason;
  changed_.notify_all();
}

void PageStream::FrontEndReturned() {
  const std::lock_guard<std::mutex> lock(mutex_);
  frontEndGone_ = true;
  changed_.notify_all();
}

// The swap is done under the lock, but the documents are freed after it, on the assembling thread,
// so the front end need not wait.
void PageStream::FreeReleased() {
  std::vector<MSXMLWrapper::XMLDOM> freed;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    freed.swap(released_);
  }
}

TelmNextPage PageStream::Next(void* context, const xmlNode** page) {
  auto& self = *static_cast<PageStream*>(context);
  std::unique_lock<std::mutex> lock(self.mutex_);
  // Pages assembled before a stop are not given: the front end is to write nothing.
  self.changed_.wait(lock,
                     [&self] { return self.stopped_ || self.finished_ || !self.waiting_.empty(); });
  if (self.stopped_) {
    return kTelmStreamStopped;
  }
  // Finish does not discard pages: with three still waiting, three more calls give them and the
  // fourth ends here.
  if (self.waiting_.empty()) {
    return kTelmNoMorePages;
  }
  MSXMLWrapper::XMLDOM document = std::move(self.waiting_.front());
  self.waiting_.pop_front();
  const xmlNode* sheet = SheetOfPage(document);
  self.given_.push_back(GivenPage{sheet, std::move(document)});
  // A place in the queue is free again, which a blocked Put may be waiting for.
  self.changed_.notify_all();
  if (page != nullptr) {
    *page = sheet;
  }
  return kTelmPageGiven;
}

void PageStream::Release(void* context, const xmlNode* page) {
  auto& self = *static_cast<PageStream*>(context);
  const std::lock_guard<std::mutex> lock(self.mutex_);
  const auto found = std::find_if(self.given_.begin(), self.given_.end(),
                                  [page](const GivenPage& given) { return given.sheet == page; });
  if (found == self.given_.end()) {
    return;  // not a page of this stream, or released already
  }
  self.released_.push_back(std::move(found->document));
  self.given_.erase(found);
}

const char* PageStream::StoppedBecause(void* context) {
  auto& self = *static_cast<PageStream*>(context);
  const std::lock_guard<std::mutex> lock(self.mutex_);
  // The text belongs to the stream and is valid only as long as the stream lives.
  return self.stopReason_.c_str();
}

}  // namespace OrvexToExcelTransform
