/*
 * Delivers a posted name and object to the callbacks kept in one list, inside the posting call
 * itself. Adding appends a registration under a fresh id; removing only marks it, and sweep()
 * erases marked entries and those whose observer is gone once no delivery is running. Posting
 * looks each chosen id up again just before its call, so a callback may change the list. Nothing
 * here locks, so the calls must come from one thread.
 */
#include "platform/notify/NotificationCenter.h"

#include <algorithm>

QObject* Notification::objectAsQObject() const {
  return object.canConvert<QObject*>() ? object.value<QObject*>() : nullptr;
}

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(const QObject* observer, const QString& name,
                                     Callback callback) {
  if (!observer || !callback) return;
  // The observer goes in twice: the QPointer turns null when the object is destroyed, while the
  // raw key is only compared, in removeObserver().
  m_registrations.push_back({m_nextId++, observer, observer, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const QObject* observer) {
  for (Registration& registration : m_registrations)
    if (registration.key == observer) registration.removed = true;
  sweep();
}

void NotificationCenter::postNotificationName(const QString& name, QObject* object) {
  postNotificationName(name, QVariant::fromValue(object));
}

void NotificationCenter::postNotificationName(const QString& name, const QVariant& object) {
  const Notification notification{name, object};
  // Observers may register, remove themselves or post in turn: the ones to call are fixed first
  // and looked up by id, since the list may grow (and move) under the callbacks.
  std::vector<quint64> due;
  for (const Registration& registration : m_registrations)
    if (registration.name == name && !registration.removed) due.push_back(registration.id);
  // A count, not a flag: a post made inside a callback returns to 1, not 0, so its sweep() leaves
  // the list to the outermost post.
  ++m_posting;
  for (quint64 id : due) {
    auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                           [id](const Registration& r) { return r.id == id; });
    if (it == m_registrations.end() || it->removed) continue;
    if (!it->observer) {
      it->removed = true;
      continue;
    }
    // A copy: the callback may end its own registration.
    const Callback callback = it->callback;
    callback(notification);
  }
  --m_posting;
  sweep();
}

int NotificationCenter::observerCount(const QString& name) const {
  return int(std::count_if(
      m_registrations.begin(), m_registrations.end(),
      [&name](const Registration& r) { return r.name == name && !r.removed && r.observer; }));
}

void NotificationCenter::sweep() {
  if (m_posting > 0) return;
  std::erase_if(m_registrations, [](const Registration& r) { return r.removed || !r.observer; });
}
