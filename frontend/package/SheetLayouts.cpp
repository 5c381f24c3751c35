/*
 * Turns each detached worksheet into the text before and after its rows, on one worker thread fed
 * by a bounded queue. LayOut queues a sheet, Work takes it and runs Lay with the mutex released,
 * and Done hands back what has finished. One condition variable serves the worker, a LayOut
 * waiting for room and a Done waiting for the end, so changes are announced with notify_all.
 */
#include "package/SheetLayouts.h"

#include <new>
#include <system_error>

#include "package/SheetDataSplice.h"
#include "sheets/LibraryInsides.h"

namespace TelmFrontEnd {

namespace {

// Enough to keep the thread busy while a sheet is written.
constexpr std::size_t kMostWaiting = 32;

}  // namespace

SheetLayouts::SheetLayouts() {
  try {
    worker_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread: each sheet is laid out as it comes.
  }
}

SheetLayouts::~SheetLayouts() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex: otherwise the worker could test its condition, miss the notification
    // and sleep on, and join would not return.
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) {
    worker_.join();
  }
}

LaidOutSheet SheetLayouts::Lay(Waiting& sheet) {
  LaidOutSheet laid{sheet.part, {}, {}, {}};
  std::string text;
  if (!WorksheetPartText(sheet.sheet->Sheet(), sheet.selected, text)) {
    laid.problem =
        "the worksheet " + sheet.name + " could not be laid out (there is not enough memory)";
  } else if (sheet.dimension.empty()) {
    laid.head = std::move(text);  // no cells: the library's part is right as it is
  } else if (!SplitAroundRows(text, sheet.dimension, laid.head, laid.tail)) {
    laid.problem =
        "the worksheet " + sheet.name + " is not laid out as the workbook library writes it";
  }
  sheet.sheet.reset();  // the library's memory of it is freed here, not by the writer
  return laid;
}

void SheetLayouts::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    // Tested instead of stopping_, so that sheets queued before the destructor ran are still laid
    // out.
    if (waiting_.empty()) {
      return;  // stopping, with nothing left
    }
    Waiting sheet = std::move(waiting_.front());
    waiting_.pop_front();
    // Raised under the same lock as the pop: Done(true) must not find an empty queue while a sheet
    // is in hand and uncounted.
    ++busy_;
    lock.unlock();
    LaidOutSheet laid{sheet.part, {}, {}, {}};
    try {
      laid = Lay(sheet);
    } catch (const std::bad_alloc&) {
      laid.problem =
          "the worksheet " + sheet.name + " could not be laid out (there is not enough memory)";
    }
    sheet.sheet.reset();
    lock.lock();
    --busy_;
    done_.push_back(std::move(laid));
    changed_.notify_all();
  }
}

void SheetLayouts::LayOut(std::size_t part, std::unique_ptr<DetachedSheet> sheet, std::string name,
                          bool selected, std::string dimension) {
  Waiting waiting{part, std::move(sheet), std::move(name), selected, std::move(dimension)};
  std::unique_lock<std::mutex> lock(mutex_);
  if (!worker_.joinable()) {
    done_.push_back(Lay(waiting));
    return;
  }
  changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting; });
  waiting_.push_back(std::move(waiting));
  changed_.notify_all();
}

std::vector<LaidOutSheet> SheetLayouts::Done(bool all) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (all) {
    changed_.wait(lock, [this] { return waiting_.empty() && busy_ == 0; });
  }
  std::vector<LaidOutSheet> done;
  done.swap(done_);
  return done;
}

}  // namespace TelmFrontEnd
