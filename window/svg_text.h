#pragma once

#include <QByteArray>

namespace window {

// Qt's SVG writer gives every piece of a text that QTextEngine shapes on its
// own (it cuts a line wherever the script changes: "Итерации ", "x ← ",
// "φ(", "x) = 10 − 24/x") a <text> element of its own, so an editor shows a
// title as four loose pieces. This joins each such row of pieces, adjacent
// elements with the same style on the same baseline, into one <text> whose
// later pieces are <tspan>s at their own x: drawn the same, edited as one.
QByteArray JoinTextRuns(const QByteArray& svg);

// Qt's SVG writer names the one family a font asks for (here the family the
// system drew with); a viewer that lacks it falls back to a default of its
// own, often a serif face. This names a generic family after it in every
// font-family attribute, as CSS lists them: font-family="DejaVu Sans"
// becomes font-family="'DejaVu Sans', sans-serif". The plot's texts are all
// set in a sans-serif face, so that is the generic family.
QByteArray WithGenericFamily(const QByteArray& svg);

}  // namespace window
