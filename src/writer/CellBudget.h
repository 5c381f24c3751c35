#pragma once

#include <cstdint>

// The most cells one workbook description may hold, as the host allows
// (host/HostSettings.h), counted as its cells are written: a small template
// that asks for a vast table stops with a clear message before it exhausts
// the host's memory.
namespace OrvexToExcelTransform {

class CellBudget {
 public:
  // Counts the cells written on this thread while it lives, up to the host's limit.
  CellBudget();
  CellBudget(const CellBudget&) = delete;
  CellBudget& operator=(const CellBudget&) = delete;
  ~CellBudget();

  // One cell more for the description being written on this thread, if one is counted;
  // raises std::length_error, saying the limit, once there would be more than it allows.
  static void Spend();

 private:
  std::int64_t limit_;
  std::int64_t spent_ = 0;
  CellBudget* outer_;
};

}  // namespace OrvexToExcelTransform
