#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "package/SheetParts.h"

// The library's layout of the detached sheets (SheetParts.h), on a thread of
// its own while the next sheets are written: it takes the library about as
// long as writing a sheet's cells, most of it in the printing of numbers.
// The sheets are laid out in the order they come and at most a few dozen
// wait at once, so that they hold little memory; on a machine that cannot
// start the thread each is laid out as it comes.
namespace TelmFrontEnd {

// One sheet's part as the library laid it out: its head and tail around
// its cells, or why it could not.
struct LaidOutSheet {
  std::size_t part;
  std::string head;
  std::string tail;
  std::string problem;
};

class SheetLayouts {
 public:
  SheetLayouts();
  // Lays out the sheets still waiting (a few at most), then stops.
  ~SheetLayouts();
  SheetLayouts(const SheetLayouts&) = delete;
  SheetLayouts& operator=(const SheetLayouts&) = delete;

  // Hands `sheet` (of the worksheet `name`) over, to be laid out as part
  // `part`: its cells spanning `dimension`, none when it is empty; the
  // part of the workbook's first sheet when `selected`.
  void LayOut(std::size_t part, std::unique_ptr<DetachedSheet> sheet, std::string name,
              bool selected, std::string dimension);
  // The sheets laid out since the last call; with `all`, once every sheet
  // handed over is.
  std::vector<LaidOutSheet> Done(bool all);

 private:
  struct Waiting {
    std::size_t part;
    std::unique_ptr<DetachedSheet> sheet;
    std::string name;
    bool selected;
    std::string dimension;
  };
  static LaidOutSheet Lay(Waiting& sheet);
  void Work();

  std::mutex mutex_;  // guards what follows
  std::condition_variable changed_;
  std::deque<Waiting> waiting_;
  std::vector<LaidOutSheet> done_;
  std::size_t busy_ = 0;  // being laid out
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace TelmFrontEnd
