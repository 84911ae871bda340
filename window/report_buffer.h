#pragma once

#include <QString>
#include <QStringDecoder>
#include <string>

class QPlainTextEdit;

namespace window {

// The report lines of one press, gathered and handed to the memo in one
// step: nothing repaints during a click, and one insertion costs a fraction
// of appending line by line. Lines are UTF-8, decoded in place with no
// temporary string: a long report has thousands of them.
class TReportBuffer {
 public:
  void Clear() { Pending_.clear(); }
  void Append(const std::string& line);

  // Puts the gathered lines into the memo, leaving the caret and the view at
  // the end of the report, where appending line by line would leave them.
  // The memo was cleared when the press began; one insertion at its caret,
  // kept out of the undo history as setPlainText would keep it, costs less
  // than setPlainText and then moving the caret to the end.
  void FlushInto(QPlainTextEdit& memo);

 private:
  QStringDecoder Utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
  QString Pending_;
};

}  // namespace window
