#pragma once

#include <memory>

#include "host/Text.h"
#include "host/VarDescription.h"

namespace OrvexToExcelTransform {

// A moniker a data source keeps but never changes in place, and that is
// often empty: held once and shared by the copies Clone makes, one pointer
// while it is empty. Giving it another moniker replaces the shared one.
class SharedVarDescription {
 public:
  SharedVarDescription() = default;
  // `moniker` read as VarDescription(moniker, 0) reads it.
  explicit SharedVarDescription(const Text& moniker);
  explicit SharedVarDescription(VarDescription description);

  const VarDescription& Get() const { return held_ ? *held_ : Empty(); }
  bool IsEmpty() const { return Get().IsEmpty(); }

 private:
  static const VarDescription& Empty();

  std::shared_ptr<const VarDescription> held_;  // null for the default description
};

}  // namespace OrvexToExcelTransform
