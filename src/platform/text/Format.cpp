/*
 * Expands a printf-style format string with a list of QVariant arguments and gives nullopt, never
 * partial text, when the two do not fit together. The format is scanned left to right: literal
 * text is copied, and each conversion is parsed into flags, width, precision, length and type,
 * then matched against the kind of the next argument. Numbers go through snprintf with a rebuilt
 * conversion string, while '@' is padded here in Qt. A scope object holds the thread in the "C"
 * locale for the whole call, so the snprintf calls rely on it being alive.
 */
#include "platform/text/Format.h"

#include <locale.h>
#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Limits both width and precision, so a short format cannot ask for a huge output.
constexpr int kMaxWidth = 1024;

enum class Kind { Integer, Floating, Other };

Kind kindOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return Kind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
      return Kind::Floating;
    default:
      return Kind::Other;
  }
}

// Bool, Char and SChar count as signed here and are read through toLongLong.
bool isUnsignedType(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

// The C library's number formatting in the "C" locale, whatever the process locale is
// (QApplication sets it from the environment, which may use a decimal comma).
class CLocaleScope {
 public:
  CLocaleScope() : m_c(newlocale(LC_ALL_MASK, "C", locale_t(nullptr))) {
    // uselocale switches the calling thread only, so other threads keep their locale. If newlocale
    // failed, nothing is switched and the destructor has nothing to undo.
    if (m_c) m_previous = uselocale(m_c);
  }
  ~CLocaleScope() {
    if (!m_c) return;
    // The previous locale must be back in place before the free, as a locale still in use must not
    // be freed.
    uselocale(m_previous);
    freelocale(m_c);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t m_c;
  locale_t m_previous = locale_t(nullptr);
};

// The conversion string must name exactly the type T, since snprintf cannot check it. The first
// call only measures; its result leaves out the terminating zero, hence the extra byte that the
// resize drops again.
template <typename T>
QString cFormat(const std::string& conversion, T value) {
  const int size = std::snprintf(nullptr, 0, conversion.c_str(), value);
  if (size < 0) return {};
  std::string out(size_t(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), conversion.c_str(), value);
  out.resize(size_t(size));
  return QString::fromLatin1(out);
}

struct Conversion {
  QString flags;
  // -1 means not given, which differs from an explicit 0: "%.0f" has precision 0, "%f" has -1.
  int width = -1;
  int precision = -1;
  QString length;
  QChar type;
};

// Reads the conversion after a '%' at `pos`; advances `pos` past it.
std::optional<Conversion> parseConversion(const QString& fmt, qsizetype& pos) {
  Conversion c;
  const auto atEnd = [&] { return pos >= fmt.size(); };
  while (!atEnd() && QStringLiteral("-+ #0").contains(fmt[pos])) c.flags += fmt[pos++];
  const auto number = [&]() -> std::optional<int> {
    int value = 0;
    while (!atEnd() && fmt[pos].isDigit() && fmt[pos].unicode() < 128) {
      value = value * 10 + (fmt[pos++].unicode() - '0');
      // Checking after each digit also keeps the int from overflowing: value is at most 1024
      // before a step, so it never passes 10249.
      if (value > kMaxWidth) return std::nullopt;
    }
    return value;
  };
  if (!atEnd() && fmt[pos].isDigit()) {
    const auto width = number();
    if (!width) return std::nullopt;
    // "%1$@" names an argument by position; not supported.
    if (!atEnd() && fmt[pos] == '$') return std::nullopt;
    c.width = *width;
  }
  if (!atEnd() && fmt[pos] == '.') {
    ++pos;
    // A '.' with no digits after it gives precision 0, as in C.
    const auto precision = number();
    if (!precision) return std::nullopt;
    c.precision = *precision;
  }
  // The two-letter modifiers come first, or "hh" would match as "h" and leave the second 'h' to be
  // taken as the type.
  for (const char* modifier : {"hh", "ll", "h", "l", "q", "j", "z", "t", "L"}) {
    const QLatin1StringView m(modifier);
    if (QStringView(fmt).mid(pos).startsWith(m)) {
      c.length = m;
      pos += m.size();
      break;
    }
  }
  // Only ASCII letters convert: a wider character must not pass for the letter of its low byte.
  if (atEnd() || fmt[pos].unicode() >= 128) return std::nullopt;
  c.type = fmt[pos++];
  return c;
}

// The caller passes the length that fits the value it hands to snprintf, and the parsed one is
// left out: "%-8.3hd" becomes "%-8.3lld".
std::string cConversion(const Conversion& c, const char* length, QChar type) {
  std::string text = "%" + c.flags.toStdString();
  if (c.width >= 0) text += std::to_string(c.width);
  if (c.precision >= 0) text += "." + std::to_string(c.precision);
  text += length;
  text += char(type.unicode());
  return text;
}

std::optional<QString> convert(const Conversion& c, const QVariant& arg) {
  const char type = char(c.type.unicode());
  const Kind kind = kindOf(arg);
  switch (type) {
    case '@': {
      if (kind == Kind::Other && arg.typeId() != QMetaType::QString) return std::nullopt;
      QString text = arg.toString();
      // Width counts UTF-16 units, and text longer than it is not cut. Of the flags only '-'
      // matters here, and precision is ignored.
      if (c.width > text.size()) {
        const QString pad(c.width - text.size(), ' ');
        text = c.flags.contains('-') ? text + pad : pad + text;
      }
      return text;
    }
    case 'd':
    case 'i': {
      if (kind != Kind::Integer) return std::nullopt;
      const long long value = isUnsignedType(arg) ? (long long)arg.toULongLong() : arg.toLongLong();
      return cFormat(cConversion(c, "ll", c.type), value);
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
      if (kind != Kind::Integer) return std::nullopt;
      unsigned long long value =
          isUnsignedType(arg) ? arg.toULongLong() : (unsigned long long)arg.toLongLong();
      // Without a wide length modifier the conversion is an unsigned int, as C reads it.
      const bool wide = c.length == "l" || c.length == "ll" || c.length == "q" || c.length == "j" ||
                        c.length == "z" || c.length == "t";
      // An int of -1 widens to 64 one bits, so "%x" needs this cut to print ffffffff, while "%lx"
      // prints sixteen f's.
      if (!wide) value = (unsigned int)value;
      return cFormat(cConversion(c, "ll", c.type), value);
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
      // Integers are accepted too: 3 with "%.2f" gives "3.00".
      if (kind == Kind::Other) return std::nullopt;
      return cFormat(cConversion(c, "", c.type), arg.toDouble());
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

namespace Format {

std::optional<QString> format(const QString& fmt, const QVariantList& args) {
  CLocaleScope cLocale;
  QString out;
  qsizetype used = 0;
  qsizetype pos = 0;
  while (pos < fmt.size()) {
    const qsizetype percent = fmt.indexOf('%', pos);
    if (percent < 0) {
      out += QStringView(fmt).mid(pos);
      break;
    }
    out += QStringView(fmt).mid(pos, percent - pos);
    pos = percent + 1;
    if (pos < fmt.size() && fmt[pos] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    const auto conversion = parseConversion(fmt, pos);
    if (!conversion || used >= args.size()) return std::nullopt;
    const auto text = convert(*conversion, args[used++]);
    if (!text) return std::nullopt;
    out += *text;
  }
  // Leftover arguments fail just as missing ones do, so the counts must match exactly; "%%" takes
  // none.
  if (used != args.size()) return std::nullopt;
  return out;
}

}  // namespace Format
