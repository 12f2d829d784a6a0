#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A 32-bit number whose four bytes, most significant first, are four characters.
using FourCharCode = quint32;
using DescType = FourCharCode;
using AEKeyword = FourCharCode;

// The code of a four-character literal: fourCharCode("tnvl").
constexpr FourCharCode fourCharCode(const char (&text)[5]) {
  return (FourCharCode(uint8_t(text[0])) << 24) | (FourCharCode(uint8_t(text[1])) << 16) |
         (FourCharCode(uint8_t(text[2])) << 8) | FourCharCode(uint8_t(text[3]));
}

// The descriptor types and keywords this layer knows.
namespace AEType {
constexpr DescType kNull = fourCharCode("null");
constexpr DescType kList = fourCharCode("list");
constexpr DescType kRecord = fourCharCode("reco");
constexpr DescType kUnicodeText = fourCharCode("utxt");  // UTF-16, host byte order
constexpr DescType kUTF8Text = fourCharCode("utf8");
constexpr DescType kText = fourCharCode("TEXT");  // Mac OS Roman
constexpr DescType kSInt16 = fourCharCode("shor");
constexpr DescType kSInt32 = fourCharCode("long");
constexpr DescType kSInt64 = fourCharCode("comp");
constexpr DescType kUInt16 = fourCharCode("ushr");
constexpr DescType kUInt32 = fourCharCode("magn");
constexpr DescType kUInt64 = fourCharCode("ucom");
constexpr DescType kIEEE32 = fourCharCode("sing");
constexpr DescType kIEEE64 = fourCharCode("doub");
constexpr DescType kIEEE128 = fourCharCode("ldbl");  // the host's long double
constexpr DescType kBoolean = fourCharCode("bool");  // one byte
constexpr DescType kTrue = fourCharCode("true");     // no data
constexpr DescType kFalse = fourCharCode("fals");    // no data
constexpr DescType kFileURL = fourCharCode("furl");  // UTF-8 URL text
constexpr AEKeyword kUserRecordFields = fourCharCode("usrf");
}  // namespace AEType

// An Apple-event descriptor: a type code with data, a list of descriptors numbered from 1, or a
// record of descriptors under keywords. Numbers are stored in host byte order, as Apple events
// store them. Coercions follow AppleScript: numbers convert among themselves when the value fits, a
// text holding a number coerces to that number, anything else fails.
class AEDescriptor {
 public:
  // The null descriptor ('null', no data).
  AEDescriptor();
  AEDescriptor(DescType type, const QByteArray& data);

  static AEDescriptor listDescriptor();
  static AEDescriptor recordDescriptor();
  // 'utxt'.
  static AEDescriptor descriptorWithString(const QString& text);
  // 'doub'.
  static AEDescriptor descriptorWithDouble(double value);
  // 'bool', one byte, as Apple events make it.
  static AEDescriptor descriptorWithBoolean(bool value);
  // 'long'.
  static AEDescriptor descriptorWithInt32(qint32 value);
  // A whole number or float of the given numeric type ('shor', 'comp', 'magn', 'sing', ...).
  static AEDescriptor descriptorWithInt16(qint16 value);
  static AEDescriptor descriptorWithInt64(qint64 value);
  static AEDescriptor descriptorWithUInt16(quint16 value);
  static AEDescriptor descriptorWithUInt32(quint32 value);
  static AEDescriptor descriptorWithUInt64(quint64 value);
  static AEDescriptor descriptorWithFloat(float value);
  static AEDescriptor descriptorWithLongDouble(long double value);
  // 'utf8'.
  static AEDescriptor descriptorWithUTF8String(const QString& text);
  // 'TEXT'; characters without a Mac OS Roman byte become '?'.
  static AEDescriptor descriptorWithMacRomanString(const QString& text);
  // 'furl' with the URL's text.
  static AEDescriptor descriptorWithFileURLText(const QString& urlText);

  DescType descriptorType() const { return m_type; }
  // The data bytes; empty for lists and records.
  const QByteArray& data() const { return m_data; }
  bool isNull() const { return m_type == AEType::kNull; }
  bool isList() const { return m_type == AEType::kList; }
  bool isRecord() const { return m_type == AEType::kRecord; }

  // Items of a list or record (0 for any other descriptor).
  qsizetype numberOfItems() const;
  // The item at a 1-based index, or none.
  std::optional<AEDescriptor> descriptorAtIndex(qsizetype index) const;
  // The keyword of a record's item at a 1-based index; 0 when there is none.
  AEKeyword keywordForDescriptorAtIndex(qsizetype index) const;
  // Inserts into a list before the 1-based index; 0 or past the end appends. A scalar stays
  // unchanged.
  void insertDescriptor(const AEDescriptor& descriptor, qsizetype index);
  // The record's item under the keyword, or none.
  std::optional<AEDescriptor> descriptorForKeyword(AEKeyword keyword) const;
  // Replaces the record's item under the keyword in place, or appends it. A non-record stays
  // unchanged.
  void setDescriptor(const AEDescriptor& descriptor, AEKeyword keyword);

  // The descriptor converted to the type, or none when no coercion applies.
  std::optional<AEDescriptor> coerceToDescriptorType(DescType type) const;
  // The value as text, or none.
  std::optional<QString> stringValue() const;
  // The value as a boolean; false when it cannot be coerced.
  bool booleanValue() const;
  // The value as a signed 32-bit integer; 0 when it cannot be coerced (also when out of range).
  qint32 int32Value() const;
  // The value as a 64-bit float; NaN when it cannot be coerced, as with Apple events.
  double doubleValue() const;

  bool operator==(const AEDescriptor& other) const;

 private:
  struct Item;
  DescType m_type;
  QByteArray m_data;
  std::vector<Item> m_items;  // lists (keyword 0) and records
};

struct AEDescriptor::Item {
  AEKeyword keyword;
  AEDescriptor descriptor;
  bool operator==(const Item& other) const = default;
};
