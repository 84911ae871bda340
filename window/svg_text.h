#pragma once

#include <QByteArray>

// Qt's SVG writer gives every piece of a text that QTextEngine shapes on its
// own (it cuts a line wherever the script changes: "Итерации ", "x ← ",
// "φ(", "x) = 10 − 24/x") a <text> element of its own, so an editor shows a
// title as four loose pieces. This joins each such row of pieces, adjacent
// elements with the same style on the same baseline, into one <text> whose
// later pieces are <tspan>s at their own x: drawn the same, edited as one.
QByteArray JoinTextRuns(const QByteArray& svg);
