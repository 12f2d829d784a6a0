#pragma once

#include <memory>

class ChartGraph;

// A graph's copy for drawing an output after the graph has moved on: everything that is drawn
// (paddings, title, frame, ranges, axes, plots with their records, legend, annotations), and
// none of the delegates, data sources or display callbacks. A change of the graph made later
// (a zoom, a legend click, a resize, points reloaded or torn down) does not reach the copy. The
// copy shares nothing with the graph that drawing changes, not even the label formatters, so that
// it may be drawn on another thread while the graph is drawn on its own.
class ChartGraphCopy {
 public:
  static std::shared_ptr<const ChartGraph> of(const ChartGraph& graph);
};
