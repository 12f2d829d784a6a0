#include "app/Scriptability.h"

#include <QDBusConnection>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "ext/Descriptors.h"
#include "platform/scripting/ScriptCommand.h"
#include "platform/scripting/ScriptDictionary.h"
#include "platform/scripting/ScriptingService.h"

namespace {

Q_LOGGING_CATEGORY(lcScripting, "vorn.scripting")

AEDescriptor answer(bool value) { return AEDescriptor::descriptorWithBoolean(value); }

void add(AEDescriptor& record, const char (&keyword)[5], const AEDescriptor& item) {
  record.setDescriptor(item, fourCharCode(keyword));
}

}  // namespace

namespace ZRKscriptability {

AEDescriptor VORNGetLastReadings(VORNAppDelegate& delegate, ScriptCommand& command) {
  QString pattern = command.directParameter().stringValue().value_or(QString());
  if (delegate.editingPrefs) return answer(false);
  // With no pattern of its own a script gets the date as the main window shows it.
  if (pattern.isEmpty()) pattern = delegate.prefs->displayDateFMT();
  const QVariantMap reading = delegate.localVorn->vornDataCat(pattern);
  AEDescriptor record = AEDescriptor::recordDescriptor();
  add(record, "curd", AEDescriptor::descriptorWithString(reading.value("currDate").toString()));
  add(record, "curc", AEDescriptor::descriptorWithDouble(reading.value("currTempC").toDouble()));
  add(record, "curf", AEDescriptor::descriptorWithDouble(reading.value("currTempF").toDouble()));
  add(record, "cudc", AEDescriptor::descriptorWithDouble(reading.value("currDPC").toDouble()));
  add(record, "cudf", AEDescriptor::descriptorWithDouble(reading.value("currDPF").toDouble()));
  add(record, "curh", AEDescriptor::descriptorWithDouble(reading.value("currRH").toDouble()));
  add(record, "rerr", AEDescriptor::descriptorWithInt32(reading.value("readerror").toInt()));
  return record;
}

AEDescriptor VORNGetParameters(VORNAppDelegate& delegate, ScriptCommand&) {
  if (delegate.editingPrefs) return answer(false);
  const VORNDevice& device = *delegate.localVorn;
  const VORNPrefs& prefs = *delegate.prefs;
  auto text = AEDescriptor::descriptorWithString;
  auto flag = AEDescriptor::descriptorWithBoolean;
  AEDescriptor record = AEDescriptor::recordDescriptor();
  add(record, "tnam", text(prefs.VORNName()));
  add(record, "tcnn", flag(device.connected()));
  add(record, "trec", flag(device.recording()));
  add(record, "tpse", flag(device.paused()));
  add(record, "tnvl", AEDescriptor::descriptorWithDouble(prefs.readInterval()));
  add(record, "tdsc", flag(prefs.displayC()));
  add(record, "twtc", flag(prefs.writeTempC()));
  add(record, "twtf", flag(prefs.writeTempF()));
  add(record, "twdc", flag(prefs.writeDPC()));
  add(record, "twdf", flag(prefs.writeDPF()));
  add(record, "twrh", flag(prefs.writeRH()));
  add(record, "tstc", flag(prefs.startOnConnect()));
  add(record, "tdft", text(prefs.displayDateFMT()));
  add(record, "tnft", text(prefs.fileNumberFMT()));
  add(record, "trsp", text(prefs.fileRecordSEP()));
  add(record, "tfsp", text(prefs.fileFieldSEP()));
  add(record, "tpth", text(prefs.file_path()));
  add(record, "timr", flag(delegate.VORNTimerStarted()));
  return record;
}

AEDescriptor VORNSetInterval(VORNAppDelegate& delegate, ScriptCommand& command) {
  if (delegate.editingPrefs) return answer(false);
  const AEDescriptor& record = command.directParameter();
  const AEKeyword interval = fourCharCode("tnvl");
  if (KTStrLib::containsAETypeKeyWord(record, interval)) {
    const double v = KTStrLib::doubleFromKeyedAEDescriptor(record, interval);
    // Beyond the longest the reading timer can count, its wait would overflow.
    const double seconds =
        std::isnan(v) ? VORNPrefs::kShortestReadInterval
                      : std::clamp(v, VORNPrefs::kShortestReadInterval, kLongestReadInterval);
    delegate.prefs->setReadInterval(seconds);
    // The main window shows the interval in force; before the restart, whose start-up delay
    // disables controls that the refresh would enable.
    delegate.showLiveInterval();
    delegate.RestartVORNTimer();
  }
  return answer(true);
}

AEDescriptor VORNStartReading(VORNAppDelegate& delegate, ScriptCommand&) {
  if (delegate.editingPrefs) return answer(false);
  if (!delegate.localVorn->connected()) return answer(false);
  if (!delegate.VORNTimerStarted()) delegate.StartVORNTimer(nullptr);
  return answer(true);
}

AEDescriptor VORNStopReading(VORNAppDelegate& delegate, ScriptCommand&) {
  if (delegate.editingPrefs) return answer(false);
  if (!delegate.localVorn->connected()) return answer(false);
  delegate.PauseVORNTimer();
  return answer(true);
}

void returnError(ScriptCommand& command, qint32 code, const std::optional<QString>& text) {
  command.setScriptErrorNumber(code);
  // One pass, so that a '%' in the text is not taken for a placeholder.
  if (text)
    command.setScriptErrorString(QStringLiteral("%1: %2").arg(*text, QString::number(code)));
}

ScriptingService* registerScripting(VORNAppDelegate& delegate, const QDBusConnection& connection,
                                    QString* error) {
  const auto dictionary = ScriptDictionary::fromFile(QString::fromLatin1(kDictionaryPath));
  if (!dictionary) {
    if (error) *error = QStringLiteral("the dictionary %1 is missing").arg(kDictionaryPath);
    return nullptr;
  }
  auto* service = new ScriptingService(QString::fromLatin1(kServiceName),
                                       QString::fromLatin1(kObjectPath), *dictionary, &delegate);
  using Handler = AEDescriptor (*)(VORNAppDelegate&, ScriptCommand&);
  const std::pair<const char*, Handler> handlers[] = {
      {"GetLastReadings", VORNGetLastReadings}, {"GetParameters", VORNGetParameters},
      {"SetInterval", VORNSetInterval},         {"StartReading", VORNStartReading},
      {"StopReading", VORNStopReading},
  };
  VORNAppDelegate* target = &delegate;
  for (const auto& [name, handler] : handlers) {
    // Clang before 16 cannot capture a structured binding; an init-capture copies it.
    service->setHandler(QString::fromLatin1(name), [target, run = handler](ScriptCommand& command) {
      return run(*target, command);
    });
  }
  if (!service->registerOn(connection)) {
    if (error) *error = service->lastError();
    delete service;
    return nullptr;
  }
  return service;
}

}  // namespace ZRKscriptability

bool VORNAppDelegate::startScripting() {
  if (scriptingService) return true;
  QString error;
  scriptingService =
      ZRKscriptability::registerScripting(*this, QDBusConnection::sessionBus(), &error);
  if (!scriptingService) {
    qCWarning(lcScripting).noquote() << "Scripting commands are not offered:" << error
                                     << "- the application runs on without them.";
    return false;
  }
  return true;
}
