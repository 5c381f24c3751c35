#pragma once

#include <cstdio>

// The workbook library prints its own complaints on standard error
// ("[ERROR] workbook_close(): ..."), in words that are not the front end's
// and in the middle of the host's display. While a LibraryOutputSilencer
// lives they go nowhere; the front end reports every failure in its own
// words from the library's return codes. Standard error is one stream for
// the whole process: hosts that print while the front end works keep their
// own handle on it (as the program's terminal display does).
namespace TelmFrontEnd {

class LibraryOutputSilencer {
 public:
  LibraryOutputSilencer();
  LibraryOutputSilencer(const LibraryOutputSilencer&) = delete;
  LibraryOutputSilencer& operator=(const LibraryOutputSilencer&) = delete;
  ~LibraryOutputSilencer();

 private:
  std::FILE* original_;
  std::FILE* nowhere_;
};

}  // namespace TelmFrontEnd
