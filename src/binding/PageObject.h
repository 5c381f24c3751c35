#pragma once

#include "host/Text.h"
#include "host/Viewable.h"

namespace OrvexToExcelTransform {

// The host object of a worksheet page and its moniker "/" + relative moniker
// + "/", made once when the page is made. The object is the host's.
struct PageObject {
  explicit PageObject(Viewable* hostObject);

  Viewable* object;
  Text moniker;
};

}  // namespace OrvexToExcelTransform
