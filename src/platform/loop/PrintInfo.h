#pragma once

#include <QRectF>
#include <QSizeF>

class QPrinter;

// The shared print settings: paper size and margins in points (1/72 inch), and the scaling factor.
// The print panel reads them into its printer and writes back what the user chose.
class PrintInfo {
 public:
  // The application's one set of print settings.
  static PrintInfo& sharedPrintInfo();

  // US Letter, one inch at the sides, 1.25 inches at top and bottom, scale 1.
  PrintInfo() = default;

  QSizeF paperSize() const { return m_paperSize; }
  void setPaperSize(QSizeF size) { m_paperSize = size; }
  double leftMargin() const { return m_left; }
  double rightMargin() const { return m_right; }
  double topMargin() const { return m_top; }
  double bottomMargin() const { return m_bottom; }
  void setMargins(double left, double top, double right, double bottom);
  double scalingFactor() const { return m_scaling; }
  void setScalingFactor(double factor) { m_scaling = factor; }

  // The printable area of the paper times the scaling factor, at the origin.
  QRectF scaledPrintableRect() const;

  // Puts paper size and margins into `printer`; a paper wider than high prints in landscape.
  void applyTo(QPrinter& printer) const;
  // Takes paper size (as the page stands, so turned in landscape) and margins from `printer`
  // (after the print panel).
  void takeFrom(const QPrinter& printer);

 private:
  QSizeF m_paperSize{612.0, 792.0};
  double m_left = 72.0;
  double m_right = 72.0;
  double m_top = 90.0;
  double m_bottom = 90.0;
  double m_scaling = 1.0;
};
