/*
 * Rereads a saved XML description as a stream and writes an indented copy, which is committed only
 * when all of it succeeded. A libxml2 reader feeds IndentingCopy one node at a time; the writer
 * passes its bytes through WriteToFile to the descriptor of a SafeReplacement. The writer is freed
 * before the outcome is judged, because freeing it can still push out bytes, and the commit comes
 * after that. Failures to read, write or commit are raised as an InputError.
 */
#include "DescriptionIndent.h"

#include <fcntl.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "AppError.h"
#include "Wording.h"
#include "files/SafeReplacement.h"

namespace {

struct ReaderCloser {
  void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};
struct WriterCloser {
  void operator()(xmlTextWriterPtr writer) const { xmlFreeTextWriter(writer); }
};
using Reader = std::unique_ptr<xmlTextReader, ReaderCloser>;
using Writer = std::unique_ptr<xmlTextWriter, WriterCloser>;

// Handed to libxml2 as the context of WriteToFile, so it must outlive the writer.
struct FileOutput {
  int fd = -1;
  bool failed = false;
};

// libxml2 expects the number of bytes taken, or -1. A write may take only a part: if 6 of 10 bytes
// go, done becomes 6 and the next round offers the last 4. A call interrupted by a signal is
// repeated.
int WriteToFile(void* context, const char* data, int length) {
  auto* output = static_cast<FileOutput*>(context);
  for (int done = 0; done < length;) {
    const ssize_t written =
        ::write(output->fd, data + done, static_cast<std::size_t>(length - done));
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      output->failed = true;
      return -1;
    }
    done += static_cast<int>(written);
  }
  return length;
}

// libxml2 calls this when the buffer closes; the descriptor belongs to the SafeReplacement, which
// has yet to commit.
int KeepFileOpen(void*) {
  return 0;
}

// Copies the reader's nodes to the writer, which puts every element on a
// line of its own and leaves an element that holds only a text as it is. An
// element whose text is followed by elements (mixed content, which the
// description never has) is copied as it stands from that text on: white
// space added there would change the text.
class IndentingCopy {
 public:
  IndentingCopy(xmlTextReaderPtr reader, xmlTextWriterPtr writer)
      : reader_(reader), writer_(writer) {}

  // False when the input is not well-formed or a write failed.
  bool Run() {
    bool ok = xmlTextWriterStartDocument(writer_, nullptr, "UTF-8", nullptr) >= 0;
    int read = 0;
    while (ok && (read = xmlTextReaderRead(reader_)) == 1) {
      ok = CopyNode();
    }
    // A read result of 0 is the end of the input, -1 a parse error. The ok flag covers a start
    // that failed or a node that could not be copied.
    return ok && read == 0 && xmlTextWriterEndDocument(writer_) >= 0;
  }

 private:
  bool CopyNode() {
    switch (xmlTextReaderNodeType(reader_)) {
      case XML_READER_TYPE_ELEMENT:
        return CopyStartElement();
      case XML_READER_TYPE_END_ELEMENT:
        return EndElement();
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        MarkText();
        return xmlTextWriterWriteString(writer_, xmlTextReaderConstValue(reader_)) >= 0;
      case XML_READER_TYPE_CDATA:
        MarkText();
        return xmlTextWriterWriteCDATA(writer_, xmlTextReaderConstValue(reader_)) >= 0;
      case XML_READER_TYPE_COMMENT:
        return xmlTextWriterWriteComment(writer_, xmlTextReaderConstValue(reader_)) >= 0;
      case XML_READER_TYPE_PROCESSING_INSTRUCTION:
        return xmlTextWriterWritePI(writer_, xmlTextReaderConstName(reader_),
                                    xmlTextReaderConstValue(reader_)) >= 0;
      default:
        return true;  // white space between elements: the indentation replaces it
    }
  }

  bool CopyStartElement() {
    // Runs before the new element is pushed, so the size is the parent's depth: for a child that
    // follows text in an element at depth 3, unindentedFrom_ becomes 3. Deeper elements leave it
    // alone, so only the end of that parent restores the indentation.
    if (!holdsText_.empty() && holdsText_.back() && unindentedFrom_ == 0) {
      xmlTextWriterSetIndent(writer_, 0);
      unindentedFrom_ = holdsText_.size();
    }
    // Asked before the attributes are visited: once the reader stands on an attribute, it no
    // longer answers for the element.
    const bool empty = xmlTextReaderIsEmptyElement(reader_) == 1;
    bool ok = xmlTextWriterStartElement(writer_, xmlTextReaderConstName(reader_)) >= 0;
    while (ok && xmlTextReaderMoveToNextAttribute(reader_) == 1) {
      ok = xmlTextWriterWriteAttribute(writer_, xmlTextReaderConstName(reader_),
                                       xmlTextReaderConstValue(reader_)) >= 0;
    }
    if (!ok) {
      return false;
    }
    // The reader gives no end node for an empty element, so it is closed here and not pushed.
    if (empty) {
      return xmlTextWriterEndElement(writer_) >= 0;
    }
    holdsText_.push_back(false);
    return true;
  }

  bool EndElement() {
    bool ok = xmlTextWriterFullEndElement(writer_) >= 0;
    // Compared before the pop, while the size still counts the element that is ending. The line
    // break is written by hand, because the writer adds none after an end tag while its
    // indentation is off.
    if (unindentedFrom_ != 0 && unindentedFrom_ == holdsText_.size()) {
      unindentedFrom_ = 0;
      xmlTextWriterSetIndent(writer_, 1);
      ok = ok && xmlTextWriterWriteRaw(writer_, BAD_CAST "\n") >= 0;
    }
    if (!holdsText_.empty()) {
      holdsText_.pop_back();
    }
    return ok;
  }

  void MarkText() {
    if (!holdsText_.empty()) {
      holdsText_.back() = true;
    }
  }

  xmlTextReaderPtr reader_;
  xmlTextWriterPtr writer_;
  std::vector<bool> holdsText_;     // per open element
  std::size_t unindentedFrom_ = 0;  // the depth of the mixed element being copied as it stands
};

}  // namespace

void IndentDescription(const std::string& path, ProgressDisplay& display) {
  display.StartPhase("Indenting the description " + path);
  const auto fail = [&](const std::string& why) {
    display.ClearLine();
    return InputError("the description " + path + " was written, but could not be indented: " +
                      why + "; it is left on one line");
  };
  Reader reader(xmlReaderForFile(path.c_str(), nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (reader == nullptr) {
    throw fail("it cannot be read");
  }
  TelmFiles::SafeReplacement file(path);
  if (!file.Ready()) {
    throw fail(file.Problem());
  }
  FileOutput output;
  output.fd = file.Descriptor();
  bool ok = false;
  {
    xmlOutputBufferPtr buffer =
        xmlOutputBufferCreateIO(&WriteToFile, &KeepFileOpen, &output, nullptr);
    Writer writer(buffer == nullptr ? nullptr : xmlNewTextWriter(buffer));
    // A writer that was created owns the buffer and closes it; if creating it failed, the buffer
    // still has to be closed here.
    if (writer == nullptr && buffer != nullptr) {
      xmlOutputBufferClose(buffer);
    }
    if (writer != nullptr) {
      xmlTextWriterSetIndent(writer.get(), 1);
      xmlTextWriterSetIndentString(writer.get(), BAD_CAST "  ");
      ok = IndentingCopy(reader.get(), writer.get()).Run() && xmlTextWriterFlush(writer.get()) >= 0;
    }
  }
  // A failed write makes ok false as well, so output.failed decides which reason is given.
  if (!ok || output.failed) {
    throw fail(output.failed ? "writing it failed (is the disk full?)"
                             : "it is not well-formed XML");
  }
  if (!file.Commit()) {
    throw fail(file.Problem());
  }
  std::error_code ignored;
  display.EndPhase("Indented the description " + path + ": " +
                   ByteSize(static_cast<long long>(std::filesystem::file_size(path, ignored))));
}
