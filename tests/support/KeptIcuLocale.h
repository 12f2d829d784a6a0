#pragma once

#include <unicode/locid.h>

// Puts ICU's default locale back, when it ends, to what it was when it began.
class KeptIcuLocale {
 public:
  KeptIcuLocale() : m_locale(icu::Locale::getDefault()) {}
  ~KeptIcuLocale() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(m_locale, status);
  }
  KeptIcuLocale(const KeptIcuLocale&) = delete;
  KeptIcuLocale& operator=(const KeptIcuLocale&) = delete;

 private:
  icu::Locale m_locale;
};
