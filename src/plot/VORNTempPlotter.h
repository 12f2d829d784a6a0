#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

#include "plot/ZRKXYPlotDataMethods.h"
#include "plot/ZRK_XYPlotter.h"

struct RecordingPlotData;

// The plot window of one recording file.
class VORNTempPlotter : public ZRK_XYPlotter, public ZRKXYPlotDataMethods {
  Q_OBJECT

 public:
  // The kind code of a recording plot.
  static constexpr qint64 kRecordingPlot = 3;

  explicit VORNTempPlotter(QObject* parent = nullptr);

  // A plot window of the file titled `plotID`, shown in front as the key window. A file that
  // cannot be plotted gives an empty chart.
  static std::unique_ptr<VORNTempPlotter> initWithDataFile(const QUrl& file, const QString& plotID);

  // Reads the file into the plot description, the legend and the points; true when it can be
  // drawn.
  bool readPlotData(const QUrl& url) override;
  // The same reading into any plot data, with no window: what the recording plot shows.
  static bool readRecording(const QUrl& url, XYPlotData& plot);
  // The y-axis title for the series that are visible now.
  QString plotYAxisTitle() const;
  // Sets the chart's y-axis title to plotYAxisTitle for a recording plot.
  void SetYAxisTitle() override;

  // The plot description of a plottable recording.
  static ZRK_XYPlotHeaders recordingHeaders(const RecordingPlotData& data);
  // The legend appearance of every recording plot.
  static ZRK_XYLegend recordingLegend();
};
