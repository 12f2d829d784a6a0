#include "plot/RecordingYAxisTitle.h"

QString RecordingYAxisTitle::forVisibleSeries(const QStringList& visibleNames) {
  bool temperature = false, celsius = false, fahrenheit = false, humidity = false;
  for (const QString& name : visibleNames) {
    if (name == QLatin1String("TempC") || name == QLatin1String("DewPtC")) {
      temperature = celsius = true;
    } else if (name == QLatin1String("TempF") || name == QLatin1String("DewPtF")) {
      temperature = fahrenheit = true;
    } else if (name == QLatin1String("RelHum%")) {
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
    title += QStringLiteral("Deg F)");
  }
  if (humidity) title += QStringLiteral(", Rel. Humidity (%)");
  return title;
}
