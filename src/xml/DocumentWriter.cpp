#include "xml/DocumentWriter.h"

#include <fcntl.h>
#include <libxml/xmlsave.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "files/SafeReplacement.h"
#include "xml/ErrorSink.h"

namespace MSXMLWrapper::writer {

namespace {

// Output stream handed to libxml2's serializer. It hands over a few kilobytes
// at a time; gathering them into large writes saves most of the system calls.
// Each large write is also sent on to the disk at once, so that the fsync
// before the rename has little left to wait for.
class Sink {
 public:
  Sink(int fd, const SaveProgress& progress) : fd_(fd), progress_(progress) {
    buffer_.reserve(kBufferBytes);
  }

  void Write(const char* data, std::size_t length) {
    if (buffer_.size() + length > kBufferBytes) {
      Flush();
    }
    if (length > kBufferBytes) {
      WriteOut(data, length);
    } else {
      buffer_.insert(buffer_.end(), data, data + length);
    }
  }

  long long BytesWritten() const {
    return static_cast<long long>(written_) + static_cast<long long>(buffer_.size());
  }

  // False when any write failed.
  bool Flush() {
    WriteOut(buffer_.data(), buffer_.size());
    buffer_.clear();
    return !failed_;
  }

 private:
  static constexpr std::size_t kBufferBytes = 1 << 20;

  void WriteOut(const char* data, std::size_t length) {
    std::size_t done = 0;
    while (!failed_ && done < length) {
      const ssize_t written = ::write(fd_, data + done, length - done);
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        failed_ = true;
        break;
      }
      done += static_cast<std::size_t>(written);
    }
    if (!failed_ && length > 0) {
      // Only starts the writeback; the fsync still decides. Ignored where unsupported.
      ::sync_file_range(fd_, written_, static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
      written_ += static_cast<off_t>(length);
      if (progress_) {
        progress_(static_cast<long long>(written_));
      }
    }
  }

  int fd_;
  const SaveProgress& progress_;
  off_t written_ = 0;  // bytes written so far: where the next write starts
  bool failed_ = false;
  std::vector<char> buffer_;
};

// Always claims success: a failure reported to libxml2 would be printed by it. The failure is
// noted instead and the save abandoned afterwards.
int WriteChunk(void* context, const char* data, int length) {
  static_cast<Sink*>(context)->Write(data, static_cast<std::size_t>(length > 0 ? length : 0));
  return length;
}

bool Serialize(xmlDocPtr doc, int fd, const SaveProgress& progress) {
  ErrorSink errors;
  Sink sink(fd, progress);
  xmlSaveCtxtPtr save = xmlSaveToIO(&WriteChunk, nullptr, &sink, "UTF-8", 0);
  if (save == nullptr) {
    return false;
  }
  const long written = xmlSaveDoc(save, doc);
  const int closed = xmlSaveClose(save);
  const bool flushed = sink.Flush();
  return written >= 0 && closed >= 0 && flushed && !errors.HasError();
}

int AppendChunk(void* context, const char* data, int length) {
  static_cast<std::string*>(context)->append(data,
                                             static_cast<std::size_t>(length > 0 ? length : 0));
  return length;
}

// The document as SaveDocument writes it, in memory: for one that is small.
std::string SerializedInMemory(xmlDocPtr doc) {
  ErrorSink errors;
  std::string text;
  xmlSaveCtxtPtr save = xmlSaveToIO(&AppendChunk, nullptr, &text, "UTF-8", 0);
  if (save == nullptr) {
    return std::string();
  }
  const long written = xmlSaveDoc(save, doc);
  const int closed = xmlSaveClose(save);
  return written >= 0 && closed >= 0 && !errors.HasError() ? text : std::string();
}

}  // namespace

struct DocumentStreamWriter::Output {
  explicit Output(const std::string& path) : file(path), sink(file.Descriptor(), noProgress) {}

  SaveProgress noProgress;
  TelmFiles::SafeReplacement file;
  Sink sink;
  xmlSaveCtxtPtr save = nullptr;
  // The serialized document with an empty root ("<Root a=\"1\"/>"), and the
  // two parts it is cut into around the children: the root's start and end tags.
  std::string empty;
  std::string start;
  std::string end;
  bool started = false;
  bool failed = false;
};

DocumentStreamWriter::DocumentStreamWriter(xmlDocPtr head, const std::string& path)
    : output_(std::make_unique<Output>(path)) {
  Output& out = *output_;
  const xmlNode* root = head == nullptr ? nullptr : xmlDocGetRootElement(head);
  out.empty = root == nullptr ? std::string() : SerializedInMemory(head);
  const std::size_t emptyTag = out.empty.rfind("/>");
  out.failed = out.file.Descriptor() < 0 || emptyTag == std::string::npos;
  if (out.failed) {
    return;
  }
  out.start = out.empty.substr(0, emptyTag) + ">";
  out.end = "</" + std::string(reinterpret_cast<const char*>(root->name)) + ">" +
            out.empty.substr(emptyTag + 2);
  out.save = xmlSaveToIO(&WriteChunk, nullptr, &out.sink, "UTF-8", 0);
  out.failed = out.save == nullptr;
}

DocumentStreamWriter::~DocumentStreamWriter() {
  if (output_->save != nullptr) {
    xmlSaveClose(output_->save);
  }
}

void DocumentStreamWriter::Add(const xmlNode* child) {
  Output& out = *output_;
  if (out.failed || child == nullptr) {
    return;
  }
  const ErrorSink errors;
  if (!out.started) {
    out.sink.Write(out.start.data(), out.start.size());
    out.started = true;
  }
  out.failed = xmlSaveTree(out.save, const_cast<xmlNodePtr>(child)) < 0 || errors.HasError();
}

bool DocumentStreamWriter::Finish() {
  Output& out = *output_;
  if (out.failed) {
    return false;
  }
  const ErrorSink errors;
  const int closed = xmlSaveClose(out.save);
  out.save = nullptr;
  const std::string& rest = out.started ? out.end : out.empty;
  out.sink.Write(rest.data(), rest.size());
  out.failed = closed < 0 || errors.HasError() || !out.sink.Flush();
  return !out.failed && out.file.Commit();
}

long long DocumentStreamWriter::BytesWritten() const {
  return output_->sink.BytesWritten();
}

bool SaveDocument(xmlDocPtr doc, const std::string& path, const SaveProgress& progress) {
  if (doc == nullptr) {
    return false;
  }
  TelmFiles::SafeReplacement file(path);
  return file.Descriptor() >= 0 && Serialize(doc, file.Descriptor(), progress) && file.Commit();
}

}  // namespace MSXMLWrapper::writer
