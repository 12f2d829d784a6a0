#pragma once

#include <utility>

// A part of a chart that asks its owner to redraw when it changes. Elements are not copied: the
// graph and the elements it holds refer to each other.
class ChartElement {
 public:
  ChartElement() = default;
  virtual ~ChartElement() = default;
  ChartElement(const ChartElement&) = delete;
  ChartElement& operator=(const ChartElement&) = delete;

  // Marks the chart as needing a redraw.
  virtual void setNeedsDisplay() {
    if (m_owner) m_owner->setNeedsDisplay();
  }
  // Marks what is drawn over the chart (the plot area's annotations) as needing a redraw; the
  // chart beneath them is unchanged.
  virtual void setNeedsOverlayDisplay() {
    if (m_owner) m_owner->setNeedsOverlayDisplay();
  }
  ChartElement* owner() const { return m_owner; }
  void setOwner(ChartElement* owner) { m_owner = owner; }

 protected:
  // Stores a shown value and asks for a redraw.
  template <typename T, typename V>
  void assign(T& field, V&& value) {
    field = std::forward<V>(value);
    setNeedsDisplay();
  }

 private:
  ChartElement* m_owner = nullptr;
};
