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

// What kind of variable a moniker names, for the details lookup.
enum ZanthVariableKind {
  ZANTH_KIND_NONE = 0,  // the moniker names no variable of the active case
  ZANTH_KIND_NUMBER = 1,
  ZANTH_KIND_TEXT = 2,
  ZANTH_KIND_ENUMERATION = 3,
  ZANTH_KIND_ATTACHMENT = 4,
};

// Everything a reader needs to show a variable and to write a value back.
// The caller sets `size` to sizeof(ZanthVariableDetails) as it knows it: a
// host fills only the members that size holds and sets `size` to what it
// filled, so a caller built before a member was added keeps working, and a
// caller of a newer form tells from `size` which members an older host left
// alone. Members are only ever added at the end.
struct ZanthVariableDetails {
  std::size_t size;
  int kind;         // a ZanthVariableKind
  int hasValue;     // 0 when the variable holds no value
  int state;        // 0 calculated, 1 specified, 2 adjustable (the other states read as these)
  double internal;  // a number in the case's internal unit
  double shown;     // the number in the active unit set: internal * scale + offset
  double scale;
  double offset;
  // Zero-terminated UTF-8, whole; valid until the next call on the same thread.
  const char* text;      // a text, an enumeration's entry, an attached object's name
  const char* quantity;  // a number's quantity; "" for a plain number
  const char* unit;      // a number's unit in the active unit set
  const char* unitSet;   // the active unit set's name
  // Added later; a caller that knows it checks `size` first.
  int decimals;  // the decimals a number's quantity is shown with; -1 when the host does not say
  // Added later still, for the bindings to tell when a path leads elsewhere;
  // a caller that knows them checks `size` first.
  int pathSteps;  // the attachment steps of the moniker's path (after its first object) taken
  // The names of the objects those steps led to, in order, each ended by a
  // NUL; valid like the texts above.
  const char* pathObjects;
};

// The size of the details before `decimals`: the smallest a host fills.
#define ZANTH_VARIABLE_DETAILS_FIRST_SIZE offsetof(ZanthVariableDetails, decimals)

// Fills `details` for the variable the absolute `moniker` names in the active
// case and returns its kind; ZANTH_KIND_NONE (with `details` cleared) when
// it names none. A `size` below ZANTH_VARIABLE_DETAILS_FIRST_SIZE is no form
// of the details: nothing is filled and ZANTH_KIND_NONE returned.
ZANTH_API int Zanth_ReadVariableDetails(const char* moniker, ZanthVariableDetails* details);
}
