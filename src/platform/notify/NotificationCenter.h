#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// One posted notification: its name and the object it was posted with (a window as a QObject*,
// a text, or nothing).
struct Notification {
  QString name;
  QVariant object;

  // The object when it was posted as a QObject (a window), else none.
  QObject* objectAsQObject() const;
};

// Named notifications delivered synchronously: every observer registered for the name has run
// before post() returns, in the order of registration. An observer added while a notification is
// delivered first hears the next one; one removed (or destroyed) during delivery is not called.
class NotificationCenter {
 public:
  using Callback = std::function<void(const Notification&)>;

  // The main thread's centre.
  static NotificationCenter& defaultCenter();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Registers `callback` for `name` from any sender. The registration ends when `observer` is
  // destroyed or removed; `observer` must not be null.
  void addObserver(const QObject* observer, const QString& name, Callback callback);
  // Ends every registration of `observer`.
  void removeObserver(const QObject* observer);
  // Delivers a notification of `name` with `object` to its observers.
  void postNotificationName(const QString& name, const QVariant& object = {});
  // Posts with a QObject (a window) as the object.
  void postNotificationName(const QString& name, QObject* object);

  // The number of live registrations for `name`.
  int observerCount(const QString& name) const;

 private:
  struct Registration {
    quint64 id;
    QPointer<const QObject> observer;
    const QObject* key;
    QString name;
    Callback callback;
    bool removed = false;
  };
  void sweep();

  std::vector<Registration> m_registrations;
  quint64 m_nextId = 1;
  int m_posting = 0;
};
