#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/ReadingSchedule.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNPrefs.h"
#include "platform/loop/TerminationSignals.h"
#include "platform/text/UserLocale.h"

#ifdef VORN_SIMULATED
#include <unistd.h>

#include "platform/hid/SimulatedSensor.h"
#endif

namespace {

#ifdef VORN_SIMULATED
struct SimulationOptions {
  uint16_t rawTemperature = 6500;
  uint16_t rawHumidity = 1500;
  double plugAt = 0.0;
  double unplugAt = -1.0;  // never
  double startupDelay = ReadingSchedule::kStartupDelaySeconds;
  int unplugAtRequest = 0;  // never
  int termAtRequest = 0;    // never
};

// Reads the options from the raw command line, before the application exists, so that --help and
// a bad option need no display. Answers the exit code when the process ends here.
std::optional<int> readSimulationOptions(int argc, char** argv, SimulationOptions& options) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  parser.setApplicationDescription("The VORN sensor monitor with a simulated sensor.");
  // Not addHelpOption: its --help-all would list Qt's own options, which need the application.
  const QCommandLineOption help({"h", "help", "?"}, "Displays this help.");
  parser.addOption(help);
  const QCommandLineOption tempRaw("temp-raw", "Raw temperature answer (0-65535).", "N", "6500");
  const QCommandLineOption rhRaw("rh-raw", "Raw humidity answer (0-65535).", "N", "1500");
  const QCommandLineOption plugAt("plug-at", "Plug the sensor in after SECONDS.", "SECONDS", "0");
  const QCommandLineOption unplugAt("unplug-at", "Unplug the sensor after SECONDS.", "SECONDS");
  // An unplug at a known point of a reading, for the end-to-end tests.
  const QCommandLineOption unplugAtRequest(
      "unplug-at-request", "Unplug the sensor as it answers request N (1 or more).", "N");
  const QCommandLineOption startupDelay("startup-delay", "Start-up delay in SECONDS (4).",
                                        "SECONDS", "4");
  // A termination signal that surely comes in the middle of a reading, for the end-to-end tests.
  const QCommandLineOption termAtRequest(
      "term-at-request", "Send the application SIGTERM as the sensor takes request N (1 or more).",
      "N");
  parser.addOptions(
      {tempRaw, rhRaw, plugAt, unplugAt, unplugAtRequest, startupDelay, termAtRequest});

  const bool parsed = parser.parse(arguments);
  if (parsed && parser.isSet(help)) {
    // Without the application the parser does not know the program's name.
    QString text = parser.helpText();
    text.replace(QLatin1String("<executable_name>"), QStringLiteral("vorn-sim"));
    std::fputs(qPrintable(text), stdout);
    return 0;
  }
  if (!parsed) {
    std::fprintf(stderr, "vorn-sim: %s\n", qPrintable(parser.errorText()));
    return 2;
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "vorn-sim: unexpected argument '%s'\n",
                 qPrintable(parser.positionalArguments().first()));
    return 2;
  }

  auto raw = [&](const QCommandLineOption& option, uint16_t& out) {
    bool ok = false;
    const uint value = parser.value(option).toUInt(&ok);
    if (!ok || value > 65535) {
      std::fprintf(stderr, "vorn-sim: --%s needs a whole number from 0 to 65535\n",
                   qPrintable(option.names().first()));
      return false;
    }
    out = uint16_t(value);
    return true;
  };
  auto seconds = [&](const QCommandLineOption& option, double& out) {
    bool ok = false;
    const double value = parser.value(option).toDouble(&ok);
    if (!ok || !(value >= 0.0) || value > 1e6) {
      std::fprintf(stderr, "vorn-sim: --%s needs a number of seconds, 0 or more\n",
                   qPrintable(option.names().first()));
      return false;
    }
    out = value;
    return true;
  };
  auto request = [&](const QCommandLineOption& option, int& out) {
    if (!parser.isSet(option)) return true;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 1) {
      std::fprintf(stderr, "vorn-sim: --%s needs a whole number, 1 or more\n",
                   qPrintable(option.names().first()));
      return false;
    }
    out = value;
    return true;
  };
  if (!raw(tempRaw, options.rawTemperature) || !raw(rhRaw, options.rawHumidity)) return 2;
  if (!seconds(plugAt, options.plugAt)) return 2;
  if (parser.isSet(unplugAt) && !seconds(unplugAt, options.unplugAt)) return 2;
  if (!seconds(startupDelay, options.startupDelay)) return 2;
  if (!request(unplugAtRequest, options.unplugAtRequest)) return 2;
  if (!request(termAtRequest, options.termAtRequest)) return 2;
  return std::nullopt;
}

void scheduleSimulation(VORNAppDelegate& controller, const SimulationOptions& options) {
  auto sensor = std::make_unique<SimulatedSensor>();
  sensor->setRawTemperature(options.rawTemperature);
  sensor->setRawHumidity(options.rawHumidity);
  QPointer<SimulatedSensor> handle = sensor.get();
  auto unit = std::make_shared<int>(0);
  auto plugIn = [handle, unit] {
    if (handle) *unit = handle->plugIn();
  };
  // Plugged in before discovery starts, as a sensor already in the socket at launch.
  if (options.plugAt <= 0.0) {
    plugIn();
  } else {
    QTimer::singleShot(int(options.plugAt * 1000.0), handle, plugIn);
  }
  // Said on standard error, so that a test can wait for it.
  auto unplug = [handle, unit] {
    if (!handle || *unit == 0) return;
    handle->unplug(std::exchange(*unit, 0));
    std::fputs("vorn-sim: the sensor is unplugged\n", stderr);
  };
  if (options.unplugAt >= 0.0) QTimer::singleShot(int(options.unplugAt * 1000.0), handle, unplug);
  if (options.unplugAtRequest > 0) {
    auto answered = std::make_shared<int>(0);
    QObject::connect(handle, &SimulatedSensor::reportAnswered, handle,
                     [answered, last = options.unplugAtRequest, unplug] {
                       if (++*answered == last) unplug();
                     });
  }
  if (options.termAtRequest > 0) {
    auto received = std::make_shared<int>(0);
    QObject::connect(handle, &SimulatedSensor::reportReceived, handle,
                     [received, last = options.termAtRequest] {
                       if (++*received == last) ::kill(::getpid(), SIGTERM);
                     });
  }
  controller.setHidBackend(std::move(sensor));
  controller.setStartupDelay(options.startupDelay);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  TerminationSignals::block();

#ifdef VORN_SIMULATED
  SimulationOptions options;
  if (const std::optional<int> exitCode = readSimulationOptions(argc, argv, options))
    return *exitCode;
#endif

  QApplication app(argc, argv);
  UserLocale::applyToIcu();
  QApplication::setApplicationName(QStringLiteral("VORN"));
  // No display name: Qt would append it to every window title on X11, and each window's title is
  // to read as it stands ("VORN Plot - 1").
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vorn.Sensor"));

  VORNAppDelegate controller;
  controller.awakeFromNib();
#ifdef VORN_SIMULATED
  scheduleSimulation(controller, options);
#endif

  TerminationSignals termination([] { QCoreApplication::quit(); });
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller,
                   &VORNAppDelegate::applicationWillTerminate);
  // The session may end the process without a quit; the preferences are saved before.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &controller, [&controller] {
    if (controller.prefs) controller.prefs->savePreferences(controller.myPrefsPath());
  });

  controller.window->show();
  controller.applicationDidFinishLaunching();
  // The scripting commands are offered once the preferences and the device object exist.
  controller.startScripting();
  return QApplication::exec();
}
