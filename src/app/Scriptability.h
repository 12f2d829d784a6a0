#pragma once

#include <QString>

#include <optional>

#include "app/VORNPrefs.h"
#include "platform/scripting/AEDescriptor.h"

class QDBusConnection;
class ScriptCommand;
class ScriptingService;
class VORNAppDelegate;

// The scripting commands. Each handler receives the controller (the application's delegate) and
// the command, and answers the reply: a record, or a boolean.
namespace ZRKscriptability {

// The bus name, object path and scripting dictionary the commands are offered under.
inline constexpr char kServiceName[] = "org.vorn.Sensor";
inline constexpr char kObjectPath[] = "/org/vorn/Sensor";
inline constexpr char kDictionaryPath[] = ":/dbus/org.vorn.Sensor.xml";

// The longest reading interval, in seconds, for the scripting command and the preferences sheet.
inline constexpr double kLongestReadInterval = VORNPrefs::kLongestReadInterval;

// The last reading as a record (the direct parameter: the date pattern of "curd"; empty or
// missing: the live display pattern).
AEDescriptor VORNGetLastReadings(VORNAppDelegate& delegate, ScriptCommand& command);
// The device state, the timer state and the settings as a record.
AEDescriptor VORNGetParameters(VORNAppDelegate& delegate, ScriptCommand& command);
// Sets the reading interval from the record item "tnvl"; restarts a running reading.
AEDescriptor VORNSetInterval(VORNAppDelegate& delegate, ScriptCommand& command);
// Starts reading at once unless it runs; false when the sensor is not connected.
AEDescriptor VORNStartReading(VORNAppDelegate& delegate, ScriptCommand& command);
// Stops reading if it runs; false when the sensor is not connected.
AEDescriptor VORNStopReading(VORNAppDelegate& delegate, ScriptCommand& command);

// Sets the error of the command being handled (a handler passes the command it was given): the
// number, and when a text is given the text "<text>: <code>".
void returnError(ScriptCommand& command, qint32 code, const std::optional<QString>& text);

// The service with the five commands bound to the controller, registered on the connection; none
// (with the reason in *error) when it cannot be offered there.
ScriptingService* registerScripting(VORNAppDelegate& delegate, const QDBusConnection& connection,
                                    QString* error = nullptr);

}  // namespace ZRKscriptability
