#include "chart/ChartCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMaxSamplesPerSegment = 256;

int samplesFor(QPointF a, QPointF b, double maxStep) {
  const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
  if (!(maxStep > 0) || !std::isfinite(length)) return 1;
  return std::clamp(int(std::ceil(length / maxStep)), 1, kMaxSamplesPerSegment);
}

bool strictlyIncreasing(const QList<QPointF>& p) {
  for (qsizetype i = 1; i < p.size(); ++i) {
    if (!(p[i].x() > p[i - 1].x())) return false;
  }
  return true;
}

void monotoneCubic(const QList<QPointF>& p, double maxStep, QList<QPointF>& out) {
  const qsizetype n = p.size();
  QList<double> slope(n - 1), tangent(n);
  for (qsizetype i = 0; i + 1 < n; ++i) {
    slope[i] = (p[i + 1].y() - p[i].y()) / (p[i + 1].x() - p[i].x());
  }
  tangent[0] = slope[0];
  tangent[n - 1] = slope[n - 2];
  for (qsizetype i = 1; i + 1 < n; ++i) {
    tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0.0 : (slope[i - 1] + slope[i]) / 2;
  }
  for (qsizetype i = 0; i + 1 < n; ++i) {
    if (slope[i] == 0) {
      tangent[i] = tangent[i + 1] = 0;
      continue;
    }
    const double a = tangent[i] / slope[i], b = tangent[i + 1] / slope[i];
    const double s = a * a + b * b;
    if (s > 9) {
      const double t = 3 / std::sqrt(s);
      tangent[i] = t * a * slope[i];
      tangent[i + 1] = t * b * slope[i];
    }
  }
  out << p[0];
  for (qsizetype i = 0; i + 1 < n; ++i) {
    const double h = p[i + 1].x() - p[i].x();
    const int steps = samplesFor(p[i], p[i + 1], maxStep);
    for (int k = 1; k < steps; ++k) {
      const double t = double(k) / steps;
      const double t2 = t * t, t3 = t2 * t;
      const double y = (2 * t3 - 3 * t2 + 1) * p[i].y() + (t3 - 2 * t2 + t) * h * tangent[i] +
                       (-2 * t3 + 3 * t2) * p[i + 1].y() + (t3 - t2) * h * tangent[i + 1];
      out << QPointF(p[i].x() + t * h, y);
    }
    out << p[i + 1];
  }
}

void catmullRom(const QList<QPointF>& p, double maxStep, QList<QPointF>& out) {
  const qsizetype n = p.size();
  out << p[0];
  for (qsizetype i = 0; i + 1 < n; ++i) {
    const QPointF p0 = p[std::max<qsizetype>(i - 1, 0)], p1 = p[i], p2 = p[i + 1],
                  p3 = p[std::min(i + 2, n - 1)];
    const int steps = samplesFor(p1, p2, maxStep);
    for (int k = 1; k < steps; ++k) {
      const double t = double(k) / steps;
      const double t2 = t * t, t3 = t2 * t;
      out << 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                    (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
    }
    out << p2;
  }
}

void smoothRun(const QList<QPointF>& run, double maxStep, QList<QPointF>& out) {
  if (run.size() < 3) {
    out << run;
  } else if (strictlyIncreasing(run)) {
    monotoneCubic(run, maxStep, out);
  } else {
    catmullRom(run, maxStep, out);
  }
}

}  // namespace

namespace ChartCurve {

QList<QPointF> smoothCurve(const QList<QPointF>& points, double maxStep) {
  QList<QPointF> out;
  QList<QPointF> run;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const QPointF& p : points) {
    if (std::isfinite(p.x()) && std::isfinite(p.y())) {
      run << p;
      continue;
    }
    if (!run.isEmpty()) {
      smoothRun(run, maxStep, out);
      out << QPointF(nan, nan);
      run.clear();
    }
  }
  smoothRun(run, maxStep, out);
  if (!out.isEmpty() && std::isnan(out.last().x())) out.removeLast();
  return out;
}

}  // namespace ChartCurve
