#pragma once

#include <utility>

#include "host/HVector.h"

namespace OrvexToExcelTransform {

// `array`'s elements moved into storage for exactly their count. A data
// source keeps its arrays as long as its page lives, and a copy of an array
// takes its spare slots along: what is kept is made to fit once it is built.
template <typename T>
HVector<T> FittedToCount(HVector<T>&& array) {
  if (array.Spare() == 0) {
    return std::move(array);
  }
  HVector<T> fitted(array.GrowthStep());
  fitted.Reserve(array.Count());
  fitted.Append(std::move(array));
  return fitted;
}

}  // namespace OrvexToExcelTransform
