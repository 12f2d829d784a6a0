#include "platform/scripting/ScriptingService.h"
#include "platform/scripting/ScriptCommand.h"
#include "platform/scripting/ScriptDictionary.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define VORN_LEAK_CHECK 1
#endif

namespace {

// One service on the session bus, called from a connection of its own as a script would.
class ScriptingServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
    const auto dictionary = ScriptDictionary::fromXml(R"(<node>
      <interface name="org.vorn.Test">
        <method name="Echo"><arg type="a{sv}" direction="in"/><arg type="v" direction="out"/></method>
      </interface></node>)");
    ASSERT_TRUE(dictionary);
    service = std::make_unique<ScriptingService>("org.vorn.ServiceTest", "/test", *dictionary);
    service->setHandler("Echo", [](ScriptCommand& command) { return command.directParameter(); });
    ASSERT_TRUE(service->registerOn(QDBusConnection::sessionBus()))
        << qPrintable(service->lastError());
  }
  void TearDown() override {
    if (service) service->unregister();
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
  }

  static QDBusMessage call(const QVariantMap& record) {
    QDBusMessage message =
        QDBusMessage::createMethodCall("org.vorn.ServiceTest", "/test", "org.vorn.Test", "Echo");
    message.setArguments({record});
    QDBusPendingCall pending =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"))
            .asyncCall(message, 20000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 20000));
    return pending.reply();
  }

  std::unique_ptr<ScriptingService> service;
};

TEST_F(ScriptingServiceTest, RefusedArgumentsFreeTheirMessageAndTheServiceAnswersOn) {
  // The bus library stops reading a connection once 63 MB of its messages are alive: a refused
  // call that kept its message would leave every later call unanswered after about 63 of these.
  const QString padding(1 << 20, u'x');
  const QVariantMap refused[] = {
      {{"pad", padding}, {"zz", QVariant::fromValue(QDBusObjectPath("/x"))}},
      {{"pad", padding}, {"list", QVariantList{1, QVariant::fromValue(QDBusObjectPath("/x"))}}},
      {{"pad", padding}, {"deep", QVariantMap{{"zz", QVariant::fromValue(QByteArray("b"))}}}},
  };
  for (int i = 0; i < 80; ++i) {
    const QDBusMessage reply = call(refused[i % 3]);
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage) << "call " << i;
    ASSERT_EQ(reply.errorName().toStdString(), "org.freedesktop.DBus.Error.InvalidArgs")
        << "call " << i;
  }
  const QDBusMessage reply = call({{"tnvl", 5.0}});
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
#ifdef VORN_LEAK_CHECK
  // Under the sanitizer build, nothing of the refused calls may be left unreachable.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
