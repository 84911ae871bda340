/*
 * Decodes report lines straight into one growing string, which a flush inserts at the memo's end
 * and then empties for reuse.
 */
#include "window/report_buffer.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace window {

void TReportBuffer::Append(const std::string& line) {
  const qsizetype start = Pending_.size();
  // Room for the decoder's upper bound and the newline; the unused tail is cut off below.
  Pending_.resize(start + Utf8_.requiredSpace(static_cast<qsizetype>(line.size())) + 1);
  QChar* end = Utf8_.appendToBuffer(
      Pending_.data() + start, QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
  *end++ = u'\n';
  Pending_.resize(end - Pending_.constData());
}

void TReportBuffer::FlushInto(QPlainTextEdit& memo) {
  if (Pending_.isEmpty()) {
    return;
  }
  QTextDocument* document = memo.document();
  const bool undoRedo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  QTextCursor cursor = memo.textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(Pending_);
  document->setUndoRedoEnabled(undoRedo);
  Pending_.clear();
  // textCursor() returned a copy, so the memo's own caret is moved only here.
  memo.setTextCursor(cursor);
  memo.ensureCursorVisible();
}

}  // namespace window
