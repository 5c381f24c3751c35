#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// Lasting copies of many texts, a block of them at a time: a million bindings'
// monikers each on the heap on their own cost the allocator's room for each
// as well. What is kept never moves, so CompactText::Borrowing may point at it.
namespace TelmXlsx {

class TextBlocks {
 public:
  TextBlocks() = default;
  // A copy holds none: a copy of a borrowing text owns its bytes.
  TextBlocks(const TextBlocks&) {}
  TextBlocks& operator=(const TextBlocks&) { return *this; }
  TextBlocks(TextBlocks&&) noexcept = default;
  TextBlocks& operator=(TextBlocks&&) noexcept = default;

  // A copy of `text`, ended by a NUL, that lasts as long as these blocks.
  std::string_view Keep(std::string_view text) {
    const std::size_t bytes = text.size() + 1;
    char* room = bytes > kBlockBytes / 4 ? OwnBlock(bytes) : Room(bytes);
    std::memcpy(room, text.data(), text.size());
    room[text.size()] = '\0';
    return std::string_view(room, text.size());
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  char* Room(std::size_t bytes) {
    if (blocks_.empty() || kBlockBytes - used_ < bytes) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
      used_ = 0;
    }
    char* room = blocks_.back().get() + used_;
    used_ += bytes;
    return room;
  }

  // A long text gets a block of its own, put before the one being filled.
  char* OwnBlock(std::size_t bytes) {
    auto block = std::make_unique_for_overwrite<char[]>(bytes);
    char* room = block.get();
    blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(block));
    return room;
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = 0;  // bytes of blocks_.back() taken
};

}  // namespace TelmXlsx
