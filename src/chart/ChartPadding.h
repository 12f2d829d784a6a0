#pragma once

// Insets in points.
struct ChartPadding {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ChartPadding&) const = default;
};
