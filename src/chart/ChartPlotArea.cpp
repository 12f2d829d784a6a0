#include "chart/ChartPlotArea.h"

#include "chart/ChartAnnotation.h"

ChartPlotArea::~ChartPlotArea() {
  for (const auto& a : m_annotations) a->setOwner(nullptr);
}

void ChartPlotArea::setFill(const std::optional<ChartColor>& v) { assign(m_fill, v); }

void ChartPlotArea::addAnnotation(const std::shared_ptr<ChartAnnotation>& annotation) {
  if (!annotation || m_annotations.contains(annotation)) return;
  m_annotations << annotation;
  annotation->setOwner(this);
  setNeedsOverlayDisplay();
}

void ChartPlotArea::removeAnnotation(const std::shared_ptr<ChartAnnotation>& annotation) {
  if (!annotation || !m_annotations.removeOne(annotation)) return;
  annotation->setOwner(nullptr);
  setNeedsOverlayDisplay();
}
