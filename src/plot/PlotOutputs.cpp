/*
 * Owns the running output jobs, each with an optional progress panel. start() sets a job up and
 * hooks its progress callback; once the job is complete, the callback queues dropFinished(), which
 * erases it and moves the remaining panels up.
 */
#include "plot/PlotOutputs.h"

#include <QPointer>

#include <algorithm>

#include "chart/ChartOutputJob.h"
#include "chart/ChartRenderJob.h"
#include "plot/PlotOutputProgress.h"

struct PlotOutputs::Output {
  std::unique_ptr<ChartOutputJob> job;
  // The panel is a child of the chart's widget and may be deleted with it; the pointer then turns
  // null.
  QPointer<PlotOutputProgress> progress;

  ~Output() {
    job.reset();
    delete progress.data();
  }
};

PlotOutputs::PlotOutputs() : m_budget(ChartRenderJob::kDefaultStepBudget) {}

PlotOutputs::~PlotOutputs() { cancel(); }

void PlotOutputs::start(std::unique_ptr<ChartOutputJob> job, const QString& text, QWidget* over) {
  auto output = std::make_unique<Output>();
  output->job = std::move(job);
  output->job->setStepBudget(m_budget);
  if (m_gate) output->job->setStepGate(m_gate);
  if (over) output->progress = new PlotOutputProgress(text, over);
  // The reference stays valid when the vector grows, because only the owning pointers move, not
  // the output itself.
  Output& o = *output;
  o.job->setProgressCallback([this, &o](double fraction) {
    if (o.progress) o.progress->setFraction(fraction);
    if (o.job->isComplete()) {
      // Erasing the output here would destroy the job inside its own callback, so that waits for
      // the event loop. With m_context as receiver, a call still queued is discarded when this
      // object is destroyed.
      QMetaObject::invokeMethod(
          &m_context, [this] { dropFinished(); }, Qt::QueuedConnection);
    }
  });
  m_outputs.push_back(std::move(output));
  placeProgress();
}

void PlotOutputs::cancel() { m_outputs.clear(); }

int PlotOutputs::underWay() const {
  return int(std::count_if(m_outputs.begin(), m_outputs.end(),
                           [](const auto& o) { return !o->job->isComplete(); }));
}

void PlotOutputs::dropFinished() {
  std::erase_if(m_outputs, [](const auto& o) { return o->job->isComplete(); });
  placeProgress();
}

void PlotOutputs::placeProgress() {
  int slot = 0;
  for (const auto& o : m_outputs) {
    if (o->progress) o->progress->setSlot(slot++);
  }
}
