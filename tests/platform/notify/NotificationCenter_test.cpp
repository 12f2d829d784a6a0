#include "platform/notify/NotificationCenter.h"

#include <gtest/gtest.h>
#include <QObject>
#include <QStringList>
#include <memory>

namespace {

TEST(NotificationCenterTest, DeliversInsidePostInRegistrationOrderByName) {
  NotificationCenter center;
  QObject a, b;
  QStringList heard;
  center.addObserver(&a, "made", [&](const Notification& n) {
    heard << "a:" + n.name + ":" + n.object.toString();
  });
  center.addObserver(&b, "made", [&](const Notification& n) { heard << "b:" + n.name; });
  center.addObserver(&b, "closed", [&](const Notification& n) { heard << "b:" + n.name; });

  center.postNotificationName("made", QString("VORN Plot - 1"));
  EXPECT_EQ(heard, QStringList({"a:made:VORN Plot - 1", "b:made"}));
  heard.clear();
  center.postNotificationName("other");
  EXPECT_TRUE(heard.isEmpty());
}

TEST(NotificationCenterTest, CarriesAWindowAsItsObject) {
  NotificationCenter center;
  QObject observer, window;
  QObject* seen = nullptr;
  center.addObserver(&observer, "key", [&](const Notification& n) { seen = n.objectAsQObject(); });
  center.postNotificationName("key", &window);
  EXPECT_EQ(seen, &window);

  center.postNotificationName("key", QString("text"));
  EXPECT_EQ(seen, nullptr);
}

TEST(NotificationCenterTest, DestroyedOrRemovedObserversHearNothing) {
  NotificationCenter center;
  int calls = 0;
  auto gone = std::make_unique<QObject>();
  QObject kept;
  center.addObserver(gone.get(), "n", [&](const Notification&) { calls += 100; });
  center.addObserver(&kept, "n", [&](const Notification&) { ++calls; });
  gone.reset();
  center.postNotificationName("n");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(center.observerCount("n"), 1);

  center.removeObserver(&kept);
  center.postNotificationName("n");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(center.observerCount("n"), 0);
}

TEST(NotificationCenterTest, ObserversMayChangeRegistrationsAndPostDuringDelivery) {
  NotificationCenter center;
  QObject first, second, late;
  QStringList heard;
  center.addObserver(&first, "n", [&](const Notification&) {
    heard << "first";
    // Removing a later observer and adding a new one while "n" is delivered.
    center.removeObserver(&second);
    center.addObserver(&late, "n", [&](const Notification&) { heard << "late"; });
    center.postNotificationName("inner");
  });
  center.addObserver(&second, "n", [&](const Notification&) { heard << "second"; });
  center.addObserver(&first, "inner", [&](const Notification&) { heard << "inner"; });

  center.postNotificationName("n");
  EXPECT_EQ(heard, QStringList({"first", "inner"}));
  heard.clear();
  center.removeObserver(&first);
  center.postNotificationName("n");
  EXPECT_EQ(heard, QStringList({"late"}));
}

TEST(NotificationCenterTest, AnObserverMayRemoveItselfInsideItsCallback) {
  NotificationCenter center;
  QObject self;
  int calls = 0;
  center.addObserver(&self, "n", [&](const Notification&) {
    ++calls;
    center.removeObserver(&self);
  });
  center.postNotificationName("n");
  center.postNotificationName("n");
  EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, DefaultCenterIsOneObject) {
  EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

}  // namespace
