#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

// Shows over a plot window's chart that an output of it (a print, a PDF or PNG export) is being
// drawn, and how far: a small panel in the chart's top right corner, the panels of several
// outputs one below the other. It takes no input and holds nothing: the window, the readings and
// the scripting commands go on.
class PlotOutputProgress : public QFrame {
  Q_OBJECT

 public:
  // Shown at once over `over`, which it follows as it is resized.
  PlotOutputProgress(const QString& text, QWidget* over);

  // The share done, from 0 to 1.
  void setFraction(double fraction);
  double fraction() const;
  QString text() const;
  // Its place among the panels shown, 0 the topmost.
  void setSlot(int slot);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  QLabel* m_label;
  QProgressBar* m_bar;
  int m_slot = 0;
};
