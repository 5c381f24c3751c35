#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

// A sequence grown an item at a time to millions, held in chunks of many items:
// what it holds never moves into room twice its size (as a vector's would), and
// it is kept in allocations of many items each, where a std::deque of 80-byte
// items takes one of 512 bytes for each six, a tenth more than the items. A
// chunk is small enough that a short sequence costs little more than its items.
namespace TelmXlsx {

template <typename Item, std::size_t kChunkItems = 256>
class ChunkedSequence {
  template <bool kConst>
  class Iterator {
    using Sequence = std::conditional_t<kConst, const ChunkedSequence, ChunkedSequence>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<kConst, const Item*, Item*>;
    using reference = std::conditional_t<kConst, const Item&, Item&>;

    Iterator() = default;
    Iterator(Sequence* sequence, std::size_t index) : sequence_(sequence), index_(index) {}

    reference operator*() const { return (*sequence_)[index_]; }
    pointer operator->() const { return &(*sequence_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    Sequence* sequence_ = nullptr;
    std::size_t index_ = 0;
  };

 public:
  using value_type = Item;
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  ChunkedSequence() = default;
  ChunkedSequence(const ChunkedSequence& other) { *this = other; }
  ChunkedSequence& operator=(const ChunkedSequence& other) {
    if (this != &other) {
      clear();
      for (const Item& item : other) {
        push_back(item);
      }
    }
    return *this;
  }
  ChunkedSequence(ChunkedSequence&&) noexcept = default;
  ChunkedSequence& operator=(ChunkedSequence&&) noexcept = default;

  void push_back(Item item) {
    if (size_ == chunks_.size() * kChunkItems) {
      chunks_.push_back(std::make_unique<Item[]>(kChunkItems));
    }
    (*this)[size_++] = std::move(item);
  }
  void clear() {
    chunks_.clear();
    size_ = 0;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Item& operator[](std::size_t index) { return chunks_[index / kChunkItems][index % kChunkItems]; }
  const Item& operator[](std::size_t index) const {
    return chunks_[index / kChunkItems][index % kChunkItems];
  }
  Item& front() { return (*this)[0]; }
  const Item& front() const { return (*this)[0]; }
  Item& back() { return (*this)[size_ - 1]; }
  const Item& back() const { return (*this)[size_ - 1]; }

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, size_); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size_); }

 private:
  std::vector<std::unique_ptr<Item[]>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace TelmXlsx
