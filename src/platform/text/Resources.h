#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The application's bundle resources: Qt resources under ":/". As in a bundle's resource folder the
// images (resources/images of the source tree) sit at the top level; the D-Bus interface files
// (resources/dbus) under ":/dbus".
namespace Resources {

// The resources directly in `subfolder` ("" for the top level) whose name ends in ".type" ("" for
// any), sorted by path.
QStringList pathsForResourcesOfType(const QString& type, const QString& subfolder);

// The resource `name`.`type` (type "" when `name` carries it) at the top level, else in any
// sub-folder of ours; "" when none.
QString pathForResource(const QString& name, const QString& type);

// The PNG image `name` ("buttonsPlay"); a null image when none.
QImage imageNamed(const QString& name);

}  // namespace Resources
