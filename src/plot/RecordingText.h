#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

// The whole text of a recording file held as its Mac OS Roman bytes, one byte per character, so
// that a long file costs its own size and is never widened to UTF-16 as a whole. The searches
// answer what the same searches answer on the decoded text.
class RecordingText {
 public:
  RecordingText() = default;
  explicit RecordingText(QByteArray macRomanBytes) : m_bytes(std::move(macRomanBytes)) {}

  // The file's bytes; an empty text when the file cannot be read.
  static RecordingText fromFile(const QString& path);

  // What follows the first `bracket1` (ignoring case) up to the next `bracket2` or the end, or
  // `dflt` when that is empty: KTStrLib::stringBetweenBrackets on the decoded text.
  QString textBetween(const QString& bracket1, const QString& bracket2, const QString& dflt) const;
  // The length of that text, in characters, without decoding it.
  qsizetype lengthBetween(const QString& bracket1, const QString& bracket2) const;

  // Removes the first separator tag: "<sepcodes" (case as written), then spaces, commas, ASCII
  // letters and digits, then ">", as the regular expression "<sepcodes[ ,A-Za-z0-9]*>" finds it.
  // Answers whether one was removed. Only the text before the tag moves, never what follows it.
  bool removeSeparatorTag();

  // The text's line ending as KTStrLib::lineEndingOfFileSystemItem finds it in a file: CR LF when
  // one stands anywhere, else CR when one does, else LF.
  QString lineEnding() const;

  const QByteArray& bytes() const { return m_bytes; }
  QByteArray takeBytes() { return std::move(m_bytes); }
  // The whole text decoded.
  QString text() const;

 private:
  // Where the text between the brackets begins, and its length (0 when there is none).
  std::pair<qsizetype, qsizetype> spanBetween(const QString& bracket1,
                                              const QString& bracket2) const;
  // The first position at or after `from` where `pattern` stands, ignoring case; -1 when none.
  qsizetype indexOfIgnoringCase(const QString& pattern, qsizetype from) const;

  QByteArray m_bytes;
};
