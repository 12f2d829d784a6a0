#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class VORNDevice;
class VORNPrefs;

// The application controller. Its operations are split over several source files by concern; each
// concern declares its members in its own section below.
class VORNAppDelegate : public QObject {
  Q_OBJECT

 public:
  explicit VORNAppDelegate(QObject* parent = nullptr);
  ~VORNAppDelegate() override;

  // --- fields ---
  VORNDevice* localVorn = nullptr;
  VORNPrefs* prefs = nullptr;

  // --- windows, display, reading loop, start-up and termination ---

  // --- device discovery and exchanges ---

  // --- recording ---

  // --- preferences sheet ---

  // --- scripting support ---

 signals:
  // Emitted after every assignment of an observed property ("etHours", "etMinutes", "etSeconds").
  void valueChanged(const QString& key, const QVariant& oldValue);
};
