#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// One field of a delimited record as loading reads it: a view of UTF-16 text or of Mac OS Roman
// bytes, never a copy of it, so that a field of hundreds of megabytes costs nothing to trim or to
// read as a number.
class RecordCell {
 public:
  RecordCell() = default;
  explicit RecordCell(QStringView text) : m_text(text) {}
  // Bytes of Mac OS Roman text, one character per byte.
  static RecordCell fromMacRoman(QByteArrayView bytes);
  // The cells of the record's first `fields` fields (fewer when it has fewer).
  static QList<RecordCell> cellsOf(const QStringList& record, qsizetype fields);

  qsizetype size() const { return m_macRoman ? m_bytes.size() : m_text.size(); }
  bool isEmpty() const { return size() == 0; }
  // The cell without the spaces at its two ends.
  RecordCell trimmed() const;
  bool contains(QLatin1Char c) const;
  // The number it begins with (PlotNumbers::leadingNumber).
  double number() const;
  // Its text, decoded.
  QString toString() const;
  // Its date read with the pattern, or found in it when the pattern is empty
  // (dateFromStringFormat). Without a pattern a long cell is searched piece by piece, the first
  // piece holding a date giving it, so that the cell is never decoded whole. Pieces are cut where
  // no date can stand across the cut (after a control character, inside a long run of one
  // character); where the text offers no such place they overlap, so that a date across the cut
  // stands whole in the next one.
  std::optional<QDateTime> date(const QString& pattern) const;

  // The longest piece, far longer than any date's text; a cut is looked for in its last
  // kDateOverlap characters, and pieces cut elsewhere overlap by as many.
  static constexpr qsizetype kDatePiece = qsizetype(1) << 20;
  static constexpr qsizetype kDateOverlap = qsizetype(1) << 16;

 private:
  QString piece(qsizetype from, qsizetype length) const;

  QStringView m_text;
  QByteArrayView m_bytes;
  bool m_macRoman = false;
};
