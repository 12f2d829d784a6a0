/*
 * Converts Apple-event descriptors into Qt values, and four-character codes into quoted text and
 * back. objectValue picks the conversion by descriptor type and calls the list and record readers,
 * which call it again for their items, so nested data is converted as well. Dictionaries are
 * searched by code by first turning the code into its quoted text, which is then looked up as the
 * key.
 */
#include "ext/Descriptors.h"

#include <cstring>

#include "platform/text/MacRoman.h"

namespace KTStrLib {

bool containsAETypeKeyWord(const AEDescriptor& descriptor, AEKeyword keyword) {
  return descriptor.descriptorForKeyword(keyword).has_value();
}

std::optional<QString> stringFromKeyedAEDescriptor(const AEDescriptor& descriptor,
                                                   AEKeyword keyword) {
  const auto item = descriptor.descriptorForKeyword(keyword);
  return item ? item->stringValue() : std::nullopt;
}

bool boolFromKeyedAEDescriptor(const AEDescriptor& descriptor, AEKeyword keyword) {
  const auto item = descriptor.descriptorForKeyword(keyword);
  return item && item->booleanValue();
}

qint64 integerFromKeyedAEDescriptor(const AEDescriptor& descriptor, AEKeyword keyword) {
  const auto item = descriptor.descriptorForKeyword(keyword);
  return item ? qint64(item->int32Value()) : 0;
}

double doubleFromKeyedAEDescriptor(const AEDescriptor& descriptor, AEKeyword keyword) {
  const auto item = descriptor.descriptorForKeyword(keyword);
  return item ? item->doubleValue() : 0.0;
}

bool isUserAERecordType(const AEDescriptor& descriptor) {
  return containsAETypeKeyWord(descriptor, AEType::kUserRecordFields);
}

std::optional<QVariant> objectValue(const AEDescriptor& descriptor) {
  using namespace AEType;
  switch (descriptor.descriptorType()) {
    case kSInt32:
    case kSInt16:
    case kSInt64:
    case kUInt32:
    case kUInt16:
    case kUInt64:
      // Wide and unsigned types are narrowed too: an unsigned 3000000000 exceeds 2147483647 and
      // therefore becomes 0.
      return QVariant(descriptor.int32Value());
    case kIEEE64:
    case kIEEE32:
    case kIEEE128: {
      // Coercing first brings 32-bit and 128-bit floats to one 8-byte form; the size check then
      // keeps memcpy within the data.
      const auto real = descriptor.coerceToDescriptorType(kIEEE64);
      if (!real || real->data().size() != qsizetype(sizeof(double))) return std::nullopt;
      double value;
      std::memcpy(&value, real->data().constData(), sizeof value);
      return QVariant(value);
    }
    case kTrue:
    case kFalse:
      return QVariant(descriptor.booleanValue());
    case kFileURL: {
      const auto url = urlValue(descriptor);
      if (!url) return std::nullopt;
      return QVariant(*url);
    }
    case kList:
      return QVariant(arrayFromDescriptor(descriptor));
    case kRecord:
      return QVariant(KTVStrLib::dictionaryFromDescriptor(descriptor).value_or(QVariantMap()));
    case kUTF8Text:
    case kUnicodeText:
      // Unreadable text becomes a null QString rather than none, so it keeps its place in a list.
      return QVariant(descriptor.stringValue().value_or(QString()));
    default:
      return QVariant(descriptor.data());
  }
}

std::optional<QUrl> urlValue(const AEDescriptor& descriptor) {
  if (descriptor.descriptorType() != AEType::kFileURL) return std::nullopt;
  const QUrl url(QString::fromUtf8(descriptor.data()), QUrl::StrictMode);
  if (!url.isValid() || url.isEmpty()) return std::nullopt;
  return url;
}

QVariantList arrayFromDescriptor(const AEDescriptor& descriptor) {
  QVariantList list;
  const qsizetype count = descriptor.numberOfItems();
  // Descriptor items count from 1, so the last index is count itself.
  for (qsizetype i = 1; i <= count; ++i) {
    // Skipped items leave no gap: 1, an unreadable URL and 3 give a list of two, so positions may
    // shift.
    if (const auto value = objectValue(*descriptor.descriptorAtIndex(i))) list.append(*value);
  }
  return list;
}

QString stringFromOSTypeCode(FourCharCode code) {
  // High byte first: 0x746E766C splits into 74, 6E, 76, 6C and reads 'tnvl'.
  const char bytes[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
  return u'\'' + MacRoman::decode(QByteArray(bytes, 4)) + u'\'';
}

FourCharCode OSTypeFromString(const QString& text) {
  if (text.size() != 6 || !text.startsWith(u'\'') || !text.endsWith(u'\'')) return 0;
  const auto bytes = MacRoman::encode(text.mid(1, 4));
  if (!bytes || bytes->size() != 4) return 0;
  FourCharCode code = 0;
  // Where char is signed, the cast stops a byte of 0x80 or more from being sign-extended, which
  // would overwrite the bytes already gathered with ones.
  for (char byte : *bytes) code = (code << 8) | uint8_t(byte);
  return code;
}

}  // namespace KTStrLib

namespace KTVStrLib {

std::optional<QVariantMap> dictionaryFromDescriptor(const AEDescriptor& descriptor) {
  if (!descriptor.isRecord()) return std::nullopt;
  QVariantMap dictionary;
  const auto fields = descriptor.descriptorForKeyword(AEType::kUserRecordFields);
  // A record without user fields is still a record, so it answers an empty map and not none.
  if (!fields) return dictionary;
  const qsizetype count = fields->numberOfItems();
  // Pairs of name and value; an unpaired last item is ignored.
  for (qsizetype i = 1; i < count; i += 2) {
    const auto name = fields->descriptorAtIndex(i)->stringValue();
    const auto value = KTStrLib::objectValue(*fields->descriptorAtIndex(i + 1));
    // One unreadable half drops the whole pair, and later pairs keep their alignment.
    if (!name || !value) continue;
    dictionary.insert(*name, *value);
  }
  return dictionary;
}

bool containsOSTypeKey(const QVariantMap& dictionary, FourCharCode code) {
  return dictionary.contains(KTStrLib::stringFromOSTypeCode(code));
}

std::optional<QVariant> objectForOSTypeKey(const QVariantMap& dictionary, FourCharCode code) {
  const auto it = dictionary.constFind(KTStrLib::stringFromOSTypeCode(code));
  // None means the key is absent; an invalid QVariant stored under it is returned as a value.
  if (it == dictionary.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace KTVStrLib
