/*
 * Checks how PrintInfo works out its printable area and carries paper size, orientation and
 * margins to a QPrinter and back.
 */
#include "platform/loop/PrintInfo.h"

#include <gtest/gtest.h>
#include <QPageLayout>
#include <QPrinter>

namespace {

// The width is 612 - 72 - 72 = 468 and the height 792 - 90 - 90 = 612. A scale of 0.5 halves both,
// to 234 by 306.
TEST(PrintInfoTest, PrintableRectIsThePaperLessMarginsTimesTheScale) {
  PrintInfo info;
  info.setPaperSize({612.0, 792.0});
  info.setMargins(72.0, 90.0, 72.0, 90.0);
  EXPECT_EQ(info.scaledPrintableRect(), QRectF(0, 0, 468, 612));
  info.setScalingFactor(0.5);
  EXPECT_EQ(info.scaledPrintableRect(), QRectF(0, 0, 234, 306));
}

// A paper wider than high is a turned sheet: the printer gets it upright in landscape.
TEST(PrintInfoTest, PaperOrientationAndMarginsGoToThePrinterAndBack) {
  struct Case {
    QSizeF paper;
    QPageLayout::Orientation orientation;
  };
  for (const Case& c :
       {Case{{595.0, 842.0}, QPageLayout::Portrait}, Case{{842.0, 595.0}, QPageLayout::Landscape},
        Case{{792.0, 612.0}, QPageLayout::Landscape}}) {
    SCOPED_TRACE(c.paper.width());
    PrintInfo info;
    info.setPaperSize(c.paper);
    // Four different margins, so that a side swapped when the sheet is turned would show up.
    info.setMargins(36.0, 40.0, 30.0, 50.0);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    info.applyTo(printer);
    EXPECT_EQ(printer.pageLayout().orientation(), c.orientation);

    // Starts from a fresh object, so the values checked can only have come through the printer.
    PrintInfo back;
    back.takeFrom(printer);
    EXPECT_NEAR(back.paperSize().width(), c.paper.width(), 1.0);
    EXPECT_NEAR(back.paperSize().height(), c.paper.height(), 1.0);
    EXPECT_NEAR(back.leftMargin(), 36.0, 0.01);
    EXPECT_NEAR(back.topMargin(), 40.0, 0.01);
    EXPECT_NEAR(back.rightMargin(), 30.0, 0.01);
    EXPECT_NEAR(back.bottomMargin(), 50.0, 0.01);
  }
}

}  // namespace
