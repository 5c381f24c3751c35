#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The objects a bound cell's moniker's attachment steps led to, one a step,
// held in one pointer: most of a workbook's millions of cells have none, and
// an empty list of names would take three times the room for each.
namespace TelmXlsx {

class PathObjects {
 public:
  using value_type = std::string;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;

  PathObjects() = default;
  PathObjects(std::vector<std::string> names) { *this = std::move(names); }  // NOLINT
  PathObjects(const PathObjects& other) { *this = other; }
  PathObjects(PathObjects&&) noexcept = default;
  PathObjects& operator=(const PathObjects& other) {
    if (this != &other) {
      names_ = other.names_ ? std::make_unique<std::vector<std::string>>(*other.names_) : nullptr;
    }
    return *this;
  }
  PathObjects& operator=(PathObjects&&) noexcept = default;
  PathObjects& operator=(std::vector<std::string> names) {
    names_ = names.empty() ? nullptr : std::make_unique<std::vector<std::string>>(std::move(names));
    return *this;
  }
  ~PathObjects() = default;

  std::size_t size() const { return names_ ? names_->size() : 0; }
  bool empty() const { return size() == 0; }
  const std::string& operator[](std::size_t step) const { return (*names_)[step]; }
  void push_back(std::string name) {
    if (!names_) {
      names_ = std::make_unique<std::vector<std::string>>();
    }
    names_->push_back(std::move(name));
  }
  const_iterator begin() const { return Held().begin(); }
  const_iterator end() const { return Held().end(); }
  std::vector<std::string> Names() const { return names_ ? *names_ : std::vector<std::string>(); }

  friend bool operator==(const PathObjects& a, const std::vector<std::string>& b) {
    return a.Names() == b;
  }
  friend bool operator==(const PathObjects& a, const PathObjects& b) {
    return a.Names() == b.Names();
  }

 private:
  const std::vector<std::string>& Held() const {
    static const std::vector<std::string> kNone;
    return names_ ? *names_ : kNone;
  }

  std::unique_ptr<std::vector<std::string>> names_;
};

}  // namespace TelmXlsx
