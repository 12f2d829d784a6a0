/*
 * Holds typed values as raw bytes, or as items for lists and records, and converts between the
 * types. A coercion first reads the source into a middle form (a QString, a bool or a Number),
 * tests it against the target's range and then builds a new descriptor with the matching factory.
 * Each step gives none when it fails, and the failure passes up unchanged to
 * coerceToDescriptorType() and stringValue(). booleanValue(), int32Value() and doubleValue() turn
 * it into false, 0 and NaN instead.
 */
#include "platform/scripting/AEDescriptor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/text/MacRoman.h"

namespace {

using namespace AEType;

template <typename T>
QByteArray bytesOf(T value) {
  return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <typename T>
std::optional<T> readAs(const QByteArray& data) {
  // The size must match exactly, so data that is cut short or too long is no number at all. The
  // bytes are copied out because the buffer need not be aligned for T.
  if (data.size() != qsizetype(sizeof(T))) return std::nullopt;
  T value;
  std::memcpy(&value, data.constData(), sizeof(T));
  return value;
}

// A numeric value as it came, so that each target type can test its own range.
struct Number {
  // The kind says which of s, u and r holds the value; the other two stay 0. Keeping 64-bit
  // integers out of the floating-point field keeps them exact even where long double is no wider
  // than double.
  enum Kind { Signed, Unsigned, Real } kind = Signed;
  qint64 s = 0;
  quint64 u = 0;
  long double r = 0;
  bool fromFloat = false;  // printed with the precision of a 32-bit float
};

Number signedNumber(qint64 v) { return Number{Number::Signed, v, 0, 0, false}; }
Number unsignedNumber(quint64 v) { return Number{Number::Unsigned, 0, v, 0, false}; }
Number realNumber(long double v, bool fromFloat = false) {
  return Number{Number::Real, 0, 0, v, fromFloat};
}

std::optional<QString> textOfTextType(const AEDescriptor& d) {
  const QByteArray& data = d.data();
  switch (d.descriptorType()) {
    case kUnicodeText: {
      // Half a UTF-16 unit cannot be read, so an odd byte count fails instead of dropping the last
      // byte.
      if (data.size() % 2 != 0) return std::nullopt;
      QString text(reinterpret_cast<const QChar*>(data.constData()), data.size() / 2);
      // One leading byte-order mark is taken off, as it is no part of the text. The units are read
      // in host order whether or not there is a mark.
      if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
      return text;
    }
    case kUTF8Text:
      return QString::fromUtf8(data);
    case kText:
      return MacRoman::decode(data);
    default:
      return std::nullopt;
  }
}

// AppleScript reads a number out of a text with surrounding spaces; it knows no infinities.
std::optional<Number> numberOfText(const QString& raw) {
  const QString text = raw.trimmed();
  if (text.isEmpty()) return std::nullopt;
  bool ok = false;
  // The order keeps whole numbers exact: "42" becomes Signed, "18446744073709551615" is too large
  // for that and becomes Unsigned, and only what neither takes, such as "1e3" or "2.5", becomes
  // Real.
  if (const qint64 s = text.toLongLong(&ok); ok) return signedNumber(s);
  if (const quint64 u = text.toULongLong(&ok); ok) return unsignedNumber(u);
  const double r = text.toDouble(&ok);
  if (ok && std::isfinite(r)) return realNumber(r);
  return std::nullopt;
}

std::optional<Number> numberOf(const AEDescriptor& d) {
  const QByteArray& data = d.data();
  // Passes a failed read on as none, so that each case below needs to name only its C++ type and
  // its Number maker.
  auto wrap = [](auto optional, auto make) -> std::optional<Number> {
    if (!optional) return std::nullopt;
    return make(*optional);
  };
  switch (d.descriptorType()) {
    case kSInt16:
      return wrap(readAs<qint16>(data), signedNumber);
    case kSInt32:
      return wrap(readAs<qint32>(data), signedNumber);
    case kSInt64:
      return wrap(readAs<qint64>(data), signedNumber);
    case kUInt16:
      return wrap(readAs<quint16>(data), unsignedNumber);
    case kUInt32:
      return wrap(readAs<quint32>(data), unsignedNumber);
    case kUInt64:
      return wrap(readAs<quint64>(data), unsignedNumber);
    case kIEEE32:
      // The flag remembers the 32-bit source: 0.1f widened to a double would print as
      // 0.10000000149011612, but printed as a float it is 0.1.
      return wrap(readAs<float>(data), [](float f) { return realNumber(f, true); });
    case kIEEE64:
      return wrap(readAs<double>(data), [](double f) { return realNumber(f); });
    case kIEEE128:
      return wrap(readAs<long double>(data), [](long double f) { return realNumber(f); });
    case kUnicodeText:
    case kUTF8Text:
    case kText:
      if (const auto text = textOfTextType(d)) return numberOfText(*text);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// A whole number of type T, rounding a float to the nearest (ties to even, as AppleScript does).
template <typename T>
std::optional<T> integerOf(const Number& n) {
  using Limits = std::numeric_limits<T>;
  switch (n.kind) {
    case Number::Signed:
      if constexpr (Limits::is_signed) {
        if (n.s < qint64(Limits::min()) || n.s > qint64(Limits::max())) return std::nullopt;
      } else {
        // The sign is tested before the cast. For quint64, -1 would otherwise turn into
        // 18446744073709551615 and pass the upper test.
        if (n.s < 0 || quint64(n.s) > quint64(Limits::max())) return std::nullopt;
      }
      return T(n.s);
    case Number::Unsigned:
      if (n.u > quint64(Limits::max())) return std::nullopt;
      return T(n.u);
    case Number::Real: {
      if (!std::isfinite(n.r)) return std::nullopt;
      const long double rounded = std::nearbyint(n.r);
      // max() + 1 is a power of two and exact as a long double; max() itself may not be.
      const long double upper = (static_cast<long double>(Limits::max()) + 1.0L);
      // The rounded value is tested, not the original. For qint16 the upper bound is 32768:
      // 32767.4 rounds to 32767 and fits, 32767.5 rounds to 32768 and is refused. For an unsigned
      // type -0.4 rounds to zero and fits.
      if (rounded < static_cast<long double>(Limits::min()) || rounded >= upper) {
        return std::nullopt;
      }
      return T(rounded);
    }
  }
  return std::nullopt;
}

template <typename T>
std::optional<T> floatOf(const Number& n) {
  long double value = 0;
  switch (n.kind) {
    case Number::Signed:
      value = n.s;
      break;
    case Number::Unsigned:
      value = n.u;
      break;
    case Number::Real:
      value = n.r;
      break;
  }
  // A finite value too large for the target does not coerce (converting it would be undefined);
  // NaN and infinities pass as they are.
  if (std::isfinite(value) &&
      std::fabs(value) > static_cast<long double>(std::numeric_limits<T>::max())) {
    return std::nullopt;
  }
  // Only range is refused, not loss of precision: the integer 16777217 becomes 16777216 as a
  // 32-bit float.
  return T(value);
}

template <typename T>
QString shortestText(T value) {
  char buffer[64];
  // Without a format, to_chars writes the fewest characters that read back as the same T, so the
  // type of the argument decides the digits. It may choose an exponent: 100000 comes out as
  // "1e+05", which the test below leaves without ".0".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  QString text = QString::fromLatin1(buffer, result.ptr - buffer);
  // AppleScript shows a real that happens to be whole as "30.0", never as an integer.
  if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e')) text += ".0";
  return text;
}

QString textOfNumber(const Number& n) {
  switch (n.kind) {
    case Number::Signed:
      return QString::number(n.s);
    case Number::Unsigned:
      return QString::number(n.u);
    case Number::Real:
      if (n.fromFloat) return shortestText(float(n.r));
      // A long double that a double holds exactly is printed as one. A 'doub' of 0.1 thus gives
      // "0.1" and not the longer digits that tell it from its long double neighbours. NaN never
      // equals itself and takes the last return, which is still "nan".
      if (double(n.r) == n.r) return shortestText(double(n.r));
      return shortestText(n.r);
  }
  return {};
}

std::optional<bool> boolOf(const AEDescriptor& d) {
  switch (d.descriptorType()) {
    case kTrue:
      return true;
    case kFalse:
      return false;
    case kBoolean:
      if (d.data().size() != 1) return std::nullopt;
      // Any byte other than 0 counts as true, not just the 1 that descriptorWithBoolean() writes.
      return d.data().at(0) != 0;
    case kUnicodeText:
    case kUTF8Text:
    case kText: {
      const QString text = textOfTextType(d).value_or(QString()).trimmed();
      if (text.compare(u"true", Qt::CaseInsensitive) == 0) return true;
      if (text.compare(u"false", Qt::CaseInsensitive) == 0) return false;
      // Text ends here and never reaches the number test below, so the text "1" is not a boolean
      // although the integer 1 is.
      return std::nullopt;
    }
    default:
      break;
  }
  // Only the whole numbers 0 and 1 are booleans to AppleScript.
  const auto n = numberOf(d);
  // The kind is tested, not the value, so a real 1.0 is refused too.
  if (!n || n->kind == Number::Real) return std::nullopt;
  const auto value = integerOf<qint64>(*n);
  // An empty optional equals neither 0 nor 1, so an unsigned value beyond the qint64 range falls
  // through to none.
  if (value == 0) return false;
  if (value == 1) return true;
  return std::nullopt;
}

std::optional<QString> textOf(const AEDescriptor& d) {
  // Text must come first: numberOf() also reads text, and "007" would come back as "7".
  if (auto text = textOfTextType(d)) return text;
  switch (d.descriptorType()) {
    case kTrue:
    case kFalse:
    case kBoolean:
      if (const auto b = boolOf(d)) return *b ? QStringLiteral("true") : QStringLiteral("false");
      return std::nullopt;
    default:
      break;
  }
  if (const auto n = numberOf(d)) return textOfNumber(*n);
  return std::nullopt;
}

}  // namespace

AEDescriptor::AEDescriptor() : m_type(kNull) {}

AEDescriptor::AEDescriptor(DescType type, const QByteArray& data) : m_type(type) {
  // Lists and records keep their content in m_items alone, so bytes passed for them are dropped.
  if (type != kList && type != kRecord) m_data = data;
}

AEDescriptor AEDescriptor::listDescriptor() { return AEDescriptor(kList, {}); }

AEDescriptor AEDescriptor::recordDescriptor() { return AEDescriptor(kRecord, {}); }

AEDescriptor AEDescriptor::descriptorWithString(const QString& text) {
  // The length is in bytes, two for each UTF-16 unit, and no byte-order mark is written.
  return AEDescriptor(kUnicodeText, QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                               text.size() * qsizetype(sizeof(char16_t))));
}

AEDescriptor AEDescriptor::descriptorWithDouble(double value) {
  return AEDescriptor(kIEEE64, bytesOf(value));
}

AEDescriptor AEDescriptor::descriptorWithBoolean(bool value) {
  return AEDescriptor(kBoolean, bytesOf<uint8_t>(value ? 1 : 0));
}

AEDescriptor AEDescriptor::descriptorWithInt32(qint32 value) {
  return AEDescriptor(kSInt32, bytesOf(value));
}

AEDescriptor AEDescriptor::descriptorWithInt16(qint16 value) {
  return AEDescriptor(kSInt16, bytesOf(value));
}

AEDescriptor AEDescriptor::descriptorWithInt64(qint64 value) {
  return AEDescriptor(kSInt64, bytesOf(value));
}

AEDescriptor AEDescriptor::descriptorWithUInt16(quint16 value) {
  return AEDescriptor(kUInt16, bytesOf(value));
}

AEDescriptor AEDescriptor::descriptorWithUInt32(quint32 value) {
  return AEDescriptor(kUInt32, bytesOf(value));
}

AEDescriptor AEDescriptor::descriptorWithUInt64(quint64 value) {
  return AEDescriptor(kUInt64, bytesOf(value));
}

AEDescriptor AEDescriptor::descriptorWithFloat(float value) {
  return AEDescriptor(kIEEE32, bytesOf(value));
}

AEDescriptor AEDescriptor::descriptorWithLongDouble(long double value) {
  // Only the value's own bytes, so that equal values have equal data: the padding of an x87
  // 80-bit long double is left zero.
  constexpr size_t kValueBytes =
      std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
  // The full size is kept, padding included, because readAs() accepts only data of exactly
  // sizeof(long double) bytes.
  QByteArray data(sizeof(long double), '\0');
  std::memcpy(data.data(), &value, kValueBytes);
  return AEDescriptor(kIEEE128, data);
}

AEDescriptor AEDescriptor::descriptorWithUTF8String(const QString& text) {
  return AEDescriptor(kUTF8Text, text.toUtf8());
}

AEDescriptor AEDescriptor::descriptorWithMacRomanString(const QString& text) {
  QString mapped = text;
  for (QChar& c : mapped) {
    // Each UTF-16 unit is tried alone, so that one without a byte costs only itself and not the
    // encoding of the whole text.
    if (!MacRoman::encode(QString(c))) c = u'?';
  }
  return AEDescriptor(kText, MacRoman::encode(mapped).value_or(QByteArray()));
}

AEDescriptor AEDescriptor::descriptorWithFileURLText(const QString& urlText) {
  return AEDescriptor(kFileURL, urlText.toUtf8());
}

qsizetype AEDescriptor::numberOfItems() const {
  return (isList() || isRecord()) ? qsizetype(m_items.size()) : 0;
}

std::optional<AEDescriptor> AEDescriptor::descriptorAtIndex(qsizetype index) const {
  if (index < 1 || index > numberOfItems()) return std::nullopt;
  // The caller gets a copy; changing it leaves the list or record as it was. To change a record's
  // item, put the copy back with setDescriptor().
  return m_items[size_t(index - 1)].descriptor;
}

AEKeyword AEDescriptor::keywordForDescriptorAtIndex(qsizetype index) const {
  if (!isRecord() || index < 1 || index > numberOfItems()) return 0;
  return m_items[size_t(index - 1)].keyword;
}

void AEDescriptor::insertDescriptor(const AEDescriptor& descriptor, qsizetype index) {
  if (!isList()) return;
  // With three items, index 3 puts the new one before the old third and index 4 appends. Negative
  // indexes append as well.
  if (index < 1 || index > numberOfItems()) {
    m_items.push_back(Item{0, descriptor});
  } else {
    m_items.insert(m_items.begin() + (index - 1), Item{0, descriptor});
  }
}

std::optional<AEDescriptor> AEDescriptor::descriptorForKeyword(AEKeyword keyword) const {
  if (!isRecord()) return std::nullopt;
  const auto it = std::find_if(m_items.begin(), m_items.end(),
                               [keyword](const Item& item) { return item.keyword == keyword; });
  if (it == m_items.end()) return std::nullopt;
  return it->descriptor;
}

void AEDescriptor::setDescriptor(const AEDescriptor& descriptor, AEKeyword keyword) {
  if (!isRecord()) return;
  const auto it = std::find_if(m_items.begin(), m_items.end(),
                               [keyword](const Item& item) { return item.keyword == keyword; });
  if (it != m_items.end()) {
    // The item keeps its position, so indexes stay valid, and setDescriptor() never puts one
    // keyword in a record twice.
    it->descriptor = descriptor;
  } else {
    m_items.push_back(Item{keyword, descriptor});
  }
}

std::optional<AEDescriptor> AEDescriptor::coerceToDescriptorType(DescType type) const {
  // The same type returns a copy without looking at the data, even data of the wrong size. It is
  // also the only coercion open to lists, records, file URLs and null.
  if (type == m_type) return *this;
  // Chains the three steps for a numeric target T: read the source, convert with the range test,
  // build. The text "12.5" asked for as 'long' becomes the Real 12.5, rounds to 12 and is stored
  // as a qint32; a 'doub' of 70000 asked for as 'shor' stops at the range test. Booleans have no
  // case in numberOf() and so never become numbers.
  auto numeric = [this]<typename T>(auto convert, auto make) -> std::optional<AEDescriptor> {
    const auto n = numberOf(*this);
    if (!n) return std::nullopt;
    const std::optional<T> value = convert(*n);
    if (!value) return std::nullopt;
    return make(*value);
  };
  switch (type) {
    case kUnicodeText:
      if (const auto text = textOf(*this)) return descriptorWithString(*text);
      return std::nullopt;
    case kUTF8Text:
      if (const auto text = textOf(*this)) return descriptorWithUTF8String(*text);
      return std::nullopt;
    case kText:
      if (const auto text = textOf(*this)) return descriptorWithMacRomanString(*text);
      return std::nullopt;
    case kBoolean:
      if (const auto b = boolOf(*this)) return descriptorWithBoolean(*b);
      return std::nullopt;
    case kSInt16:
      return numeric.operator()<qint16>(integerOf<qint16>, descriptorWithInt16);
    case kSInt32:
      return numeric.operator()<qint32>(integerOf<qint32>, descriptorWithInt32);
    case kSInt64:
      return numeric.operator()<qint64>(integerOf<qint64>, descriptorWithInt64);
    case kUInt16:
      return numeric.operator()<quint16>(integerOf<quint16>, descriptorWithUInt16);
    case kUInt32:
      return numeric.operator()<quint32>(integerOf<quint32>, descriptorWithUInt32);
    case kUInt64:
      return numeric.operator()<quint64>(integerOf<quint64>, descriptorWithUInt64);
    case kIEEE32:
      return numeric.operator()<float>(floatOf<float>, descriptorWithFloat);
    case kIEEE64:
      return numeric.operator()<double>(floatOf<double>, descriptorWithDouble);
    case kIEEE128:
      return numeric.operator()<long double>(floatOf<long double>, descriptorWithLongDouble);
    default:
      return std::nullopt;
  }
}

std::optional<QString> AEDescriptor::stringValue() const { return textOf(*this); }

bool AEDescriptor::booleanValue() const { return boolOf(*this).value_or(false); }

qint32 AEDescriptor::int32Value() const {
  const auto n = numberOf(*this);
  // A 0 may be the value or a failure: a 'magn' of 3000000000 exceeds 2147483647 and also gives 0.
  return n ? integerOf<qint32>(*n).value_or(0) : 0;
}

double AEDescriptor::doubleValue() const {
  const auto n = numberOf(*this);
  if (!n) return std::numeric_limits<double>::quiet_NaN();
  // A finite long double beyond the range of double gives NaN here, not infinity.
  return floatOf<double>(*n).value_or(std::numeric_limits<double>::quiet_NaN());
}

// Compares the stored form, not the meaning: 1 as 'shor' differs from 1 as 'long', 0.0 differs
// from -0.0, and two NaNs with the same bytes are equal. Items count in order, so records with the
// same entries set in another order differ.
bool AEDescriptor::operator==(const AEDescriptor& other) const {
  return m_type == other.m_type && m_data == other.m_data && m_items == other.m_items;
}
