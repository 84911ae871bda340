#pragma once

#include <qcustomplot.h>
#include <QSharedPointer>

namespace window {

// Tickers whose labels never repeat: a label reads one tick only, at any
// zoom. QCustomPlot writes every label of an axis at one precision, so two
// nearby ticks can read the same (a logarithmic axis zoomed within a decade
// falls back to linear ticks, 0.2 and 0.25 both "2·10⁻¹"); these write the
// labels with as many more digits as it takes to tell them apart.

// The cobweb's axes: QCustomPlot's own ticks.
QSharedPointer<QCPAxisTicker> MakeLinearTicker();
// The steps axis: whole numbers of steps.
QSharedPointer<QCPAxisTicker> MakeStepTicker();
// The deviations: powers of ten.
QSharedPointer<QCPAxisTicker> MakeLogTicker();

// The label QCustomPlot typesets as a power of ten ("2,5·10⁻³") for a tick
// that label, the locale's own text of it, writes with an exponent in a form
// QCustomPlot does not read ("2,5E-03" in ru_RU, "2,5×10^−03" in sv_SE): the
// mantissa in the locale's sign and decimal separator, then "e", the sign
// and the digits of the exponent. Any other label is returned as it is.
// Every ticker here writes its labels through it.
QString TypesetPowerLabel(const QString& label, double tick, const QLocale& locale,
                          QChar formatChar, int precision);

// Whether two of the labels are the same text.
bool HasRepeatedLabel(const QVector<QString>& labels);

}  // namespace window
