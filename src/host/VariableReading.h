#pragma once

#include <cstddef>

#include "host/ZanthExport.h"

// The value lookup a host offers to readers in its own process, such as the
// Excel front end, which finds it at run time (dlsym) and needs no link to
// this library: plain C types only.
extern "C" {

enum ZanthReadingKind {
  ZANTH_NO_VALUE = 0,  // the moniker names nothing, or the variable has no value
  ZANTH_NUMBER = 1,    // `number` holds the value in the default unit set, `unit` its unit
  ZANTH_TEXT = 2,      // `text` holds the text (enumeration entry, object name, text)
};

// Reads the variable that the absolute `moniker` ("/E-100:Duty") names in the
// active case. `text` and `unit` receive zero-terminated UTF-8, cut at a
// character boundary to fit their capacity; either may be null with capacity 0.
ZANTH_API int Zanth_ReadVariable(const char* moniker, double* number, char* text,
                                 std::size_t textCapacity, char* unit, std::size_t unitCapacity);
}
