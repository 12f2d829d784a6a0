/*
 * Checks the D-Bus scripting commands by calling them over a real session bus and looking at both
 * the replies and their effect on the controller. PrivateSession first starts a bus daemon for
 * this program; the helpers then send a call from a separate client connection and unpack what
 * comes back. One fixture launches the whole controller with a simulated sensor, the other
 * registers a small service whose handlers echo a record or set an error, so that the type
 * conversion can be tested without the controller. Service and client share one thread, so waiting
 * has to keep the event loop turning.
 */
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "FakeSendmail.h"

#include <cmath>
#include <csignal>
#include <limits>
#include <memory>
#include <vector>

#include "ControllerFixture.h"
#include "app/Scriptability.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "ext/Dates.h"
#include "platform/hid/SimulatedSensor.h"
#include "platform/loop/ModalSession.h"
#include "platform/loop/RunLoop.h"
#include "platform/loop/Timer.h"
#include "platform/scripting/DBusDescriptorCodec.h"
#include "platform/scripting/ScriptCommand.h"
#include "platform/scripting/ScriptDictionary.h"
#include "platform/scripting/ScriptingService.h"

namespace {

const QString kService = QString::fromLatin1(ZRKscriptability::kServiceName);
const QString kPath = QString::fromLatin1(ZRKscriptability::kObjectPath);
const QString kInterface = QStringLiteral("org.vorn.Sensor");

AEKeyword DBusKeyword(const char* key) {
  return DBusDescriptorCodec::keywordOfKey(QString::fromUtf8(key));
}

// Each test program gets a bus daemon and a preferences folder of its own, so tests that own the
// bus name or write the preferences file never meet another program's.
class PrivateSession : public ::testing::Environment {
 public:
  // Global environments are set up before the first test. Both variables have to be in place by
  // then, because Qt reads the bus address when a session connection is first opened and keeps
  // that connection afterwards.
  void SetUp() override {
    ASSERT_TRUE(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // With --nofork the daemon stays the direct child of QProcess, so TearDown can terminate it.
    // The address goes to descriptor 1, standard output, where it is read below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    ASSERT_TRUE(m_daemon.waitForStarted(5000)) << "dbus-daemon is needed for these tests";
    ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
    // The address is printed as one line; its newline has to go, or it would become part of the
    // variable's value.
    const QByteArray address = m_daemon.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
  }
  // SIGTERM first, then up to two seconds for the daemon to exit, so that the QProcess is not
  // destroyed while its child still runs.
  void TearDown() override {
    m_daemon.terminate();
    m_daemon.waitForFinished(2000);
  }

 private:
  QTemporaryDir m_config;
  QProcess m_daemon;
};

// Runs during static initialization, before RUN_ALL_TESTS can start. GoogleTest takes ownership of
// the environment and deletes it, so this pointer must not be deleted here.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new PrivateSession);

// Another client of the bus, as a script would be.
QDBusConnection clientConnection() {
  // Qt keeps connections by name: the first call opens "client", later ones get the same
  // connection back. The name keeps it apart from the default session connection, so messages
  // travel through the daemon.
  return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
}

// Sends without blocking and turns the event loop until the reply is there. A blocking call would
// hold the very thread that has to run the handler. After 15 seconds without an answer a failure
// is recorded and the returned message is of type InvalidMessage, so callers go on to their own
// checks.
QDBusMessage call(const QString& method, const QVariantList& arguments = {},
                  const QString& service = kService, const QString& path = kPath,
                  const QString& interface = kInterface) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  QDBusPendingCall pending = clientConnection().asyncCall(message, 15000);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15000)) << qPrintable(method);
  return pending.reply();
}

struct Entry {
  QString key;
  QVariant value;
};

// The entries of an a{sv} in the order they came over the wire.
QList<Entry> entriesOf(const QVariant& value) {
  // A list and not a QVariantMap, since a map would sort by key and the tests compare the order of
  // the wire.
  QList<Entry> entries;
  const QDBusArgument argument = value.value<QDBusArgument>();
  argument.beginMap();
  while (!argument.atEnd()) {
    QString key;
    QDBusVariant item;
    argument.beginMapEntry();
    argument >> key >> item;
    argument.endMapEntry();
    entries.append({key, item.variant()});
  }
  argument.endMap();
  return entries;
}

// The one out value of a reply, unwrapped from its variant when it has one.
QVariant replyValue(const QDBusMessage& reply) {
  // A wrong reply type is recorded without ending the test. Anything but exactly one argument
  // gives an invalid QVariant.
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
  if (reply.arguments().size() != 1) return {};
  const QVariant value = reply.arguments().first();
  // Commands answer through a variant, because one command may return a record or a plain boolean.
  // Introspect returns a bare string, which passes through unchanged.
  if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
    return value.value<QDBusVariant>().variant();
  }
  return value;
}

// An absent key gives an invalid QVariant, which converts to an empty string, 0 or false. The
// tests of whole records therefore compare the key list first, so that such a default is not taken
// for an answer.
QVariant valueOf(const QList<Entry>& entries, const QString& key) {
  for (const Entry& entry : entries) {
    if (entry.key == key) return entry.value;
  }
  return {};
}

// Gives the D-Bus letter for the four basic types the replies use. Another type gives its Qt name,
// which matches no letter and shows up readably in the failure message.
QString signatureOf(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::QString:
      return "s";
    case QMetaType::Double:
      return "d";
    case QMetaType::Bool:
      return "b";
    case QMetaType::Int:
      return "i";
    default:
      return value.metaType().name();
  }
}

// The controller as launched, with a simulated sensor that is not plugged in yet and the
// scripting commands offered.
class ScriptingCommands : public ControllerFixture {
 protected:
  // Start-on-connect is switched off after the launch but before a sensor can be plugged in;
  // otherwise plugInSensor() could start the timer and upset tests that expect no reading. Each
  // test registers the same service name anew, so the one before must have given it up.
  void SetUp() override {
    ControllerFixture::SetUp();
    launch();
    // Reading starts only when a test asks for it.
    prefs().setStartOnConnect(false);
    ASSERT_TRUE(controller->startScripting());
  }
  void TearDown() override {
    controller->applicationWillTerminate();
    ControllerFixture::TearDown();
  }

  // Connecting takes turns of the event loop, hence the wait. A failed ASSERT here leaves this
  // helper only, not the test that called it.
  void plugInSensor() {
    unit = sensor->plugIn();
    ASSERT_TRUE(waitFor([this] { return vorn().connected(); }, 5000));
  }
};

TEST_F(ScriptingCommands, ParametersReplyKeysOrderAndTypes) {
  controller->prefs->setFile_path(QString());
  const auto entries = entriesOf(replyValue(call("GetParameters")));
  const QStringList expectedKeys{"tnam", "tcnn", "trec", "tpse", "tnvl", "tdsc",
                                 "twtc", "twtf", "twdc", "twdf", "twrh", "tstc",
                                 "tdft", "tnft", "trsp", "tfsp", "tpth", "timr"};
  // One letter for each key above, by position: index 4 is 'd' for "tnvl", and the five 's' at 12
  // to 16 cover "tdft" to "tpth". Adding a key means extending both lists at the same place.
  const QString expectedTypes = "sbbbdbbbbbbbsssssb";
  ASSERT_EQ(entries.size(), expectedKeys.size());
  for (int i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expectedKeys[i]);
    EXPECT_EQ(signatureOf(entries[i].value), QString(expectedTypes[i]))
        << qPrintable(entries[i].key);
  }
  const VORNPrefs& prefs = *controller->prefs;
  EXPECT_EQ(valueOf(entries, "tnam").toString(), prefs.VORNName());
  EXPECT_EQ(valueOf(entries, "tcnn").toBool(), false);
  EXPECT_EQ(valueOf(entries, "tnvl").toDouble(), prefs.readInterval());
  // The date pattern reported is the display pattern, not the one used for the recording file; the
  // number format on the next line is the file's.
  EXPECT_EQ(valueOf(entries, "tdft").toString(), prefs.displayDateFMT());
  EXPECT_EQ(valueOf(entries, "tnft").toString(), prefs.fileNumberFMT());
  EXPECT_EQ(valueOf(entries, "trsp").toString(), prefs.fileRecordSEP());
  EXPECT_EQ(valueOf(entries, "tfsp").toString(), prefs.fileFieldSEP());
  EXPECT_EQ(valueOf(entries, "tpth").toString(), "");
  EXPECT_EQ(valueOf(entries, "timr").toBool(), false);
}

// Path and recording flag are set by hand, without a save panel. Seeing "trec" true first makes
// the later false a real change made by StopRecording.
TEST_F(ScriptingCommands, PathIsEmptyAfterStop) {
  controller->prefs->setFile_path("/tmp/recording.txt");
  controller->localVorn->setRecording(true);
  EXPECT_EQ(valueOf(entriesOf(replyValue(call("GetParameters"))), "trec"), QVariant(true));
  controller->StopRecording(nullptr);
  const auto entries = entriesOf(replyValue(call("GetParameters")));
  EXPECT_EQ(valueOf(entries, "trec"), QVariant(false));
  EXPECT_EQ(valueOf(entries, "tpth"), QVariant(QString()));
}

TEST_F(ScriptingCommands, LastReadingsBeforeAnyReading) {
  const QString pattern = "yyyy-MM-dd HH:mm:ss";
  const QVariant first = replyValue(call("GetLastReadings", {pattern}));
  const auto entries = entriesOf(first);
  const QStringList expectedKeys{"curd", "curc", "curf", "cudc", "cudf", "curh", "rerr"};
  const QString expectedTypes = "sdddddi";
  ASSERT_EQ(entries.size(), expectedKeys.size());
  for (int i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expectedKeys[i]);
    EXPECT_EQ(signatureOf(entries[i].value), QString(expectedTypes[i]))
        << qPrintable(entries[i].key);
  }
  const VORNData& reading = controller->localVorn->readData();
  // Even without a reading the device holds a date, and the reply formats that one with the
  // caller's pattern.
  EXPECT_EQ(valueOf(entries, "curd").toString(),
            KTStrLib::dateAsStringWithFormat(reading.currDate(), pattern));
  for (const char* key : {"curc", "curf", "cudc", "cudf", "curh"}) {
    EXPECT_EQ(valueOf(entries, key).toDouble(), 0.0) << key;
  }
  // The error field starts at 2 and becomes 0 after a good reading, so a script can tell an
  // untouched record of zeros from a measured one.
  EXPECT_EQ(valueOf(entries, "rerr").toInt(), 2);

  // No reading is taken by the command: a second one answers the same record.
  const auto again = entriesOf(replyValue(call("GetLastReadings", {pattern})));
  ASSERT_EQ(again.size(), entries.size());
  for (int i = 0; i < entries.size(); ++i) EXPECT_EQ(again[i].value, entries[i].value);
}

TEST_F(ScriptingCommands, LastReadingsWithoutPatternUseTheLiveDisplayPattern) {
  controller->prefs->setDisplayDateFMT("yyyy");
  // The method takes one string in any case, so "no pattern" is sent as an empty string; leaving
  // the argument out is an InvalidArgs error. "yyyy" was set after the launch, which shows that
  // the preference is looked up at call time.
  const auto entries = entriesOf(replyValue(call("GetLastReadings", {QString()})));
  EXPECT_EQ(valueOf(entries, "curd").toString(),
            QString::number(controller->localVorn->readData().currDate().date().year()));
}

// No wait is needed between the two calls: StartReading takes the first reading before it answers,
// so the next command already sees error 0 and a temperature other than the initial 0.0.
TEST_F(ScriptingCommands, LastReadingsAfterAReading) {
  plugInSensor();
  EXPECT_EQ(replyValue(call("StartReading")), QVariant(true));
  const auto entries = entriesOf(replyValue(call("GetLastReadings", {"HH"})));
  const VORNData& reading = controller->localVorn->readData();
  EXPECT_EQ(valueOf(entries, "rerr").toInt(), 0);
  EXPECT_EQ(valueOf(entries, "curc").toDouble(), reading.currTempC());
  EXPECT_EQ(valueOf(entries, "curh").toDouble(), reading.currRH());
  EXPECT_NE(reading.currTempC(), 0.0);
}

TEST_F(ScriptingCommands, SetIntervalClampsToWhatTheTimerHolds) {
  struct Case {
    const char* name;
    QVariantMap record;
    double stored;
  };
  const double longest = ZRKscriptability::kLongestReadInterval;
  // The stored value has a floor of 5 and a ceiling of kLongestReadInterval. Text is converted
  // when it holds a number, so "45" gives 45, while "soon" ends at the floor. NaN also has to end
  // at the floor, although it compares false with both limits.
  const Case cases[] = {
      {"below the floor", {{"tnvl", 2.0}}, 5.0},
      {"one hour", {{"tnvl", 3600.0}}, 3600.0},
      {"a whole number", {{"tnvl", 30}}, 30.0},
      {"a text holding a number", {{"tnvl", "45"}}, 45.0},
      {"a text holding none", {{"tnvl", "soon"}}, 5.0},
      {"negative", {{"tnvl", -10.0}}, 5.0},
      {"not a number", {{"tnvl", std::numeric_limits<double>::quiet_NaN()}}, 5.0},
      {"infinite", {{"tnvl", std::numeric_limits<double>::infinity()}}, longest},
      {"huge", {{"tnvl", 1e300}}, longest},
      {"beside user fields", {{"tnvl", 60.0}, {"comment", "x"}}, 60.0},
  };
  for (const Case& c : cases) {
    // Back to 15 before each case, a value the table does not expect, so that a command that
    // changed nothing would be noticed.
    controller->prefs->setReadInterval(15.0);
    EXPECT_EQ(replyValue(call("SetInterval", {c.record})), QVariant(true)) << c.name;
    EXPECT_EQ(controller->prefs->readInterval(), c.stored) << c.name;
    EXPECT_FALSE(controller->VORNTimerStarted()) << c.name;
    // With reading stopped, a new interval is only stored: neither the reading timer nor a pending
    // start may result.
    EXPECT_FALSE(controller->m_StartupVORNTimer) << c.name << ": reading did not run";
  }
  // Without "tnvl" nothing changes, and the answer is still true.
  for (const QVariantMap& record : {QVariantMap{}, QVariantMap{{"TNVL", 30.0}, {"other", 1}}}) {
    // Keywords are case-sensitive, so "TNVL" is not the interval, and "other" is just a user
    // field. The interval has to stay at 15.
    controller->prefs->setReadInterval(15.0);
    EXPECT_EQ(replyValue(call("SetInterval", {record})), QVariant(true));
    EXPECT_EQ(controller->prefs->readInterval(), 15.0);
  }
}

TEST_F(ScriptingCommands, SetIntervalShowsTheNewIntervalInTheMainWindow) {
  ASSERT_TRUE(controller->duration_field);
  const struct {
    double interval;
    qint64 h, m, s;
  } cases[] = {{3600.0, 1, 0, 0}, {95.0, 0, 1, 35}, {2.0, 0, 0, 5}};
  // The expected parts follow the clamped value: 95 seconds are 0 h 1 min 35 s, and 2 seconds are
  // raised to 5 and shown as such. The field first shows the text for 15 seconds, so the
  // comparison with `before` proves that the command itself refreshed it.
  for (const auto& c : cases) {
    controller->prefs->setReadInterval(15.0);
    controller->showLiveInterval();
    const QString before = controller->duration_field->text();
    ASSERT_EQ(replyValue(call("SetInterval", {QVariantMap{{"tnvl", c.interval}}})), QVariant(true));
    EXPECT_EQ(controller->etHours(), c.h) << c.interval;
    EXPECT_EQ(controller->etMinutes(), c.m) << c.interval;
    EXPECT_EQ(controller->etSeconds(), c.s) << c.interval;
    EXPECT_EQ(controller->duration_field->text(), controller->DisplayStringForInterval());
    EXPECT_NE(controller->duration_field->text(), before) << c.interval;
  }
  // A pending start-up delay keeps the controls it disabled disabled.
  plugInSensor();
  // Starts the delay that precedes reading and disables the preferences button. Refreshing the
  // interval text must not enable the button again while that delay is pending.
  controller->StartupVORNTimer(nullptr);
  ASSERT_TRUE(controller->show_prefs_btn);
  ASSERT_FALSE(controller->show_prefs_btn->isEnabled());
  EXPECT_EQ(replyValue(call("SetInterval", {QVariantMap{{"tnvl", 60.0}}})), QVariant(true));
  EXPECT_EQ(controller->duration_field->text(), controller->DisplayStringForInterval());
  EXPECT_FALSE(controller->show_prefs_btn->isEnabled());
}

TEST_F(ScriptingCommands, SetIntervalWhileReadingRestartsAfterTheDelay) {
  plugInSensor();
  // A short delay keeps the test quick. SetInterval stops the running timer and answers with the
  // delayed start still pending; the new timer, carrying 60 seconds, appears only once the delay
  // is over.
  controller->setStartupDelay(0.2);
  ASSERT_EQ(replyValue(call("StartReading")), QVariant(true));
  ASSERT_TRUE(controller->VORNTimerStarted());
  EXPECT_EQ(replyValue(call("SetInterval", {QVariantMap{{"tnvl", 60.0}}})), QVariant(true));
  EXPECT_EQ(controller->prefs->readInterval(), 60.0);
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_TRUE(controller->m_StartupVORNTimer);
  // The restart's delay disables the controls after the interval text was refreshed.
  EXPECT_FALSE(controller->show_prefs_btn->isEnabled());
  EXPECT_EQ(controller->etMinutes(), 1);
  EXPECT_TRUE(QTest::qWaitFor([this] { return controller->VORNTimerStarted(); }, 8000));
  EXPECT_EQ(controller->VORNTimer->timeInterval(), 60.0);
}

TEST_F(ScriptingCommands, StartAndStopFollowTheConnection) {
  // Not connected: both answer false and nothing starts.
  EXPECT_EQ(replyValue(call("StartReading")), QVariant(false));
  EXPECT_EQ(replyValue(call("StopReading")), QVariant(false));
  EXPECT_FALSE(controller->VORNTimerStarted());

  plugInSensor();
  // Connected, not reading: stop answers true.
  EXPECT_EQ(replyValue(call("StopReading")), QVariant(true));
  // Start takes the first reading before it answers.
  EXPECT_EQ(replyValue(call("StartReading")), QVariant(true));
  ASSERT_TRUE(controller->VORNTimerStarted());
  EXPECT_EQ(controller->localVorn->readData().readerror(), 0);
  // Already reading: true, and the running timer stays the same one.
  const Timer* running = controller->VORNTimer.get();
  // A second start must not restart the timer, which would shift the rhythm of the readings; the
  // same Timer object has to remain.
  EXPECT_EQ(replyValue(call("StartReading")), QVariant(true));
  EXPECT_EQ(controller->VORNTimer.get(), running);
  // Index 17 is the last of the 18 parameters, "timr", which reports whether reading runs.
  EXPECT_EQ(entriesOf(replyValue(call("GetParameters")))[17].value, QVariant(true));

  EXPECT_EQ(replyValue(call("StopReading")), QVariant(true));
  EXPECT_FALSE(controller->VORNTimerStarted());
}

TEST_F(ScriptingCommands, SheetUpAnswersNoToEveryCommand) {
  // With the sensor connected, a false from the start and stop commands can only come from the
  // open preferences sheet. The commands that otherwise return a record answer with a bare false
  // as well.
  plugInSensor();
  controller->ShowPrefsPanel(nullptr);
  ASSERT_TRUE(controller->editingPrefs);
  const double interval = controller->prefs->readInterval();
  EXPECT_EQ(replyValue(call("GetLastReadings", {"yyyy"})), QVariant(false));
  EXPECT_EQ(replyValue(call("GetParameters")), QVariant(false));
  EXPECT_EQ(replyValue(call("SetInterval", {QVariantMap{{"tnvl", 60.0}}})), QVariant(false));
  EXPECT_EQ(replyValue(call("StartReading")), QVariant(false));
  EXPECT_EQ(replyValue(call("StopReading")), QVariant(false));
  EXPECT_EQ(controller->prefs->readInterval(), interval);
  EXPECT_FALSE(controller->VORNTimerStarted());
}

TEST_F(ScriptingCommands, WrongArgumentTypesGetErrorReplies) {
  struct Case {
    const char* method;
    QVariantList arguments;
    const char* error;
  };
  // Type errors are D-Bus errors, unlike the plain false of a refused command. The object path is
  // a case of its own: the argument has the right signature a{sv}, and only the value inside it
  // cannot be converted.
  const Case cases[] = {
      {"GetLastReadings", {42}, "org.freedesktop.DBus.Error.InvalidArgs"},
      {"GetLastReadings", {}, "org.freedesktop.DBus.Error.InvalidArgs"},
      {"SetInterval", {"30"}, "org.freedesktop.DBus.Error.InvalidArgs"},
      {"SetInterval",
       {QVariantMap{{"tnvl", QVariant::fromValue(QDBusObjectPath("/x"))}}},
       "org.freedesktop.DBus.Error.InvalidArgs"},
      {"StartReading", {true}, "org.freedesktop.DBus.Error.InvalidArgs"},
      {"Explode", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
  };
  for (const Case& c : cases) {
    const QDBusMessage reply = call(c.method, c.arguments);
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.method;
    EXPECT_EQ(reply.errorName(), c.error) << c.method;
  }
  // The service is still there.
  EXPECT_EQ(entriesOf(replyValue(call("GetParameters"))).size(), 18);
}

TEST_F(ScriptingCommands, CommandsWaitForAnOpenModalSession) {
  // The session ends when the lambda returns, while the pending call is handed out and finishes
  // afterwards. asyncCall is used directly because call() would wait for an answer that the open
  // session holds back.
  QDBusPendingCall pending = [] {
    auto session = std::make_unique<ModalSession>();
    QDBusPendingCall sent = clientConnection().asyncCall(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetParameters"));
    QTest::qWait(300);
    EXPECT_FALSE(sent.isFinished()) << "answered while an alert was up";
    return sent;
  }();
  EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 5000));
  EXPECT_EQ(entriesOf(replyValue(pending.reply())).size(), 18);
}

TEST_F(ScriptingCommands, CommandsWaitForTheTopLevelOfTheLoop) {
  bool inSlice = false;
  bool answeredInSlice = false;
  // The zero timer fires once the wait below turns the loop. By then the call has been sent, so it
  // can arrive during the nested run of 0.4 seconds.
  QTimer::singleShot(0, [&] {
    inSlice = true;
    RunLoop::main().runDefaultMode(0.4);
    inSlice = false;
  });
  QDBusPendingCall pending = clientConnection().asyncCall(
      QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetParameters"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (pending.isFinished() && !answeredInSlice) answeredInSlice = inSlice;
        return pending.isFinished() && !inSlice;
      },
      5000));
  EXPECT_FALSE(answeredInSlice);
  EXPECT_EQ(pending.reply().type(), QDBusMessage::ReplyMessage);
}

TEST_F(ScriptingCommands, IntrospectionIsTheScriptingDictionary) {
  const QDBusMessage reply =
      call("Introspect", {}, kService, kPath, "org.freedesktop.DBus.Introspectable");
  const QString xml = replyValue(reply).toString();
  EXPECT_TRUE(xml.contains("<interface name=\"org.vorn.Sensor\">")) << qPrintable(xml);
  // The served XML is parsed back with the dictionary's own parser. Input signatures are compared
  // as strings, with an empty one for a method without arguments; XML without an interface and
  // text that is no XML both give no dictionary.
  const auto dictionary = ScriptDictionary::fromXml(xml);
  ASSERT_TRUE(dictionary);
  const std::pair<const char*, const char*> signatures[] = {{"GetLastReadings", "s"},
                                                            {"GetParameters", ""},
                                                            {"SetInterval", "a{sv}"},
                                                            {"StartReading", ""},
                                                            {"StopReading", ""}};
  for (const auto& [name, in] : signatures) {
    ASSERT_TRUE(dictionary->method(name)) << name;
    EXPECT_EQ(dictionary->method(name)->inSignature, in) << name;
  }
  EXPECT_FALSE(ScriptDictionary::fromXml("<node/>"));
  EXPECT_FALSE(ScriptDictionary::fromXml("not xml"));
}

TEST_F(ScriptingCommands, ASecondInstanceRunsOnWithoutScripting) {
  // Another process has a connection of its own.
  const QString name = QStringLiteral("second-instance");
  VORNAppDelegate second;
  second.applicationDidFinishLaunching();
  QString error;
  // The bus grants a name to one connection at a time. A connection under another Qt name counts
  // as a different client, so this registration is refused, returning null with the reason in
  // `error`.
  EXPECT_EQ(ZRKscriptability::registerScripting(
                second, QDBusConnection::connectToBus(QDBusConnection::SessionBus, name), &error),
            nullptr);
  EXPECT_TRUE(error.contains("owned by another client")) << qPrintable(error);
  QDBusConnection::disconnectFromBus(name);
  // Its start-up logs why and goes on without the service.
  EXPECT_FALSE(second.startScripting());
  EXPECT_EQ(second.scriptingService, nullptr);
  // The first instance goes on answering.
  EXPECT_EQ(entriesOf(replyValue(call("GetParameters"))).size(), 18);
}

// The transport alone, with a dictionary of its own whose handler hands back what it received.
class ScriptingTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto dictionary = ScriptDictionary::fromXml(R"(<node>
      <interface name="org.vorn.Test">
        <method name="Echo"><arg type="a{sv}" direction="in"/><arg type="v" direction="out"/></method>
        <method name="Fail"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
      </interface></node>)");
    ASSERT_TRUE(dictionary);
    // A bus name and path of its own keep this service apart from the controller's. Handlers are
    // set before registerOn(), as calls can arrive from then on.
    service = std::make_unique<ScriptingService>("org.vorn.Test", "/test", *dictionary);
    // Keeps what arrived and also returns it, so a test can check the conversion into descriptors
    // in `received` and the way back in the reply.
    service->setHandler("Echo", [this](ScriptCommand& command) {
      onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
      received = command.directParameter();
      return received;
    });
    // The text "none" stands for an error without text. The handler still returns true, and the
    // error set on the command has to win over that result.
    service->setHandler("Fail", [](ScriptCommand& command) {
      const QString text = command.directParameter().stringValue().value_or(QString());
      ZRKscriptability::returnError(command, -1708,
                                    text == u"none" ? std::nullopt : std::optional<QString>(text));
      return AEDescriptor::descriptorWithBoolean(true);
    });
    ASSERT_TRUE(service->registerOn(QDBusConnection::sessionBus()))
        << qPrintable(service->lastError());
  }

  QDBusMessage echo(const QVariantMap& record) {
    return call("Echo", {record}, "org.vorn.Test", "/test", "org.vorn.Test");
  }

  std::unique_ptr<ScriptingService> service;
  AEDescriptor received;
  bool onMainThread = false;
};

TEST_F(ScriptingTransport, ArgumentsBecomeDescriptors) {
  using namespace AEType;
  struct Case {
    const char* key;
    QVariant value;
    DescType type;
  };
  // The keys have four characters each, so they become keywords and can be looked up directly.
  // Booleans map to two descriptor types, one for each value; a string array becomes a list like
  // an array of variants, and a variant inside a variant is unwrapped to its number.
  const Case cases[] = {
      {"kdbl", 2.5, kIEEE64},
      {"kint", 7, kSInt32},
      {"ksht", QVariant::fromValue(short(-3)), kSInt16},
      {"klng", QVariant::fromValue(qlonglong(1) << 40), kSInt64},
      {"kuin", QVariant::fromValue(uint(7)), kUInt32},
      {"kush", QVariant::fromValue(ushort(7)), kUInt16},
      {"kuln", QVariant::fromValue(qulonglong(7)), kUInt64},
      {"ktxt", QString("abc"), kUnicodeText},
      {"ktru", true, kTrue},
      {"kfal", false, kFalse},
      {"klst", QVariantList{1, "a"}, kList},
      {"kstl", QStringList{"a", "b"}, kList},
      {"krec", QVariantMap{{"innr", 1}}, kRecord},
      {"kvar", QVariant::fromValue(QDBusVariant(QVariant(1.5))), kIEEE64},
  };
  QVariantMap record;
  for (const Case& c : cases) record.insert(c.key, c.value);
  ASSERT_EQ(echo(record).type(), QDBusMessage::ReplyMessage);
  EXPECT_TRUE(onMainThread);
  ASSERT_TRUE(received.isRecord());
  for (const Case& c : cases) {
    const auto item = received.descriptorForKeyword(DBusKeyword(c.key));
    ASSERT_TRUE(item) << c.key;
    EXPECT_EQ(item->descriptorType(), c.type) << c.key;
  }
  // 1 << 40 does not fit in 32 bits, so its exact digits show that the value was not cut. The -3
  // checks that the sign survives widening from 16 bits.
  EXPECT_EQ(received.descriptorForKeyword(DBusKeyword("klng"))->stringValue(), "1099511627776");
  EXPECT_EQ(received.descriptorForKeyword(DBusKeyword("ksht"))->int32Value(), -3);
  const auto list = *received.descriptorForKeyword(DBusKeyword("klst"));
  ASSERT_EQ(list.numberOfItems(), 2);
  // Descriptor lists count from 1, so index 2 is the second item.
  EXPECT_EQ(list.descriptorAtIndex(2)->stringValue(), "a");
  const auto inner = *received.descriptorForKeyword(DBusKeyword("krec"));
  EXPECT_EQ(inner.descriptorForKeyword(DBusKeyword("innr"))->int32Value(), 1);
}

TEST_F(ScriptingTransport, OtherKeysGoNameThenValueIntoTheUserFields) {
  // Only "tnvl" becomes a keyword here. "label" is too long, "tnv" too short, and "café" has four
  // characters, but one of them is outside ASCII.
  ASSERT_EQ(echo({{"tnvl", 30.0}, {"label", "x"}, {"tnv", 1}, {"caf\u00e9", 2}}).type(),
            QDBusMessage::ReplyMessage);
  EXPECT_EQ(received.descriptorForKeyword(DBusKeyword("tnvl"))->doubleValue(), 30.0);
  const auto fields = received.descriptorForKeyword(AEType::kUserRecordFields);
  ASSERT_TRUE(fields);
  QStringList names;
  // Names and values alternate from index 1: three fields make six items, with the names at 1, 3
  // and 5.
  for (qsizetype i = 1; i < fields->numberOfItems(); i += 2) {
    names << *fields->descriptorAtIndex(i)->stringValue();
  }
  // a{sv} from a QVariantMap comes sorted by key.
  EXPECT_EQ(names, (QStringList{"caf\u00e9", "label", "tnv"}));
}

TEST_F(ScriptingTransport, ReplyRecordsKeepTheirItemOrder) {
  // Keys arrive sorted; the reply gives back the record's items in its own order: keywords first,
  // then the user fields.
  const QDBusMessage reply =
      echo({{"zzzz", 1}, {"aaaa", 2.5}, {"named", "n"}, {"list", QVariantList{1}}});
  const auto entries = entriesOf(replyValue(reply));
  QStringList keys;
  for (const Entry& entry : entries) keys << entry.key;
  // The map sends aaaa, list, named, zzzz. "named" has five letters and so is a user field, which
  // moves it behind "zzzz" in the reply.
  EXPECT_EQ(keys, (QStringList{"aaaa", "list", "zzzz", "named"}));
  EXPECT_EQ(valueOf(entries, "aaaa"), QVariant(2.5));
  EXPECT_EQ(valueOf(entries, "zzzz"), QVariant(1));
  EXPECT_EQ(valueOf(entries, "named"), QVariant("n"));
}

TEST_F(ScriptingTransport, WrongNestedTypesAreRefused) {
  // One value of an unsupported type (a byte, an object path or a byte array) refuses the whole
  // call, even though it sits inside a valid a{sv}.
  for (const QVariant& value :
       {QVariant::fromValue(uchar(1)), QVariant::fromValue(QDBusObjectPath("/a")),
        QVariant(QByteArray("ab"))}) {
    const QDBusMessage reply = echo({{"kbad", value}});
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << value.typeName();
  }
}

TEST_F(ScriptingTransport, ErrorsSetOnTheCommandGoBackAsTheInterfacesError) {
  struct Case {
    const char* text;  // "none": no text
    const char* message;
  };
  // The message is the text, a colon and the number, or the number alone when there is no text.
  // The error name is the interface name with ".Error" added.
  const Case cases[] = {
      {"no such reading", "no such reading: -1708"},
      {"none", "-1708"},
      // A '%' in the text is no placeholder.
      {"50%2 done", "50%2 done: -1708"},
  };
  for (const Case& c : cases) {
    const QDBusMessage reply =
        call("Fail", {QString::fromUtf8(c.text)}, "org.vorn.Test", "/test", "org.vorn.Test");
    EXPECT_EQ(reply.errorName(), "org.vorn.Test.Error") << c.text;
    EXPECT_EQ(reply.errorMessage(), c.message) << c.text;
  }
}

TEST_F(ScriptingTransport, CommandsBeyondTheHeldLimitAreAnsweredBusy) {
  std::vector<QDBusPendingCall> calls;
  auto finished = [&] {
    return std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.isFinished(); });
  };
  {
    // An alert is up: every command is held.
    ModalSession session;
    // Sends one call more than the limit, as the loop includes kHeldCommandLimit itself. The limit
    // stays held and the extra one is answered at once. The 60-second timeout outlasts the waits
    // here, so no call ends by timing out.
    for (int i = 0; i <= RunLoop::kHeldCommandLimit; ++i) {
      QDBusMessage message =
          QDBusMessage::createMethodCall("org.vorn.Test", "/test", "org.vorn.Test", "Echo");
      message.setArguments({QVariantMap{{"kint", i}}});
      calls.push_back(clientConnection().asyncCall(message, 60000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished() > 0; }, 15000));
    // Gives further replies time to arrive, so that a count of one means a single refusal and not
    // just the first of several.
    QTest::qWait(100);
    EXPECT_EQ(finished(), 1);
    EXPECT_EQ(RunLoop::main().heldCommandCount(), RunLoop::kHeldCommandLimit);
  }
  // The session is gone, so the held commands run now. The checks count one busy reply without
  // fixing which call receives it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished() == qsizetype(calls.size()); }, 15000));
  int busy = 0;
  for (const QDBusPendingCall& c : calls) {
    const QDBusMessage reply = c.reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
      ++busy;
      EXPECT_EQ(reply.errorName(), "org.vorn.Test.Error");
      EXPECT_EQ(reply.errorMessage(), "busy");
    } else {
      EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    }
  }
  EXPECT_EQ(busy, 1);
}

TEST_F(ScriptingCommands, HangingAlarmMailHoldsNeitherReadingsNorCommands) {
  FakeSendmail sendmail(QStringLiteral("sendmail-hang"));
  VORNPrefs& prefs = *controller->prefs;
  prefs.setALRM_active(true);
  prefs.setALRM_temp(true);
  prefs.setALRM_lotemp(100.0);  // every reading is too cold
  prefs.setALRM_Email(QStringLiteral("ann@example.com"));
  // Written straight into the preferences, past the 5-second floor of SetInterval, so that three
  // more readings fit easily into the wait below.
  prefs.setReadInterval(1.0);
  plugInSensor();
  // Counts the reports sent to the sensor that begin with byte 0x00; the test uses their number as
  // its measure of readings taken.
  auto readings = [this] {
    int count = 0;
    for (const auto& report : sensor->sentReports())
      if (!report.bytes.isEmpty() && report.bytes[0] == 0x00) ++count;
    return count;
  };
  ASSERT_EQ(replyValue(call("StartReading")), QVariant(true));
  // The first reading raised the alarm; sendmail now hangs for its whole time limit.
  const pid_t pid = sendmail.pid();
  // Must stop the test for 0 or less: the kill calls at the end would otherwise reach the test's
  // own process group or unrelated processes.
  ASSERT_GT(pid, 0);
  const int first = readings();
  EXPECT_EQ(call("GetParameters").type(), QDBusMessage::ReplyMessage);
  EXPECT_TRUE(QTest::qWaitFor([&] { return readings() >= first + 3; }, 15000))
      << "readings while sendmail hangs: " << readings() - first;
  // Sendmail still being alive proves that the readings and the reply came while it hung. It is
  // then killed as a process group, through the negative pid, and once more by its own pid.
  EXPECT_FALSE(FakeSendmail::gone(pid));
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
}

}  // namespace
