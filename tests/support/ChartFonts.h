#pragma once

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

// Whether Qt draws the chart's "Helvetica" and "Courier" in the fonts the reference pictures were
// drawn with, their metric equivalents from fonts-urw-base35; a failure names the missing package.
inline ::testing::AssertionResult chartFontsResolve() {
  const struct {
    const char* asked;
    const char* drawnIn;
  } fonts[] = {{"Helvetica", "Nimbus Sans"}, {"Courier", "Nimbus Mono PS"}};
  for (const auto& font : fonts) {
    // Qt names the foundry after a family that more than one has: "Nimbus Sans [urw]".
    const QString family = QFontInfo(QFont(QString::fromLatin1(font.asked)))
                               .family()
                               .section(QStringLiteral(" ["), 0, 0);
    if (family != QLatin1String(font.drawnIn))
      return ::testing::AssertionFailure()
             << '"' << font.asked << "\" is drawn in \"" << family.toStdString() << "\", not \""
             << font.drawnIn << "\": install fonts-urw-base35 (scripts/bootstrap)";
  }
  return ::testing::AssertionSuccess();
}
