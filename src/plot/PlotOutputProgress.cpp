/*
 * Keeps a small frame with a label and a bar in the top right corner of the widget it lies over.
 * The constructor, setSlot() and the event filter all go through place(), which works out the
 * position afresh from the parent's width, the size hint and the slot.
 */
#include "plot/PlotOutputProgress.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSteps = 1000;
// From the chart's edges and between the panels.
constexpr int kMargin = 8;

}  // namespace

PlotOutputProgress::PlotOutputProgress(const QString& text, QWidget* over)
    : QFrame(over), m_label(new QLabel(text, this)), m_bar(new QProgressBar(this)) {
  setObjectName(QStringLiteral("plotOutputProgress"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
  m_bar->setRange(0, kSteps);
  m_bar->setValue(0);
  m_bar->setFixedWidth(140);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin / 2, kMargin, kMargin / 2);
  layout->addWidget(m_label);
  layout->addWidget(m_bar);
  // A child widget is not told when its parent is resized, so it watches the parent's events.
  over->installEventFilter(this);
  place();
  show();
  raise();
}

void PlotOutputProgress::setFraction(double fraction) {
  // The bar holds whole thousandths: 0.1234 is stored as 123, and fraction() then answers 0.123.
  m_bar->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * kSteps)));
}

double PlotOutputProgress::fraction() const { return double(m_bar->value()) / kSteps; }

QString PlotOutputProgress::text() const { return m_label->text(); }

void PlotOutputProgress::setSlot(int slot) {
  m_slot = slot;
  place();
}

bool PlotOutputProgress::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) place();
  // False lets the event go on to the watched widget, which still has to handle its own resize.
  return false;
}

void PlotOutputProgress::place() {
  const QWidget* over = parentWidget();
  if (!over) return;
  const QSize size = sizeHint();
  // With a hint 30 high, slots 0, 1 and 2 stand at y 8, 46 and 84. In a parent narrower than the
  // panel, the left edge stays at 0.
  setGeometry(std::max(0, over->width() - size.width() - kMargin),
              kMargin + m_slot * (size.height() + kMargin), size.width(), size.height());
}
