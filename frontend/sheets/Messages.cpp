/*
 * Queues each message as fixed text through SheetCells::WriteText; kOverflows keeps a long message
 * from widening its column.
 */
#include "sheets/Messages.h"

namespace TelmFrontEnd {

void WriteMessages(SheetCells& sheet, const std::vector<MessageDescription>& messages,
                   CellStyles& styles) {
  for (const MessageDescription& message : messages) {
    sheet.WriteText(message.top, message.left, message.text, styles.Message(), "messages",
                    TextWidth::kOverflows);
  }
}

}  // namespace TelmFrontEnd
