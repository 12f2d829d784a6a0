/*
 * Builds the y-axis title in two steps: the visible names are first reduced to flags for
 * temperature, its units and humidity, then the text is put together from the flags, so neither
 * the order nor repeats of names matter.
 */
#include "plot/RecordingYAxisTitle.h"

#include "recording/RecordingFormat.h"

using RecordingFormat::Column;
using RecordingFormat::columnName;

QString RecordingYAxisTitle::forVisibleSeries(const QStringList& visibleNames) {
  bool temperature = false, celsius = false, fahrenheit = false, humidity = false;
  for (const QString& name : visibleNames) {
    if (name == columnName(Column::TempC) || name == columnName(Column::DewPtC)) {
      temperature = celsius = true;
    } else if (name == columnName(Column::TempF) || name == columnName(Column::DewPtF)) {
      temperature = fahrenheit = true;
    } else if (name == columnName(Column::RelHum)) {
      humidity = true;
    }
  }
  if (!temperature) return humidity ? QStringLiteral("Relative Humidity (%)") : QString();
  QString title = QStringLiteral("Temperature (");
  if (celsius && fahrenheit) {
    title += QStringLiteral("Deg C, F)");
  } else if (celsius) {
    title += QStringLiteral("Deg C)");
  } else {
    // Temperature is never set without a unit, so only Fahrenheit is left here.
    title += QStringLiteral("Deg F)");
  }
  if (humidity) title += QStringLiteral(", Rel. Humidity (%)");
  return title;
}
