#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

// A text held in 16 bytes: up to 14 bytes within, a longer one on the heap in
// just its size, or borrowed from a TextBlocks that outlives it. A workbook's bindings hold four
// texts for each of millions of cells, most of them a few characters ("B7", "280"); a std::string
// takes twice the room for each, and more for a moniker.
namespace TelmXlsx {

class CompactText {
 public:
  static constexpr std::size_t kWithin = 14;  // bytes held within, before the ending NUL

  CompactText() noexcept { Clear(); }
  CompactText(std::string_view text) { Assign(text); }  // NOLINT: a text reads as one
  CompactText(const std::string& text) { Assign(text); }
  CompactText(const char* text) { Assign(text); }
  CompactText(const CompactText& other) { Assign(other.View()); }
  CompactText(CompactText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.Clear();
  }
  CompactText& operator=(const CompactText& other) {
    if (this != &other) {
      Free();
      Assign(other.View());
    }
    return *this;
  }
  CompactText& operator=(CompactText&& other) noexcept {
    if (this != &other) {
      Free();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.Clear();
    }
    return *this;
  }
  ~CompactText() { Free(); }

  // A text whose bytes (NUL-ended) lie in a block that outlives this text and
  // every text moved from it: held without an allocation of its own. A copy of
  // it owns its bytes.
  static CompactText Borrowing(std::string_view kept) {
    CompactText text;
    text.Point(kept, kBorrowed);
    return text;
  }

  std::string_view View() const {
    return OnHeap() ? std::string_view(HeapData(), HeapSize())
                    : std::string_view(bytes_, bytes_[kTag]);
  }
  std::string Str() const { return std::string(View()); }
  operator std::string_view() const { return View(); }  // NOLINT
  operator std::string() const { return Str(); }        // NOLINT
  const char* c_str() const { return OnHeap() ? HeapData() : bytes_; }
  const char* data() const { return c_str(); }
  std::size_t size() const { return View().size(); }
  bool empty() const { return size() == 0; }
  auto begin() const { return View().begin(); }
  auto end() const { return View().end(); }
  bool starts_with(std::string_view start) const { return View().starts_with(start); }

  friend bool operator==(const CompactText& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const CompactText& a, const std::string& b) { return a.View() == b; }
  friend bool operator==(const CompactText& a, const char* b) { return a.View() == b; }
  friend bool operator==(const CompactText& a, const CompactText& b) {
    return a.View() == b.View();
  }
  friend auto operator<=>(const CompactText& a, const CompactText& b) {
    return a.View() <=> b.View();
  }
  friend std::string operator+(const std::string& a, const CompactText& b) {
    return a + std::string(b.View());
  }
  friend std::string operator+(const CompactText& a, const std::string& b) {
    return std::string(a.View()) + b;
  }
  friend std::string operator+(const char* a, const CompactText& b) {
    return a + std::string(b.View());
  }
  friend std::string operator+(const CompactText& a, const char* b) {
    return std::string(a.View()) + b;
  }
  friend std::ostream& operator<<(std::ostream& out, const CompactText& text) {
    return out << text.View();
  }

 private:
  static constexpr std::size_t kTag = 15;  // the size within, or kHeap or kBorrowed
  static constexpr unsigned char kHeap = 0xFF;
  static constexpr unsigned char kBorrowed = 0xFE;  // not freed: its block owns it
  static constexpr std::size_t kSizeBytes = 7;

  unsigned char Tag() const { return static_cast<unsigned char>(bytes_[kTag]); }
  bool OnHeap() const { return Tag() == kHeap || Tag() == kBorrowed; }
  char* HeapData() const {
    char* data = nullptr;
    std::memcpy(&data, bytes_, sizeof data);
    return data;
  }
  // The size on the heap, in the 7 bytes between the pointer and the tag.
  std::size_t HeapSize() const {
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < kSizeBytes; ++i) {
      size |= std::uint64_t{static_cast<unsigned char>(bytes_[sizeof(char*) + i])} << (8 * i);
    }
    return static_cast<std::size_t>(size);
  }

  void Clear() noexcept { std::memset(bytes_, 0, sizeof bytes_); }

  void Assign(std::string_view text) {
    Clear();
    if (text.size() <= kWithin) {
      std::memcpy(bytes_, text.data(), text.size());
      bytes_[kTag] = static_cast<char>(text.size());
      return;
    }
    char* data = new char[text.size() + 1];
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    Point(std::string_view(data, text.size()), kHeap);
  }

  void Point(std::string_view text, unsigned char tag) {
    const char* data = text.data();
    const std::uint64_t size = text.size();
    std::memcpy(bytes_, &data, sizeof data);
    for (std::size_t i = 0; i < kSizeBytes; ++i) {
      bytes_[sizeof(char*) + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    bytes_[kTag] = static_cast<char>(tag);
  }

  void Free() noexcept {
    if (Tag() == kHeap) {
      delete[] HeapData();
    }
  }

  static_assert(sizeof(char*) == 8, "a pointer and a size of 7 bytes fill the 16 bytes");
  char bytes_[16];
};

}  // namespace TelmXlsx
