// The locales the platform knows, with the facts GetLocaleInfo and the number and date
// formats answer.
#pragma once
#include <cstdint>

#include "platform/base.h"

namespace kv::base {

struct LocaleData {
  LCID lcid;
  const char16_t* name;  // "en-US"
  const char16_t* iso639;
  const char16_t* iso3166;
  const char16_t* english_language;
  const char16_t* english_country;
  const char16_t* native_language;
  const char16_t* native_country;
  const char16_t* abbrev_language;
  const char16_t* abbrev_country;
  uint16_t country_code;
  uint16_t ansi_code_page;
  uint16_t oem_code_page;
  uint16_t mac_code_page;
  uint8_t measure;    // 0 metric, 1 U.S.
  uint8_t paper;      // 1 letter, 9 A4
  uint8_t first_day;  // 0 Monday .. 6 Sunday
  const char16_t* decimal;
  const char16_t* thousand;
  const char16_t* grouping;
  const char16_t* list;
  const char16_t* short_date;
  const char16_t* time_format;
  const char16_t* am;
  const char16_t* pm;
};

// The data of a locale; LOCALE_USER_DEFAULT and the other stand-ins are resolved, the
// sort id is ignored and a neutral sub-language takes the language's first locale.
// Null for an unknown locale.
const LocaleData* FindLocale(LCID locale);

}  // namespace kv::base
