#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// A text with formatting attributes: the characters and runs of attributes over them.
class AttributedString {
 public:
  // One run of attributes; start and length count UTF-16 code units.
  struct Run {
    qsizetype start = 0;
    qsizetype length = 0;
    QVariantMap attributes;
    bool operator==(const Run&) const = default;
  };

  AttributedString() = default;
  // The characters of text and no attributes.
  explicit AttributedString(const QString& text) : m_text(text) {}
  AttributedString(const QString& text, const QList<Run>& runs) : m_text(text), m_runs(runs) {}

  const QString& string() const { return m_text; }
  const QList<Run>& runs() const { return m_runs; }
  qsizetype length() const { return m_text.size(); }

  bool operator==(const AttributedString&) const = default;

 private:
  QString m_text;
  QList<Run> m_runs;
};

Q_DECLARE_METATYPE(AttributedString)
