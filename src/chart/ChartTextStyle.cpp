#include "chart/ChartTextStyle.h"

#include <cmath>

QFont ChartTextStyle::font() const {
  QString family = fontName;
  bool bold = false;
  bool italic = false;
  const qsizetype dash = family.lastIndexOf(u'-');
  if (dash > 0) {
    const QString face = family.mid(dash + 1).toLower();
    if (face.contains(u"bold")) bold = true;
    if (face.contains(u"oblique") || face.contains(u"italic")) italic = true;
    if (bold || italic) family.truncate(dash);
  }
  QFont f(family);
  // Well-known desktop families that Linux names otherwise.
  f.setStyleHint(family.startsWith(u"Courier") ? QFont::Monospace : QFont::SansSerif);
  f.setBold(bold);
  f.setItalic(italic);
  const double size = std::isfinite(fontSize) ? fontSize : 12.0;
  f.setPixelSize(std::max(1, int(std::lround(size))));
  return f;
}

Qt::Alignment ChartTextStyle::qtAlignment() const {
  switch (textAlignment) {
    case ChartTextAlignmentRight:
      return Qt::AlignRight;
    case ChartTextAlignmentCenter:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}
