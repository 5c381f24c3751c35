/*
 * Forwards each user-interface call to whatever CurrentSessionServices() returns at that moment,
 * so no session is remembered here. ErrorMsg first turns its printf arguments into one text.
 */
#include "host/UserInterface.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/SessionServices.h"

SignalFunction SignalWPFQFunc = nullptr;

void ErrorMsg(const char* format, ...) {
  if (format == nullptr) {
    return;
  }
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list measuring;
  va_copy(measuring, arguments);
  // Measuring uses up an argument list, hence the copy: the second vsnprintf needs one not yet
  // read.
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  // A formatting failure gives a negative length; the error is then still shown, with an empty
  // message.
  std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) {
    std::vsnprintf(message.data(), message.size() + 1, format, arguments);
  }
  va_end(arguments);
  CurrentSessionServices().ShowError(Text(std::move(message)));
}

void UserStatusReport(const char* text, int level, const char* colour) {
  CurrentSessionServices().StatusReport(Text(text), level, colour);
}

void UserStatusClear(int level) {
  CurrentSessionServices().StatusClear(level);
}

void ForceUpdateViews(Viewable* view) {
  CurrentSessionServices().UpdateViews(view);
}

bool OnMainThread() {
  return CurrentSessionServices().OnMainThread();
}

void WaitForTurn(int milliseconds) {
  CurrentSessionServices().WaitForTurn(milliseconds);
}

void YieldTime() {
  CurrentSessionServices().YieldTime();
}
