#pragma once

#include <QString>

// The application's localized string table (ID-based Qt translations compiled into the binary).
namespace Localization {

// The text of `key`; a missing key gives the key itself. Installs the translator on first use.
QString tr(const QString& key);

}  // namespace Localization
