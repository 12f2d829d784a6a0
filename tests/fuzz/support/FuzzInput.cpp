/*
 * A cursor walks the input once: bytes() and rest() advance it and return deep copies, while the
 * constructor wraps the caller's buffer without copying, so that buffer must outlive the object.
 */
#include "FuzzInput.h"

#include <QFile>

FuzzInput::FuzzInput(const uint8_t* data, size_t size)
    : m_data(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))) {}

QByteArray FuzzInput::bytes() {
  if (atEnd()) return {};
  qsizetype end = m_data.indexOf(kSeparator, m_pos);
  if (end < 0) end = m_data.size();
  QByteArray field(m_data.constData() + m_pos, end - m_pos);
  // Steps over the separator; after a last field this is size + 1, which atEnd() still takes as
  // the end.
  m_pos = end + 1;
  return field;
}

QString FuzzInput::text() { return toText(bytes()); }

QByteArray FuzzInput::rest() {
  if (atEnd()) return {};
  QByteArray field(m_data.constData() + m_pos, m_data.size() - m_pos);
  m_pos = m_data.size();
  return field;
}

QString FuzzInput::restText() { return toText(rest()); }

QString FuzzInput::toText(const QByteArray& bytes) {
  if (bytes.startsWith("\xff\xfe")) {
    // The halving drops an odd last byte.
    return QString(reinterpret_cast<const QChar*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  }
  return QString::fromUtf8(bytes);
}

void FuzzInput::writeTo(const QString& path) const {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(m_data) != m_data.size())
    qFatal("cannot write %s", qPrintable(path));
}
