/*
 * Checks that the y axis title built from the visible series names the units among them and
 * shortens the humidity part when a temperature part stands before it.
 */
#include "plot/RecordingYAxisTitle.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingYAxisTitleTest, TitleFollowsTheVisibleSeries) {
  // Names match exactly: "tempc" and "RelHum" without its percent sign add nothing.
  const struct {
    QStringList visible;
    QString title;
  } cases[] = {
      {{"TempC", "TempF", "DewPtC", "DewPtF", "RelHum%"},
       "Temperature (Deg C, F), Rel. Humidity (%)"},
      {{"TempC", "DewPtC", "RelHum%"}, "Temperature (Deg C), Rel. Humidity (%)"},
      {{"DewPtF"}, "Temperature (Deg F)"},
      {{"TempC", "TempF"}, "Temperature (Deg C, F)"},
      {{"RelHum%"}, "Relative Humidity (%)"},
      {{}, ""},
      {{"tempc", "Other", "RelHum"}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecordingYAxisTitle::forVisibleSeries(c.visible), c.title) << c.title.toStdString();
}

}  // namespace
