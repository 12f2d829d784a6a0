#pragma once

#include <QLatin1String>
#include <QString>

// The observed properties: the keys that valueChanged names, and the objects whose key paths the
// controller observes ("localVorn.connected", "self.etHours").
struct ObservedKeys {
  // The device object's (VORNDevice).
  static constexpr QLatin1String kConnected{"connected"};
  static constexpr QLatin1String kRecording{"recording"};
  static constexpr QLatin1String kPaused{"paused"};
  static constexpr QLatin1String kWriteFailed{"writeFailed"};
  // The controller's own interval parts.
  static constexpr QLatin1String kEtHours{"etHours"};
  static constexpr QLatin1String kEtMinutes{"etMinutes"};
  static constexpr QLatin1String kEtSeconds{"etSeconds"};

  // The key paths' first parts: the device object and the controller itself.
  static constexpr QLatin1String kLocalVorn{"localVorn"};
  static constexpr QLatin1String kSelf{"self"};

  // "object.key".
  static QString keyPath(QLatin1String object, const QString& key) {
    return QString(object) + QLatin1Char('.') + key;
  }
  static QString keyPath(QLatin1String object, QLatin1String key) {
    return keyPath(object, QString(key));
  }
};
