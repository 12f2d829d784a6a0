#pragma once

#include <QString>
#include <QVariant>

#include <optional>

#include "platform/scripting/AEDescriptor.h"

// Turns D-Bus values into descriptors and back. In: a{sv} becomes a record whose keys of exactly
// four ASCII characters are keyword items and whose other keys go, name then value, into the
// 'usrf' list; d 'doub', i 'long', n 'shor', x 'comp', u 'magn', q 'ushr', t 'ucom', s 'utxt',
// b 'true'/'fals', arrays 'list', variants as what they hold, nested to any depth. Out: records
// as a{sv} in item order, lists as av, texts s, floats d, whole numbers in their own D-Bus type,
// booleans b, any other type its data as ay.
class DBusDescriptorCodec {
 public:
  // The descriptor of a value as Qt D-Bus delivers it; none for a D-Bus type without one (bytes,
  // object paths, signatures, file descriptors, structures, maps with keys other than text).
  static std::optional<AEDescriptor> fromDBus(const QVariant& value);

  // The D-Bus value of a descriptor.
  static QVariant toDBus(const AEDescriptor& descriptor);

  // The value for a reply argument of the D-Bus type `signature`: "v" wraps toDBus in a variant;
  // "b", "s", "d", "i" coerce first; "a{sv}" and "av" take a record or a list. None when the
  // descriptor does not convert.
  static std::optional<QVariant> toDBus(const AEDescriptor& descriptor, const QString& signature);

  // The keyword of a record key, or 0 when the key is not exactly four ASCII characters.
  static AEKeyword keywordOfKey(const QString& key);
  // The four characters of a keyword.
  static QString keyOfKeyword(AEKeyword keyword);
};
