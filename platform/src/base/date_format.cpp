// Dates and times in the pictures of a locale.
#include <cstring>
#include <string>
#include <vector>

#include "locale_table.h"
#include "platform/lasterror.h"
#include "platform/procinfo.h"
#include "platform/systime.h"

namespace {

using kv::base::LocaleData;

const char16_t* const kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                   u"July",    u"August",   u"September", u"October", u"November", u"December"};

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDaysIn[m - 1];
}

// 0 Sunday .. 6 Saturday.
int DayOfWeek(int y, int m, int d) {
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) --y;
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[m - 1] + d) % 7;
}

std::u16string Number(int v, size_t min_digits) {
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v);
  if (s.size() < min_digits) s.insert(0, min_digits - s.size(), u'0');
  return s;
}

struct Token {
  bool field;           // a picture letter run, else literal text
  std::u16string text;  // the run ("MM") or the literal
};

// Splits a picture into runs of the given field letters and literal text; quoted text
// is literal and '' is a quote.
std::vector<Token> Tokenize(const std::u16string& picture, const std::u16string& letters) {
  std::vector<Token> tokens;
  auto literal = [&tokens](char16_t c) {
    if (tokens.empty() || tokens.back().field) tokens.push_back({false, u""});
    tokens.back().text.push_back(c);
  };
  for (size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'') {
      ++i;
      if (i < picture.size() && picture[i] == u'\'') {
        literal(u'\'');
        ++i;
        continue;
      }
      for (; i < picture.size(); ++i) {
        if (picture[i] == u'\'') {
          if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
            literal(u'\'');
            ++i;
            continue;
          }
          break;
        }
        literal(picture[i]);
      }
      ++i;  // the closing quote
      continue;
    }
    if (letters.find(c) != std::u16string::npos) {
      size_t j = i;
      while (j < picture.size() && picture[j] == c) ++j;
      tokens.push_back({true, picture.substr(i, j - i)});
      i = j;
      continue;
    }
    literal(c);
    ++i;
  }
  return tokens;
}

int Deliver(const std::u16string& text, LPWSTR out, int cch_out) {
  int needed = static_cast<int>(text.size() + 1);
  if (cch_out == 0) return needed;
  if (cch_out < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(out, text.c_str(), static_cast<size_t>(needed) * sizeof(WCHAR));
  return needed;
}

}  // namespace

int WINAPI GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out,
                          int cch_out) {
  if (cch_out < 0 || (cch_out > 0 && !out)) return Fail(ERROR_INVALID_PARAMETER);
  constexpr DWORD kKnown = DATE_SHORTDATE | DATE_LONGDATE | DATE_USE_ALT_CALENDAR | DATE_YEARMONTH |
                           DATE_LTRREADING | DATE_RTLREADING | LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
  DWORD kind = flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
  if ((flags & ~kKnown) || (kind & (kind - 1)) || (format && kind) ||
      ((flags & DATE_LTRREADING) && (flags & DATE_RTLREADING))) {
    return Fail(ERROR_INVALID_FLAGS);
  }
  const LocaleData* l = kv::base::FindLocale(locale);
  if (!l) return Fail(ERROR_INVALID_PARAMETER);
  SYSTEMTIME now;
  if (!date) {
    GetLocalTime(&now);
    date = &now;
  }
  int y = date->wYear, m = date->wMonth, d = date->wDay;
  if (y < 1601 || y > 30827 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::u16string picture = format ? std::u16string(format)
                           : kind == DATE_LONGDATE ? u"dddd, MMMM d, yyyy"
                           : kind == DATE_YEARMONTH ? u"MMMM yyyy"
                                                    : l->short_date;
  std::u16string text;
  for (const Token& t : Tokenize(picture, u"dMyg")) {
    if (!t.field) {
      text += t.text;
      continue;
    }
    size_t n = t.text.size();
    switch (t.text[0]) {
      case u'd':
        if (n <= 2) {
          text += Number(d, n);
        } else {
          std::u16string name = kDays[DayOfWeek(y, m, d)];
          text += n == 3 ? name.substr(0, 3) : name;
        }
        break;
      case u'M':
        if (n <= 2) {
          text += Number(m, n);
        } else {
          std::u16string name = kMonths[m - 1];
          text += n == 3 ? name.substr(0, 3) : name;
        }
        break;
      case u'y':
        if (n == 1) {
          text += Number(y % 100, 1);
        } else if (n == 2) {
          text += Number(y % 100, 2);
        } else {
          text += Number(y, 4);
        }
        break;
      case u'g':
        text += u"A.D.";
        break;
    }
  }
  return Deliver(text, out, cch_out);
}

int WINAPI GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out,
                          int cch_out) {
  if (cch_out < 0 || (cch_out > 0 && !out)) return Fail(ERROR_INVALID_PARAMETER);
  constexpr DWORD kKnown = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT |
                           LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
  if (flags & ~kKnown) return Fail(ERROR_INVALID_FLAGS);
  const LocaleData* l = kv::base::FindLocale(locale);
  if (!l) return Fail(ERROR_INVALID_PARAMETER);
  SYSTEMTIME now;
  if (!time) {
    GetLocalTime(&now);
    time = &now;
  }
  if (time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59 || time->wMilliseconds > 999) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::vector<Token> tokens = Tokenize(format ? std::u16string(format) : std::u16string(l->time_format), u"hHmst");
  std::u16string text;
  std::u16string pending;  // literal text waiting for the next field that is kept
  bool any = false;        // a field was written
  bool lead_dropped = false;
  for (const Token& t : tokens) {
    if (!t.field) {
      pending += t.text;
      continue;
    }
    char16_t f = t.text[0];
    size_t n = t.text.size();
    bool drop = ((flags & TIME_NOMINUTESORSECONDS) && (f == u'm' || f == u's')) ||
                ((flags & TIME_NOSECONDS) && f == u's') ||
                ((flags & (TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT)) && f == u't');
    if (drop) {
      // The separator before a dropped field goes with it; a field dropped at the start
      // takes the separator after it instead.
      if (any) {
        pending.clear();
      } else {
        lead_dropped = true;
      }
      continue;
    }
    if (lead_dropped) pending.clear();
    lead_dropped = false;
    text += pending;
    pending.clear();
    any = true;
    int hour = time->wHour;
    size_t digits = n > 1 ? 2 : 1;
    switch (f) {
      case u'h':
        text += Number((flags & TIME_FORCE24HOURFORMAT) ? hour : (hour % 12 == 0 ? 12 : hour % 12), digits);
        break;
      case u'H':
        text += Number(hour, digits);
        break;
      case u'm':
        text += Number(time->wMinute, digits);
        break;
      case u's':
        text += Number(time->wSecond, digits);
        break;
      case u't': {
        std::u16string marker = hour < 12 ? l->am : l->pm;
        text += n == 1 ? marker.substr(0, 1) : marker;
        break;
      }
    }
  }
  if (!lead_dropped) text += pending;
  return Deliver(text, out, cch_out);
}
