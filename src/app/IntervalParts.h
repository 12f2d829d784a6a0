#pragma once

#include <QObject>
#include <QString>

// What the preferences sheet edits besides the working copy: the hours, minutes and seconds of
// the reading interval, by key ("etHours", "etMinutes", "etSeconds"). The controller holds them;
// the sheet knows no more of it than this.
class IntervalParts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual qint64 part(const QString& key) const = 0;
  virtual void setPart(const QString& key, qint64 value) = 0;
  // The part's field was emptied; the holder gives the part a value of its own.
  virtual void clearPart(const QString& key) = 0;

 signals:
  // After every assignment of a part, also of the value it held.
  void partChanged(const QString& key);
};
