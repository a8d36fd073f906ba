#include <cstring>
#include <string>

#include "locale_table.h"
#include "platform/codepage.h"
#include "platform/lasterror.h"
#include "platform/procinfo.h"
#include "process_facts.h"

namespace {

using kv::base::LocaleData;

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

std::u16string Decimal(unsigned value) {
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value);
  return s;
}

std::u16string Hex4(unsigned value) {
  static const char16_t kDigits[] = u"0123456789abcdef";
  std::u16string s(4, u'0');
  for (int i = 3; i >= 0; --i, value >>= 4) s[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return s;
}

// 0 month-day-year, 1 day-month-year, 2 year-month-day, from the order in the pattern.
unsigned DateOrder(const char16_t* pattern) {
  std::u16string p(pattern);
  size_t d = p.find(u'd'), m = p.find(u'M'), y = p.find(u'y');
  if (y < m && y < d) return 2;
  return m < d ? 0 : 1;
}

enum class Kind { kText, kNumber, kUnknown };

struct Answer {
  Kind kind = Kind::kUnknown;
  std::u16string text;
  DWORD number = 0;
};

void Number(Answer& a, DWORD n, bool hex = false) {
  a.kind = Kind::kNumber;
  a.number = n;
  a.text = hex ? Hex4(n) : Decimal(n);
}

void Text(Answer& a, const std::u16string& s) {
  a.kind = Kind::kText;
  a.text = s;
}

Answer Lookup(const LocaleData& l, LCTYPE type) {
  Answer a;
  switch (type) {
    case LOCALE_ILANGUAGE: Number(a, LANGIDFROMLCID(l.lcid), true); break;
    case LOCALE_IDEFAULTLANGUAGE: Number(a, LANGIDFROMLCID(l.lcid), true); break;
    case LOCALE_SLANGUAGE:
    case LOCALE_SENGLISHDISPLAYNAME:
      Text(a, std::u16string(l.english_language) + u" (" + l.english_country + u")");
      break;
    case LOCALE_SNATIVEDISPLAYNAME:
      Text(a, std::u16string(l.native_language) + u" (" + l.native_country + u")");
      break;
    case LOCALE_SENGLANGUAGE: Text(a, l.english_language); break;
    case LOCALE_SABBREVLANGNAME: Text(a, l.abbrev_language); break;
    case LOCALE_SNATIVELANGNAME: Text(a, l.native_language); break;
    case LOCALE_ICOUNTRY:
    case LOCALE_IDEFAULTCOUNTRY:
      Number(a, l.country_code);
      break;
    case LOCALE_SCOUNTRY:
    case LOCALE_SENGCOUNTRY:
      Text(a, l.english_country);
      break;
    case LOCALE_SABBREVCTRYNAME: Text(a, l.abbrev_country); break;
    case LOCALE_SNATIVECTRYNAME: Text(a, l.native_country); break;
    case LOCALE_IDEFAULTCODEPAGE: Number(a, l.oem_code_page); break;
    case LOCALE_IDEFAULTANSICODEPAGE: Number(a, l.ansi_code_page); break;
    case LOCALE_IDEFAULTMACCODEPAGE: Number(a, l.mac_code_page); break;
    case LOCALE_SLIST: Text(a, l.list); break;
    case LOCALE_IMEASURE: Number(a, l.measure); break;
    case LOCALE_IPAPERSIZE: Number(a, l.paper); break;
    case LOCALE_SDECIMAL: Text(a, l.decimal); break;
    case LOCALE_STHOUSAND: Text(a, l.thousand); break;
    case LOCALE_SGROUPING: Text(a, l.grouping); break;
    case LOCALE_IDIGITS: Number(a, 2); break;
    case LOCALE_ILZERO: Number(a, 1); break;
    case LOCALE_INEGNUMBER: Number(a, 1); break;
    case LOCALE_SNATIVEDIGITS: Text(a, u"0123456789"); break;
    case LOCALE_SSHORTDATE: Text(a, l.short_date); break;
    case LOCALE_IDATE: Number(a, DateOrder(l.short_date)); break;
    case LOCALE_SDATE: {
      // The first character of the pattern that is not a field letter.
      std::u16string p(l.short_date);
      size_t pos = p.find_first_not_of(u"dMy");
      Text(a, pos == std::u16string::npos ? u"/" : p.substr(pos, 1));
      break;
    }
    case LOCALE_STIMEFORMAT: Text(a, l.time_format); break;
    case LOCALE_STIME: {
      std::u16string p(l.time_format);
      size_t pos = p.find_first_not_of(u"hHmst ");
      Text(a, pos == std::u16string::npos ? u":" : p.substr(pos, 1));
      break;
    }
    case LOCALE_ITIME: Number(a, std::u16string(l.time_format).find(u'H') != std::u16string::npos ? 1 : 0); break;
    case LOCALE_S1159: Text(a, l.am); break;
    case LOCALE_S2359: Text(a, l.pm); break;
    case LOCALE_IFIRSTDAYOFWEEK: Number(a, l.first_day); break;
    case LOCALE_SISO639LANGNAME: Text(a, l.iso639); break;
    case LOCALE_SISO3166CTRYNAME: Text(a, l.iso3166); break;
    case LOCALE_SNAME: Text(a, l.name); break;
    default: break;
  }
  return a;
}

// Looks a fact up and checks the type's modifiers; on failure the last error is set.
bool Query(LCID locale, LCTYPE type, Answer* answer) {
  const LocaleData* data = kv::base::FindLocale(locale);
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  LCTYPE base_type = type & ~static_cast<LCTYPE>(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);
  *answer = Lookup(*data, base_type);
  if (answer->kind == Kind::kUnknown || ((type & LOCALE_RETURN_NUMBER) && answer->kind != Kind::kNumber)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return false;
  }
  return true;
}

}  // namespace

int WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int cch) {
  if (cch < 0 || (cch > 0 && !data)) return Fail(ERROR_INVALID_PARAMETER);
  Answer answer;
  if (!Query(locale, type, &answer)) return 0;
  if (type & LOCALE_RETURN_NUMBER) {
    constexpr int kNeeded = sizeof(DWORD) / sizeof(WCHAR);
    if (cch == 0) return kNeeded;
    if (cch < kNeeded) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(data, &answer.number, sizeof(DWORD));
    return kNeeded;
  }
  int needed = static_cast<int>(answer.text.size() + 1);
  if (cch == 0) return needed;
  if (cch < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(data, answer.text.c_str(), static_cast<size_t>(needed) * sizeof(WCHAR));
  return needed;
}

int WINAPI GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int cch) {
  if (cch < 0 || (cch > 0 && !data)) return Fail(ERROR_INVALID_PARAMETER);
  Answer answer;
  if (!Query(locale, type, &answer)) return 0;
  if (type & LOCALE_RETURN_NUMBER) {
    constexpr int kNeeded = sizeof(DWORD);
    if (cch == 0) return kNeeded;
    if (cch < kNeeded) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(data, &answer.number, sizeof(DWORD));
    return kNeeded;
  }
  // Texts come in the locale's own ANSI code page unless LOCALE_USE_CP_ACP asks for the
  // process's; a locale without one (Unicode only) uses the process's too.
  const LocaleData* l = kv::base::FindLocale(locale);
  UINT cp = (type & LOCALE_USE_CP_ACP) || l->ansi_code_page == 0 ? CP_ACP : l->ansi_code_page;
  if (!IsValidCodePage(cp) && cp != CP_ACP) cp = CP_ACP;
  int needed = WideCharToMultiByte(cp, 0, answer.text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return 0;
  if (cch == 0) return needed;
  if (cch < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return WideCharToMultiByte(cp, 0, answer.text.c_str(), -1, data, cch, nullptr, nullptr);
}

// ---- Languages -------------------------------------------------------------------------

namespace {
struct ThreadLocale {
  LCID lcid = 0;
  unsigned generation = 0;
};
thread_local ThreadLocale t_thread_locale;
}  // namespace

LANGID WINAPI GetUserDefaultUILanguage(void) { return kv::base::UiLanguage(); }
LANGID WINAPI GetSystemDefaultUILanguage(void) { return kv::base::SystemUiLanguage(); }
LANGID WINAPI GetUserDefaultLangID(void) { return LANGIDFROMLCID(kv::base::UserLocale()); }
LANGID WINAPI GetSystemDefaultLangID(void) { return LANGIDFROMLCID(kv::base::SystemLocale()); }
LCID WINAPI GetUserDefaultLCID(void) { return kv::base::UserLocale(); }
LCID WINAPI GetSystemDefaultLCID(void) { return kv::base::SystemLocale(); }

LCID WINAPI GetThreadLocale(void) {
  if (t_thread_locale.lcid && t_thread_locale.generation == kv::base::FactsGeneration()) return t_thread_locale.lcid;
  return kv::base::UserLocale();
}

BOOL WINAPI SetThreadLocale(LCID locale) {
  if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT || !kv::base::FindLocale(locale)) {
    // The stand-ins are resolved; an unknown locale is refused.
    if (locale != LOCALE_USER_DEFAULT && locale != LOCALE_SYSTEM_DEFAULT) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    locale = locale == LOCALE_USER_DEFAULT ? kv::base::UserLocale() : kv::base::SystemLocale();
  }
  t_thread_locale = ThreadLocale{locale, kv::base::FactsGeneration()};
  return TRUE;
}

BOOL WINAPI IsValidLocale(LCID locale, DWORD flags) {
  if (flags != LCID_INSTALLED && flags != LCID_SUPPORTED) return FALSE;
  if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT || locale == LOCALE_NEUTRAL) return FALSE;
  return kv::base::FindLocale(locale) != nullptr ? TRUE : FALSE;
}

// ---- Number format ---------------------------------------------------------------------

namespace {

// Groups the integer digits from the right: sizes[0] first, the last size repeating.
std::u16string Group(const std::u16string& digits, UINT grouping, const std::u16string& sep) {
  std::u16string sizes = Decimal(grouping);  // 3 -> "3", 32 -> "32"
  if (grouping == 0 || sep.empty()) return digits;
  size_t pos = digits.size();
  size_t k = 0;
  std::u16string rest;
  while (pos > 0) {
    size_t size = static_cast<size_t>(sizes[k < sizes.size() ? k : sizes.size() - 1] - u'0');
    if (size == 0 || size >= pos) {
      rest = digits.substr(0, pos) + rest;
      break;
    }
    rest = sep + digits.substr(pos - size, size) + rest;
    pos -= size;
    ++k;
  }
  return rest;
}

UINT GroupingOf(const char16_t* text) {
  // "3;0" -> 3, "3;2;0" -> 32, "3" -> 30 (no repeat); trailing ";0" means repeat.
  std::u16string s(text);
  UINT value = 0;
  bool repeat = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u';') continue;
    if (s[i] == u'0' && i + 1 == s.size() && i > 0) {
      repeat = true;
      break;
    }
    value = value * 10 + static_cast<UINT>(s[i] - u'0');
  }
  return repeat ? value : value * 10;
}

}  // namespace

int WINAPI GetNumberFormatW(LCID locale, DWORD flags, LPCWSTR value, const NUMBERFMTW* format, LPWSTR out,
                            int cch_out) {
  if (!value || cch_out < 0 || (cch_out > 0 && !out)) return Fail(ERROR_INVALID_PARAMETER);
  if (format && flags) return Fail(ERROR_INVALID_FLAGS);
  if (flags & ~static_cast<DWORD>(LOCALE_NOUSEROVERRIDE)) return Fail(ERROR_INVALID_FLAGS);
  const LocaleData* l = kv::base::FindLocale(locale);
  if (!l) return Fail(ERROR_INVALID_PARAMETER);
  UINT digits_after = format ? format->NumDigits : 2;
  bool leading_zero = format ? format->LeadingZero != 0 : true;
  UINT grouping = format ? format->Grouping : GroupingOf(l->grouping);
  std::u16string dec = format ? (format->lpDecimalSep ? format->lpDecimalSep : u"") : l->decimal;
  std::u16string sep = format ? (format->lpThousandSep ? format->lpThousandSep : u"") : l->thousand;
  UINT negative_order = format ? format->NegativeOrder : 1;
  if (format && (!format->lpDecimalSep || !format->lpThousandSep || negative_order > 4)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }

  // Parse: optional '-', digits, optional '.' and digits; nothing else.
  std::u16string v(value);
  bool negative = !v.empty() && v[0] == u'-';
  std::u16string body = negative ? v.substr(1) : v;
  size_t point = body.find(u'.');
  std::u16string int_part = body.substr(0, point);
  std::u16string frac_part = point == std::u16string::npos ? u"" : body.substr(point + 1);
  auto all_digits = [](const std::u16string& s) {
    for (char16_t c : s) {
      if (c < u'0' || c > u'9') return false;
    }
    return true;
  };
  if ((int_part.empty() && frac_part.empty()) || !all_digits(int_part) || !all_digits(frac_part)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // Round half away from zero to the wanted digits.
  if (frac_part.size() > digits_after) {
    bool round_up = frac_part[digits_after] >= u'5';
    frac_part.resize(digits_after);
    if (round_up) {
      std::u16string all = int_part + frac_part;
      int i = static_cast<int>(all.size()) - 1;
      for (; i >= 0; --i) {
        if (all[static_cast<size_t>(i)] == u'9') {
          all[static_cast<size_t>(i)] = u'0';
        } else {
          ++all[static_cast<size_t>(i)];
          break;
        }
      }
      if (i < 0) all.insert(all.begin(), u'1');
      int_part = all.substr(0, all.size() - digits_after);
      frac_part = all.substr(all.size() - digits_after);
    }
  }
  frac_part.resize(digits_after, u'0');
  size_t nz = int_part.find_first_not_of(u'0');
  int_part = nz == std::u16string::npos ? u"" : int_part.substr(nz);
  if (int_part.empty() && (leading_zero || digits_after == 0)) int_part = u"0";
  bool is_zero = int_part.find_first_not_of(u'0') == std::u16string::npos &&
                 frac_part.find_first_not_of(u'0') == std::u16string::npos;
  std::u16string number = Group(int_part, grouping, sep);
  if (digits_after > 0) number += dec + frac_part;
  if (negative && !is_zero) {
    switch (negative_order) {
      case 0: number = u"(" + number + u")"; break;
      case 1: number = u"-" + number; break;
      case 2: number = u"- " + number; break;
      case 3: number += u"-"; break;
      case 4: number += u" -"; break;
    }
  }
  int needed = static_cast<int>(number.size() + 1);
  if (cch_out == 0) return needed;
  if (cch_out < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(out, number.c_str(), static_cast<size_t>(needed) * sizeof(WCHAR));
  return needed;
}
