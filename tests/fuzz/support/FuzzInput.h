#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// Splits a fuzz input into fields, so seeds stay readable files: fields are separated by the
// ASCII unit separator 0x1F and the last field takes the rest.
class FuzzInput {
 public:
  static constexpr char kSeparator = '\x1f';

  FuzzInput(const uint8_t* data, size_t size);

  // The next field's bytes; empty once the input is used up.
  QByteArray bytes();
  // The next field as text: UTF-16LE after a leading FF FE (so lone surrogates can be reached),
  // UTF-8 otherwise.
  QString text();
  // The rest of the input, separators included, as bytes or as text.
  QByteArray rest();
  QString restText();
  bool atEnd() const { return m_pos >= m_data.size(); }

  // The whole input, whatever has been read of it: its bytes (a copy), or as they came.
  QByteArray whole() const { return QByteArray(m_data.constData(), m_data.size()); }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(m_data.constData()); }
  size_t size() const { return size_t(m_data.size()); }
  // Writes the whole input as the file at path, replacing it; a failed write ends the run.
  void writeTo(const QString& path) const;

  // Bytes as text in the way text() reads a field.
  static QString toText(const QByteArray& bytes);

 private:
  QByteArray m_data;
  qsizetype m_pos = 0;
};
