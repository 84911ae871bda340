#pragma once

#include <qcustomplot.h>
#include <QSharedPointer>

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

// Whether two of the labels are the same text.
bool HasRepeatedLabel(const QVector<QString>& labels);
