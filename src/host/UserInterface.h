#pragma once

#include "host/Text.h"
#include "host/ZanthExport.h"

class Viewable;

// The host's user-interface services, delegated to the installed
// SessionServices.

// Shows a printf-style formatted error to the user and returns.
ZANTH_API void ErrorMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows `text` on the status line at `level`; `colour` may be null.
ZANTH_API void UserStatusReport(const char* text, int level, const char* colour);
ZANTH_API void UserStatusClear(int level);
// Redraws the displays of `view`; of every view when null.
ZANTH_API void ForceUpdateViews(Viewable* view);
ZANTH_API bool OnMainThread();
// Lets the user interface run for up to `milliseconds` (0: what is pending).
ZANTH_API void WaitForTurn(int milliseconds);
ZANTH_API void YieldTime();

// Set by an application whose user interface wants to be signalled
// directly from the main thread; null otherwise.
using SignalFunction = void (*)(int signal, int detail);
extern ZANTH_API SignalFunction SignalWPFQFunc;
