#pragma once

#include "platform/archive/KeyedUnarchiver.h"
#include "platform/text/AttributedString.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariant>

// Reads of one value by key while an object decodes itself, each answering the caller's
// placeholder when the archive lacks the key. Every reader sets success to whether the archive
// holds a value under the key, also when it answers the placeholder for a value it refuses.
namespace KTStrLib {

// The stored text; with allowEmpty false, the placeholder when it is empty or only spaces. A
// stored value that is not a text gives the placeholder.
QString decodeStringWithKey(const KeyedUnarchiver& coder, const QString& key,
                            const QString& placeholder, bool allowEmpty, bool& success);

// The stored attributed text (a plain stored text comes without attributes); with allowEmpty
// false, the placeholder's characters when it has length 0. Another kind gives the placeholder.
AttributedString decodeAttributedStringWithKey(const KeyedUnarchiver& coder, const QString& key,
                                               const QString& placeholder, bool allowEmpty,
                                               bool& success);

// The typed readers answer the placeholder also when the key holds another kind of value.
qint64 decodeIntegerWithKey(const KeyedUnarchiver& coder, const QString& key, qint64 placeholder,
                            bool& success);
bool decodeBooleanWithKey(const KeyedUnarchiver& coder, const QString& key, bool placeholder,
                          bool& success);
double decodeDoubleWithKey(const KeyedUnarchiver& coder, const QString& key, double placeholder,
                           bool& success);
QSizeF decodeSizeWithKey(const KeyedUnarchiver& coder, const QString& key,
                         const QSizeF& placeholder, bool& success);
QPointF decodePointWithKey(const KeyedUnarchiver& coder, const QString& key,
                           const QPointF& placeholder, bool& success);

// The object readers answer the stored object whatever its kind (an invalid QVariant for a
// stored none); the placeholder may be none.
QVariant decodeArrayWithKey(const KeyedUnarchiver& coder, const QString& key,
                            const QVariant& placeholder, bool& success);
QVariant decodeDictionaryWithKey(const KeyedUnarchiver& coder, const QString& key,
                                 const QVariant& placeholder, bool& success);
QVariant decodeDataWithKey(const KeyedUnarchiver& coder, const QString& key,
                           const QVariant& placeholder, bool& success);

// The stored object is byte data holding a keyed archive of its own; answers that archive's root
// object ("root"), or the placeholder when the stored value is not such an archive.
QVariant decodeArchivedStringWithKey(const KeyedUnarchiver& coder, const QString& key,
                                     const QVariant& placeholder, bool& success);

}  // namespace KTStrLib
