/*
 * Passes file prompts to whichever session services are installed at the time of the call.
 */
#include "host/Session.h"

#include "host/SessionServices.h"

FileName FilePicker::ChooseFileName(const FNPromptStruct& prompt) {
  return FileName(CurrentSessionServices().ChooseFileName(prompt));
}

Session* pSession() {
  static Session session;
  return &session;
}
