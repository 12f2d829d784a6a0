#pragma once

#include <QString>

// The number format of a recording line: a printf-style format holding exactly one floating-point
// conversion amid literal text. Any other format falls back to the factory "%1.4f", so a format
// from an edited preferences file is never applied to an argument it does not match.
class RecordingNumberFormat {
 public:
  explicit RecordingNumberFormat(const QString& format);

  // Whether the given format was usable as it stands.
  bool isValid() const { return m_valid; }
  // The value written in the format.
  QString apply(double value) const;

  static QString factoryFormat() { return QStringLiteral("%1.4f"); }

 private:
  static bool usable(const QString& format);

  bool m_valid = false;
  QString m_format;
};
