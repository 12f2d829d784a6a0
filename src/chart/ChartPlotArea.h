#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartElement.h"

#include <QList>
#include <memory>
#include <optional>

class ChartAnnotation;

// The area inside the plot-area frame where the data are drawn; it holds the annotations.
class ChartPlotArea : public ChartElement {
 public:
  ChartPlotArea() = default;
  ~ChartPlotArea() override;

  // None: the frame's fill shows through.
  const std::optional<ChartColor>& fill() const { return m_fill; }
  void setFill(const std::optional<ChartColor>& v);

  void addAnnotation(const std::shared_ptr<ChartAnnotation>& annotation);
  // Does nothing for an annotation that is not here.
  void removeAnnotation(const std::shared_ptr<ChartAnnotation>& annotation);
  const QList<std::shared_ptr<ChartAnnotation>>& annotations() const { return m_annotations; }

 private:
  std::optional<ChartColor> m_fill;
  QList<std::shared_ptr<ChartAnnotation>> m_annotations;
};
