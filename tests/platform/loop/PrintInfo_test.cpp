#include "platform/loop/PrintInfo.h"

#include <gtest/gtest.h>
#include <QPrinter>

namespace {

TEST(PrintInfoTest, PrintableRectIsThePaperLessMarginsTimesTheScale) {
  PrintInfo info;
  info.setPaperSize({612.0, 792.0});
  info.setMargins(72.0, 90.0, 72.0, 90.0);
  EXPECT_EQ(info.scaledPrintableRect(), QRectF(0, 0, 468, 612));
  info.setScalingFactor(0.5);
  EXPECT_EQ(info.scaledPrintableRect(), QRectF(0, 0, 234, 306));
}

TEST(PrintInfoTest, PaperAndMarginsGoToThePrinterAndBack) {
  PrintInfo info;
  info.setPaperSize({595.0, 842.0});
  info.setMargins(36.0, 40.0, 30.0, 50.0);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  info.applyTo(printer);

  PrintInfo back;
  back.takeFrom(printer);
  EXPECT_NEAR(back.paperSize().width(), 595.0, 1.0);
  EXPECT_NEAR(back.paperSize().height(), 842.0, 1.0);
  EXPECT_NEAR(back.leftMargin(), 36.0, 0.01);
  EXPECT_NEAR(back.topMargin(), 40.0, 0.01);
  EXPECT_NEAR(back.rightMargin(), 30.0, 0.01);
  EXPECT_NEAR(back.bottomMargin(), 50.0, 0.01);
}

}  // namespace
