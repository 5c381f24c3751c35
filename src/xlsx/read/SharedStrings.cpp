/*
 * Picks out of the shared strings part just the strings that cells asked for. Read sorts the noted
 * numbers and drops repeats, then streams the part through a handler that walks the sorted list
 * alongside the items, so one pass is enough. The texts end up in the same order as the numbers,
 * which lets Text find a string by binary search. Text therefore depends on Read having run after
 * the last Need.
 */
#include "xlsx/read/SharedStrings.h"

#include <algorithm>
#include <stdexcept>

#include "xlsx/package/PartXmlStream.h"
#include "xlsx/package/WorkbookReadErrors.h"
#include "xlsx/sheet/CellText.h"

namespace TelmXlsx {

namespace {

// Counts the items <si> and keeps the text of those needed.
class SharedStringsHandler : public PartXmlHandler {
 public:
  SharedStringsHandler(const std::vector<std::uint32_t>& needed, std::vector<SharedText>& texts)
      : needed_(needed), texts_(texts) {}

  void StartElement(std::string_view name, const XmlAttributes&) override {
    if (name == "si") {
      // count_ is still this item's number from 0. With 2 and 5 needed, items 0 and 1 are passed
      // over and item 2 is kept; next_ then points at 5.
      keeping_ = next_ < needed_.size() && needed_[next_] == count_;
      ++count_;
    } else if (keeping_) {
      item_.StartElement(name);
    }
  }

  void EndElement(std::string_view name) override {
    if (!keeping_) {
      return;
    }
    if (name == "si") {
      texts_.push_back(item_.Take());
      ++next_;
      keeping_ = false;
    } else {
      item_.EndElement(name);
    }
  }

  void Characters(std::string_view text) override {
    if (keeping_ && !item_.Characters(text)) {
      throw PartContentError("holds a string longer than a cell can hold");
    }
  }

  std::uint64_t Count() const { return count_; }

 private:
  const std::vector<std::uint32_t>& needed_;
  std::vector<SharedText>& texts_;
  std::size_t next_ = 0;  // into needed_
  std::uint64_t count_ = 0;
  bool keeping_ = false;
  StringItemText item_;
};

}  // namespace

void NeededSharedStrings::Read(const ZipPackage& package, const std::optional<std::string>& part) {
  std::sort(indices_.begin(), indices_.end());
  indices_.erase(std::unique(indices_.begin(), indices_.end()), indices_.end());
  texts_.clear();
  if (indices_.empty()) {
    return;
  }
  if (!part) {
    throw WorkbookReadError("the workbook " + package.Path() +
                            " is damaged: its cells refer to shared strings, but it has none");
  }
  SharedStringsHandler handler(indices_, texts_);
  StreamPart(package, *part, handler);
  // Texts are added in the order of indices_, so their count is the place of the first number not
  // found. With 1 and 4 needed from a part of three strings, one text is kept and the message
  // names 4.
  if (texts_.size() < indices_.size()) {
    const std::uint64_t count = handler.Count();
    throw DamagedPart(package.Path(), *part, 0,
                      "holds " + std::to_string(count) + (count == 1 ? " string" : " strings") +
                          ", but a cell refers to string " +
                          std::to_string(indices_[texts_.size()]) + " (counting from 0)");
  }
}

const SharedText& NeededSharedStrings::Text(std::uint32_t index) const {
  const auto found = std::lower_bound(indices_.begin(), indices_.end(), index);
  // The size check covers numbers noted but left without a text when Read threw.
  if (found == indices_.end() || *found != index ||
      static_cast<std::size_t>(found - indices_.begin()) >= texts_.size()) {
    throw std::out_of_range("shared string " + std::to_string(index) + " was not read");
  }
  return texts_[static_cast<std::size_t>(found - indices_.begin())];
}

}  // namespace TelmXlsx
