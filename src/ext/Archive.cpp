/*
 * Reads single values out of a keyed archive, falling back to the caller's placeholder. The
 * readers first ask whether the key is there and store that answer in success, so a refused value
 * still leaves success true. Numbers, booleans, sizes and points go through one template and
 * untyped objects through one helper, while texts and nested archives check the stored kind
 * themselves.
 */
#include "ext/Archive.h"

#include "ext/Text.h"

namespace KTStrLib {

namespace {

// Read takes the key and answers an optional, which is empty for a value of another kind. With
// placeholder 7 and a text under the key, an integer read gives 7 and success true; with the key
// absent it gives 7 and success false.
template <typename T, typename Read>
T decodeTyped(const KeyedUnarchiver& coder, const QString& key, const T& placeholder, bool& success,
              Read read) {
  success = coder.containsValueForKey(key);
  if (!success) return placeholder;
  return read(key).value_or(placeholder);
}

// No kind is checked here, so the array, dictionary and data readers behave alike and their
// callers must test what they get.
QVariant decodeAny(const KeyedUnarchiver& coder, const QString& key, const QVariant& placeholder,
                   bool& success) {
  success = coder.containsValueForKey(key);
  return success ? coder.decodeObject(key) : placeholder;
}

}  // namespace

QString decodeStringWithKey(const KeyedUnarchiver& coder, const QString& key,
                            const QString& placeholder, bool allowEmpty, bool& success) {
  success = coder.containsValueForKey(key);
  if (!success) return placeholder;
  const std::optional<QString> stored = coder.decodeString(key);
  if (!stored) return placeholder;
  // Trimming serves the test alone: " a " comes back with its spaces, while "  " gives the
  // placeholder.
  if (!allowEmpty && stringByTrimmingCharacter(*stored, QStringLiteral(" "), kTrimBoth).isEmpty())
    return placeholder;
  return *stored;
}

AttributedString decodeAttributedStringWithKey(const KeyedUnarchiver& coder, const QString& key,
                                               const QString& placeholder, bool allowEmpty,
                                               bool& success) {
  success = coder.containsValueForKey(key);
  if (!success) return AttributedString(placeholder);
  const QVariant stored = coder.decodeObject(key);
  AttributedString text;
  // The kind is compared exactly, so a number or an invalid QVariant is refused rather than turned
  // into text.
  if (stored.metaType() == QMetaType::fromType<AttributedString>())
    text = stored.value<AttributedString>();
  else if (stored.typeId() == QMetaType::QString)
    text = AttributedString(stored.toString());
  else
    return AttributedString(placeholder);
  // Only the length counts here, so a text of spaces is kept, unlike in decodeStringWithKey.
  if (!allowEmpty && text.length() == 0) return AttributedString(placeholder);
  return text;
}

qint64 decodeIntegerWithKey(const KeyedUnarchiver& coder, const QString& key, qint64 placeholder,
                            bool& success) {
  // The lambda may hold coder by reference because decodeTyped calls it before returning.
  return decodeTyped(coder, key, placeholder, success,
                     [&coder](const QString& k) { return coder.decodeInteger(k); });
}

bool decodeBooleanWithKey(const KeyedUnarchiver& coder, const QString& key, bool placeholder,
                          bool& success) {
  return decodeTyped(coder, key, placeholder, success,
                     [&coder](const QString& k) { return coder.decodeBool(k); });
}

double decodeDoubleWithKey(const KeyedUnarchiver& coder, const QString& key, double placeholder,
                           bool& success) {
  return decodeTyped(coder, key, placeholder, success,
                     [&coder](const QString& k) { return coder.decodeDouble(k); });
}

QSizeF decodeSizeWithKey(const KeyedUnarchiver& coder, const QString& key,
                         const QSizeF& placeholder, bool& success) {
  return decodeTyped(coder, key, placeholder, success,
                     [&coder](const QString& k) { return coder.decodeSize(k); });
}

QPointF decodePointWithKey(const KeyedUnarchiver& coder, const QString& key,
                           const QPointF& placeholder, bool& success) {
  return decodeTyped(coder, key, placeholder, success,
                     [&coder](const QString& k) { return coder.decodePoint(k); });
}

QVariant decodeArrayWithKey(const KeyedUnarchiver& coder, const QString& key,
                            const QVariant& placeholder, bool& success) {
  return decodeAny(coder, key, placeholder, success);
}

QVariant decodeDictionaryWithKey(const KeyedUnarchiver& coder, const QString& key,
                                 const QVariant& placeholder, bool& success) {
  return decodeAny(coder, key, placeholder, success);
}

QVariant decodeDataWithKey(const KeyedUnarchiver& coder, const QString& key,
                           const QVariant& placeholder, bool& success) {
  return decodeAny(coder, key, placeholder, success);
}

QVariant decodeArchivedStringWithKey(const KeyedUnarchiver& coder, const QString& key,
                                     const QVariant& placeholder, bool& success) {
  success = coder.containsValueForKey(key);
  if (!success) return placeholder;
  const QVariant stored = coder.decodeObject(key);
  // toByteArray would also convert a text or a number, so the kind is tested first and only real
  // byte data is opened as an archive.
  if (stored.typeId() != QMetaType::QByteArray) return placeholder;
  const auto nested = KeyedUnarchiver::fromData(stored.toByteArray());
  if (!nested) return placeholder;
  return nested->decodeObject(QStringLiteral("root"));
}

}  // namespace KTStrLib
