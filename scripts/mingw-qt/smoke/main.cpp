// Uses a little of every library, so that the link needs all of them.
#include <qcustomplot.h>
#include <QApplication>
#include <QBuffer>
#include <QSvgGenerator>
#include <QTest>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCustomPlot plot;
  plot.addGraph()->setData({0.0, 1.0, 2.0}, {0.0, 1.0, 4.0});
  plot.rescaleAxes();
  QBuffer buffer;
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  {
    QCPPainter painter(&svg);
    plot.toPainter(&painter, 200, 100);
  }
  QTest::qWait(0);
  return buffer.data().contains("<svg") ? 0 : 1;
}
