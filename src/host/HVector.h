#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "host/ZanthMemory.h"

// The host's growable array. Storage comes from the host heap. It keeps a
// growth step: a shortage of slots is covered by whole multiples of the step,
// and beyond that the array grows by half its capacity, so that appending n
// elements one by one costs O(n) element moves whatever the step. When
// removals leave at least twice the step spare, the spare is cut back to the
// step plus the remainder.
//
// Elements that can move as raw memory (pointers, numbers) are moved with
// realloc; all others are moved one by one.
template <typename T>
class HVector {
 public:
  static constexpr int kDefaultGrowthStep = 10;

  explicit HVector(int growthStep = kDefaultGrowthStep)
      : growthStep_(growthStep > 0 ? growthStep : kDefaultGrowthStep) {}

  HVector(std::initializer_list<T> elements) : HVector() {
    Reserve(static_cast<int>(elements.size()));
    for (const T& element : elements) {
      Append(element);
    }
  }

  // A copy takes the count, the spare slots and the growth step of its source.
  HVector(const HVector& other) : growthStep_(other.growthStep_) {
    Allocate(other.Capacity());
    try {
      for (int i = 0; i < other.count_; ++i) {
        new (data_ + i) T(other.data_[i]);
        ++count_;
        --spare_;
      }
    } catch (...) {
      RemoveAll();
      throw;
    }
  }

  HVector(HVector&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        count_(std::exchange(other.count_, 0)),
        spare_(std::exchange(other.spare_, 0)),
        growthStep_(other.growthStep_) {}

  HVector& operator=(const HVector& other) {
    if (this != &other) {
      HVector copy(other);
      Swap(copy);
    }
    return *this;
  }

  HVector& operator=(HVector&& other) noexcept {
    if (this != &other) {
      HVector moved(std::move(other));
      Swap(moved);
    }
    return *this;
  }

  ~HVector() {
    DestroyRange(0, count_);
    Zanth_free(data_);
  }

  void Swap(HVector& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(count_, other.count_);
    std::swap(spare_, other.spare_);
    std::swap(growthStep_, other.growthStep_);
  }

  int Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  int Spare() const { return spare_; }
  int Capacity() const { return count_ + spare_; }
  int GrowthStep() const { return growthStep_; }

  T& operator[](int index) { return data_[index]; }
  const T& operator[](int index) const { return data_[index]; }
  T& Last() { return data_[count_ - 1]; }
  const T& Last() const { return data_[count_ - 1]; }

  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

  void Append(const T& element) {
    if (spare_ == 0 && IsInside(&element)) {
      T keep(element);  // growing would move the element out from under us
      Grow(1);
      EmplaceLast(std::move(keep));
      return;
    }
    Grow(1);
    EmplaceLast(element);
  }

  void Append(T&& element) {
    if (spare_ == 0 && IsInside(&element)) {
      T keep(std::move(element));
      Grow(1);
      EmplaceLast(std::move(keep));
      return;
    }
    Grow(1);
    EmplaceLast(std::move(element));
  }

  // Appends every element of `other`, in order.
  void Append(const HVector& other) {
    if (&other == this) {
      HVector copy(other);
      Append(copy);
      return;
    }
    Grow(other.count_);
    for (const T& element : other) {
      EmplaceLast(element);
    }
  }

  // Inserts before `index` (0 to Count()).
  // Moves `other`'s elements behind this vector's; `other` is left empty.
  void Append(HVector&& other) {
    if (&other == this) {
      HVector copy(other);
      Append(std::move(copy));
      return;
    }
    Grow(other.count_);
    for (T& element : other) {
      EmplaceLast(std::move(element));
    }
    other.RemoveAll();
  }

  void Insert(int index, const T& element) {
    T keep(element);
    Grow(1);
    EmplaceLast(std::move(keep));
    std::rotate(data_ + index, data_ + count_ - 1, data_ + count_);
  }

  // Removes `n` elements starting at `index`; the elements behind move up.
  void Remove(int index, int n = 1) {
    if (index < 0 || n <= 0 || index >= count_) {
      return;
    }
    n = std::min(n, count_ - index);
    std::move(data_ + index + n, data_ + count_, data_ + index);
    DestroyRange(count_ - n, count_);
    count_ -= n;
    spare_ += n;
    ShrinkSpare();
  }

  void RemoveLast() { Remove(count_ - 1); }

  // Removes every element and gives the storage back.
  void RemoveAll() {
    DestroyRange(0, count_);
    Zanth_free(data_);
    data_ = nullptr;
    count_ = 0;
    spare_ = 0;
  }

  // Makes room for at least `capacity` elements in all.
  void Reserve(int capacity) {
    if (capacity > Capacity()) {
      Resize(capacity);
    }
  }

  friend bool operator==(const HVector& a, const HVector& b) {
    return a.count_ == b.count_ && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  static constexpr bool kMovesAsRawMemory = std::is_trivially_copyable_v<T>;

  bool IsInside(const T* element) const {
    return std::less_equal<const T*>()(data_, element) &&
           std::less<const T*>()(element, data_ + count_);
  }

  template <typename U>
  void EmplaceLast(U&& element) {
    new (data_ + count_) T(std::forward<U>(element));
    ++count_;
    --spare_;
  }

  void Grow(int needed) {
    if (needed <= spare_) {
      return;
    }
    const int shortage = needed - spare_;
    const int stepGrowth = RoundUpToStep(shortage);
    const int geometricGrowth = RoundUpToStep(Capacity() / 2);
    Resize(Capacity() + std::max(stepGrowth, geometricGrowth));
  }

  int RoundUpToStep(int slots) const {
    return (slots + growthStep_ - 1) / growthStep_ * growthStep_;
  }

  void ShrinkSpare() {
    if (spare_ >= 2 * growthStep_) {
      Resize(count_ + growthStep_ + spare_ % growthStep_);
    }
  }

  void Allocate(int capacity) {
    data_ = capacity > 0 ? static_cast<T*>(Zanth_malloc(sizeof(T) * capacity)) : nullptr;
    count_ = 0;
    spare_ = capacity;
  }

  void Resize(int capacity) {
    if constexpr (kMovesAsRawMemory) {
      data_ = static_cast<T*>(Zanth_realloc(data_, sizeof(T) * capacity));
    } else {
      T* moved = static_cast<T*>(Zanth_malloc(sizeof(T) * capacity));
      int built = 0;
      try {
        for (; built < count_; ++built) {
          new (moved + built) T(std::move_if_noexcept(data_[built]));
        }
      } catch (...) {
        for (int i = 0; i < built; ++i) {
          moved[i].~T();
        }
        Zanth_free(moved);
        throw;
      }
      DestroyRange(0, count_);
      Zanth_free(data_);
      data_ = moved;
    }
    spare_ = capacity - count_;
  }

  void DestroyRange(int from, int to) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (int i = from; i < to; ++i) {
        data_[i].~T();
      }
    }
  }

  T* data_ = nullptr;
  int count_ = 0;
  int spare_ = 0;
  int growthStep_;
};
