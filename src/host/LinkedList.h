#pragma once

#include <list>

// A list of objects the host hands out, walked with a LinkedListIterator.
// The list does not own the objects.
template <typename T>
class LinkedList {
 public:
  void Add(T* item) { items_.push_back(item); }
  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }

 private:
  template <typename U>
  friend class LinkedListIterator;
  std::list<T*> items_;
};

// Reset, then Next until null.
template <typename T>
class LinkedListIterator {
 public:
  explicit LinkedListIterator(const LinkedList<T>& list) : list_(&list) { Reset(); }
  void Reset() { next_ = list_->items_.begin(); }
  T* Next() { return next_ == list_->items_.end() ? nullptr : *next_++; }

 private:
  const LinkedList<T>* list_;
  typename std::list<T*>::const_iterator next_;
};
