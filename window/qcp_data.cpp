#include "window/qcp_data.h"

namespace window {

void SetPoints(QCPGraph* graph, const std::vector<plot::TPoint>& points) {
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(points.size()));
  for (const plot::TPoint& point : points) {
    data.append(QCPGraphData(point.X, point.Y));
  }
  graph->data()->set(data, true);
}

// A vertex equal to the one before adds nothing to a polyline but the cost
// of a join: a run that settles on its fixed point repeats one vertex
// thousands of times.
void SetPoints(QCPCurve* curve, const std::vector<plot::TPoint>& points) {
  QVector<QCPCurveData> data;
  data.reserve(static_cast<qsizetype>(points.size()));
  double t = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const plot::TPoint& point = points[i];
    if (i > 0 && point.X == points[i - 1].X && point.Y == points[i - 1].Y) {
      continue;
    }
    data.append(QCPCurveData(t, point.X, point.Y));
    t += 1;
  }
  curve->data()->set(data, true);
}

}  // namespace window
