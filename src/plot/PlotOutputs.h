#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ChartOutputJob;
class PlotOutputProgress;
class QWidget;

// The outputs of one plot window that are drawn in steps (ChartOutputJob) while the window goes
// on: each with its progress shown over the chart and what it draws into. Several may run at once;
// a finished one goes on the next turn of the loop. Destroying it, or cancel(), cancels every one
// still under way: nothing more is written or printed by them.
class PlotOutputs {
 public:
  PlotOutputs();
  ~PlotOutputs();
  PlotOutputs(const PlotOutputs&) = delete;
  PlotOutputs& operator=(const PlotOutputs&) = delete;

  // Runs `job`, its progress titled `text` over `over` (none shows none).
  void start(std::unique_ptr<ChartOutputJob> job, const QString& text, QWidget* over);
  void cancel();

  // Outputs not yet finished.
  int underWay() const;
  // The work of each step of the outputs started from now on (tests).
  void setStepBudget(qsizetype budget) { m_budget = budget; }
  // Called on the drawing thread before each step of the outputs started from now on (tests).
  void setStepGate(std::function<void()> gate) { m_gate = std::move(gate); }

 private:
  struct Output;
  void dropFinished();
  void placeProgress();

  std::vector<std::unique_ptr<Output>> m_outputs;
  qsizetype m_budget;
  std::function<void()> m_gate;
  // Finished outputs are dropped through it, after their last step has returned.
  QObject m_context;
};
