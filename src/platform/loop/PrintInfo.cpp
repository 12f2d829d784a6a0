/*
 * Holds the page settings in points and converts them to and from a printer's page layout. The
 * scaling factor stays out of both conversions and affects only the scaled printable rectangle.
 */
#include "platform/loop/PrintInfo.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

PrintInfo& PrintInfo::sharedPrintInfo() {
  static PrintInfo info;
  return info;
}

void PrintInfo::setMargins(double left, double top, double right, double bottom) {
  m_left = left;
  m_top = top;
  m_right = right;
  m_bottom = bottom;
}

QRectF PrintInfo::scaledPrintableRect() const {
  // With the defaults, 612 - 72 - 72 gives a width of 468 and 792 - 90 - 90 a height of 612; a
  // factor of 0.5 makes that 234 by 306.
  return QRectF(0.0, 0.0, (m_paperSize.width() - m_left - m_right) * m_scaling,
                (m_paperSize.height() - m_top - m_bottom) * m_scaling);
}

void PrintInfo::applyTo(QPrinter& printer) const {
  // The paper size is that of the page as it stands; the printer takes the sheet upright and
  // turns it.
  const bool landscape = m_paperSize.width() > m_paperSize.height();
  // A 792 by 612 page becomes a 612 by 792 sheet in landscape; the margins stay those of the
  // turned page.
  const QSizeF upright = landscape ? m_paperSize.transposed() : m_paperSize;
  const QPageSize size(upright, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
  const QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(m_left, m_top, m_right, m_bottom), QPageLayout::Point);
  printer.setPageLayout(layout);
}

void PrintInfo::takeFrom(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  const QRectF paper = layout.fullRectPoints();
  m_paperSize = paper.size();
  const QMarginsF margins = layout.marginsPoints();
  setMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
}
