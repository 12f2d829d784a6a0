#include "chart/ChartCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMaxSamplesPerSegment = 256;

using ChartCurve::Sampling;

// Appends the samples of one piece after its start point, up to and including its end point;
// their number follows the piece's length along the curve, estimated on a coarse polyline, within
// the view's budget for the piece's visible extent along x.
template <typename Piece>
void sample(const Piece& at, const Sampling& sampling, QList<QPointF>& out) {
  const QPointF end = at(1.0);
  int steps = 1;
  if (sampling.maxStep > 0) {
    constexpr int kProbe = 16;
    double length = 0;
    QPointF previous = at(0.0);
    const QPointF start = previous;
    const QPointF chord = end - start;
    const double chordLength = std::hypot(chord.x(), chord.y());
    double deviation = 0;
    double minX = previous.x(), maxX = previous.x();
    for (int k = 1; k <= kProbe; ++k) {
      const QPointF p = at(double(k) / kProbe);
      length += std::hypot(p.x() - previous.x(), p.y() - previous.y());
      if (chordLength > 0) {
        const QPointF d = p - start;
        deviation =
            std::max(deviation, std::abs(chord.x() * d.y() - chord.y() * d.x()) / chordLength);
      }
      minX = std::min(minX, p.x());
      maxX = std::max(maxX, p.x());
      previous = p;
    }
    if (std::isfinite(length)) {
      double wanted = std::ceil(length / sampling.maxStep);
      // Chords of n equal pieces stray from a gently bending curve by about 1/n^2 of its
      // deviation from the whole chord.
      if (sampling.flatness > 0 && chordLength > 0) {
        wanted = std::min(wanted, std::ceil(std::sqrt(deviation / sampling.flatness)));
      }
      if (sampling.verticesPerX > 0) {
        const double visible =
            std::min(maxX, sampling.visibleMaxX) - std::max(minX, sampling.visibleMinX);
        wanted = std::min(wanted, std::ceil(std::max(0.0, visible) * sampling.verticesPerX));
      }
      steps = int(std::clamp(wanted, 1.0, double(kMaxSamplesPerSegment)));
    }
  }
  for (int k = 1; k < steps; ++k) out << at(double(k) / steps);
  out << end;
}

bool strictlyIncreasing(const QList<QPointF>& p) {
  for (qsizetype i = 1; i < p.size(); ++i) {
    if (!(p[i].x() > p[i - 1].x())) return false;
  }
  return true;
}

void monotoneCubic(const QList<QPointF>& p, const Sampling& sampling, QList<QPointF>& out) {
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
    // The ends are the points themselves, exactly, so hit tests and the line agree.
    auto at = [&, i, h](double t) {
      if (t >= 1.0) return p[i + 1];
      const double t2 = t * t, t3 = t2 * t;
      const double y = (2 * t3 - 3 * t2 + 1) * p[i].y() + (t3 - 2 * t2 + t) * h * tangent[i] +
                       (-2 * t3 + 3 * t2) * p[i + 1].y() + (t3 - t2) * h * tangent[i + 1];
      return QPointF(p[i].x() + t * h, y);
    };
    sample(at, sampling, out);
  }
}

void catmullRom(const QList<QPointF>& p, const Sampling& sampling, QList<QPointF>& out) {
  const qsizetype n = p.size();
  out << p[0];
  for (qsizetype i = 0; i + 1 < n; ++i) {
    const QPointF p0 = p[std::max<qsizetype>(i - 1, 0)], p1 = p[i], p2 = p[i + 1],
                  p3 = p[std::min(i + 2, n - 1)];
    auto at = [=](double t) {
      if (t >= 1.0) return p2;
      const double t2 = t * t, t3 = t2 * t;
      return 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                    (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
    };
    sample(at, sampling, out);
  }
}

void smoothRun(const QList<QPointF>& run, const Sampling& sampling, QList<QPointF>& out) {
  if (run.size() < 3) {
    out << run;
  } else if (strictlyIncreasing(run)) {
    monotoneCubic(run, sampling, out);
  } else {
    catmullRom(run, sampling, out);
  }
}

}  // namespace

namespace ChartCurve {

QList<QPointF> smoothCurve(const QList<QPointF>& points, const Sampling& sampling) {
  QList<QPointF> out;
  QList<QPointF> run;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const QPointF& p : points) {
    if (std::isfinite(p.x()) && std::isfinite(p.y())) {
      run << p;
      continue;
    }
    if (!run.isEmpty()) {
      smoothRun(run, sampling, out);
      out << QPointF(nan, nan);
      run.clear();
    }
  }
  smoothRun(run, sampling, out);
  if (!out.isEmpty() && std::isnan(out.last().x())) out.removeLast();
  return out;
}

}  // namespace ChartCurve
