#include "window/plot_ticks.h"

#include <QSet>

namespace window {

namespace {

// The most digits a label needs: 17 significant digits tell any two
// doubles apart.
constexpr int MaxPrecision = 17;

template <class TBase>
class TDistinctLabels : public TBase {
 protected:
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                       int precision) override {
    return TypesetPowerLabel(TBase::getTickLabel(tick, locale, formatChar, precision), tick, locale,
                             formatChar, precision);
  }

 public:
  void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                QVector<double>& ticks, QVector<double>* subTicks,
                QVector<QString>* tickLabels) override {
    TBase::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
    // Ticks that are one number (a range narrower than the tick step can
    // round to) are one tick.
    const auto end = std::unique(ticks.begin(), ticks.end());
    // Merging leaves more labels than ticks, so the labels are built anew to pair up by index.
    if (end != ticks.end()) {
      ticks.erase(end, ticks.end());
      if (tickLabels != nullptr) {
        *tickLabels = this->createLabelVector(ticks, locale, formatChar, precision);
      }
    }
    if (tickLabels == nullptr) {
      return;
    }
    // Stops at the first precision without repeats: 0.21 and 0.24 both read 2e-1 at precision 0,
    // but 2.1e-1 and 2.4e-1 at 1.
    for (int more = precision + 1; more <= MaxPrecision && HasRepeatedLabel(*tickLabels); ++more) {
      *tickLabels = this->createLabelVector(ticks, locale, formatChar, more);
    }
  }
};

}  // namespace

QString TypesetPowerLabel(const QString& label, double tick, const QLocale& locale,
                          QChar formatChar, int precision) {
  // QCustomPlot typesets a power of ten only where it finds "e" after a
  // digit, followed by an ASCII sign and digits: the C locale's form.
  // Most locales write "E" ("1E-01" in de_DE and ru_RU), some "×10^" with
  // the minus U+2212 (sv_SE); those labels would be shown as they are.
  if (locale.exponential() == QStringLiteral("e")) {
    return label;
  }
  const QString plain = QLocale::c().toString(tick, formatChar.toLatin1(), precision);
  const qsizetype e = plain.indexOf(u'e');
  if (e <= 0) {
    return label;
  }
  // The mantissa with the locale's sign and decimal separator, as the
  // labels without a power have them; the exponent as QCustomPlot reads it.
  QString mantissa = plain.left(e);
  mantissa.replace(u'.', locale.decimalPoint());
  if (mantissa.startsWith(u'-')) {
    mantissa.replace(0, 1, locale.negativeSign());
  }
  return mantissa + plain.mid(e);
}

bool HasRepeatedLabel(const QVector<QString>& labels) {
  QSet<QString> seen;
  for (const QString& label : labels) {
    if (seen.contains(label)) {
      return true;
    }
    seen.insert(label);
  }
  return false;
}

QSharedPointer<QCPAxisTicker> MakeLinearTicker() {
  return QSharedPointer<TDistinctLabels<QCPAxisTicker>>::create();
}

QSharedPointer<QCPAxisTicker> MakeStepTicker() {
  auto ticker = QSharedPointer<TDistinctLabels<QCPAxisTickerFixed>>::create();
  ticker->setTickStep(1);
  // Zoomed out, the step grows to a whole multiple of 1, so ticks stay on whole numbers.
  ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
  return ticker;
}

QSharedPointer<QCPAxisTicker> MakeLogTicker() {
  auto ticker = QSharedPointer<TDistinctLabels<QCPAxisTickerLog>>::create();
  ticker->setLogBase(10);
  ticker->setSubTickCount(0);
  return ticker;
}

}  // namespace window
