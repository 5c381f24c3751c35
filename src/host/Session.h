#pragma once

#include "host/FNPromptStruct.h"
#include "host/FileName.h"
#include "host/ZanthExport.h"

// Asks the user for a file.
class ZANTH_API FilePicker {
 public:
  // The chosen file; its path is the empty text when the user cancelled.
  FileName ChooseFileName(const FNPromptStruct& prompt);
};

// The user's session with the host.
class ZANTH_API Session {
 public:
  FilePicker& GetFilePicker() { return filePicker_; }

 private:
  FilePicker filePicker_;
};

ZANTH_API Session* pSession();
