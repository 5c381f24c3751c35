/*
 * Keeps a stack of cell counters for each thread: a new budget becomes current and remembers the
 * outer one, which its destructor restores. Budgets must therefore end on their own thread, in
 * reverse order of creation.
 */
#include "writer/CellBudget.h"

#include <stdexcept>
#include <string>

#include "host/HostSettings.h"

namespace OrvexToExcelTransform {

namespace {

thread_local CellBudget* current = nullptr;

}  // namespace

CellBudget::CellBudget()
    : limit_(HostNumberSetting(kMaxDescriptionCellsSetting, kDefaultMaxDescriptionCells)),
      outer_(current) {
  current = this;
}

CellBudget::~CellBudget() {
  current = outer_;
}

void CellBudget::Spend() {
  CellBudget* budget = current;
  if (budget == nullptr) {
    return;
  }
  // With a limit of 100 the 100th cell passes and the 101st throws. Outer budgets are not charged.
  if (++budget->spent_ > budget->limit_) {
    throw std::length_error("the workbook description would hold more than " +
                            std::to_string(budget->limit_) +
                            " cells, the most the host allows; nothing was written");
  }
}

}  // namespace OrvexToExcelTransform
