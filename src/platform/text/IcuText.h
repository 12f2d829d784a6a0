#pragma once

#include <unicode/unistr.h>
#include <QString>

// Texts between Qt and ICU, both UTF-16.
namespace IcuText {

// An ICU view of `text`'s units, without a copy: valid while `text` lives unchanged.
inline icu::UnicodeString alias(const QString& text) {
  return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(text.constData()),
                            static_cast<int32_t>(text.size()));
}

// A copy of `text`.
inline QString toQString(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace IcuText
