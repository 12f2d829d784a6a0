/*
 * Captures log messages through a Qt message handler for as long as an object lives. The category
 * and the lines are statics shared by all objects, so only one should live at a time: a second
 * would clear the first's lines.
 */
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What reaches one logging category while it lives, its debug messages included; the messages of
// other categories are dropped meanwhile.
class CategoryLog {
 public:
  explicit CategoryLog(const char* category) {
    name() = category;
    lines().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("%1.debug=true").arg(QLatin1String(category)));
    // The handler is a plain function pointer, so the lambda can capture nothing and reaches its
    // data through the static functions.
    m_previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& message) {
          if (context.category && name() == context.category) lines().append(message);
        });
  }
  ~CategoryLog() {
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules(QString());
  }
  CategoryLog(const CategoryLog&) = delete;
  CategoryLog& operator=(const CategoryLog&) = delete;

  QString text() const { return lines().join('\n'); }
  qsizetype size() const { return lines().size(); }

 private:
  static QStringList& lines() {
    static QStringList all;
    return all;
  }
  static QByteArray& name() {
    static QByteArray category;
    return category;
  }
  QtMessageHandler m_previous;
};
