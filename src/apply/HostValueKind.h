#pragma once

#include "host/VariableReading.h"
#include "xlsx/bindings/BindingsForm.h"

namespace TelmApply {

// The bindings' kind of value of a ZanthVariableKind, as the host's details lookup returns it.
inline TelmXlsx::ValueKind ValueKindOfHostKind(int hostKind) {
  switch (hostKind) {
    case ZANTH_KIND_NUMBER:
      return TelmXlsx::ValueKind::kNumber;
    case ZANTH_KIND_TEXT:
      return TelmXlsx::ValueKind::kText;
    case ZANTH_KIND_ENUMERATION:
      return TelmXlsx::ValueKind::kEnumeration;
    case ZANTH_KIND_ATTACHMENT:
      return TelmXlsx::ValueKind::kAttachment;
    default:
      return TelmXlsx::ValueKind::kUnknown;
  }
}

}  // namespace TelmApply
