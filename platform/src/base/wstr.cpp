// The Windows string calls: lstr*, Char* and the character tests.
#include <cstring>
#include <string>

#include "codepage_tables.h"
#include "platform/codepage.h"
#include "platform/procinfo.h"
#include "platform/wstr.h"
#include "unicode_tables.h"

namespace {

template <typename C>
int Length(const C* s) {
  return s ? static_cast<int>(std::char_traits<C>::length(s)) : 0;
}

template <typename C>
C* Copy(C* dst, const C* src) {
  if (!dst || !src) return nullptr;
  std::memmove(dst, src, (std::char_traits<C>::length(src) + 1) * sizeof(C));
  return dst;
}

template <typename C>
C* CopyN(C* dst, const C* src, int max_len) {
  if (!dst || !src) return nullptr;
  if (max_len <= 0) return dst;
  int i = 0;
  for (; i < max_len - 1 && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

template <typename C>
C* Cat(C* dst, const C* src) {
  if (!dst || !src) return nullptr;
  Copy(dst + std::char_traits<C>::length(dst), src);
  return dst;
}

bool IsCharValue(const void* p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }

template <char16_t (*Map)(char16_t)>
LPWSTR MapString(LPWSTR s) {
  if (IsCharValue(s)) {
    // One character carried in the pointer value.
    char16_t c = static_cast<char16_t>(reinterpret_cast<uintptr_t>(s) & 0xFFFF);
    return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(Map(c)));
  }
  for (WCHAR* p = s; *p; ++p) *p = Map(*p);
  return s;
}

template <char16_t (*Map)(char16_t)>
DWORD MapBuffer(LPWSTR s, DWORD cch) {
  if (!s) return 0;
  for (DWORD i = 0; i < cch; ++i) s[i] = Map(s[i]);
  return cch;
}

// 8-bit text in the ANSI code page: a character changes only when its mapping is a
// single byte too; double-byte characters are left alone.
template <char16_t (*Map)(char16_t)>
DWORD MapAnsi(char* s, size_t cch) {
  const kv::base::CodePageTable* t = kv::base::FindCodePage(CP_ACP);
  for (size_t i = 0; i < cch; ++i) {
    auto b = static_cast<uint8_t>(s[i]);
    if (!t) {
      if (b < 0x80) s[i] = static_cast<char>(Map(b));
      continue;
    }
    if (t->lead[b]) {
      ++i;
      continue;
    }
    char16_t c = t->single[b];
    if (c == kv::base::CodePageTable::kUndefined) continue;
    uint16_t code = t->encode[Map(c)];
    if (code <= 0xFF && !t->lead[code]) s[i] = static_cast<char>(code);
  }
  return static_cast<DWORD>(cch);
}

template <char16_t (*Map)(char16_t)>
LPSTR MapAnsiString(LPSTR s) {
  if (IsCharValue(s)) {
    char c = static_cast<char>(reinterpret_cast<uintptr_t>(s) & 0xFF);
    MapAnsi<Map>(&c, 1);
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<uint8_t>(c)));
  }
  MapAnsi<Map>(s, std::strlen(s));
  return s;
}

}  // namespace

int WINAPI lstrlenW(LPCWSTR s) { return Length(s); }
int WINAPI lstrlenA(LPCSTR s) { return Length(s); }
LPWSTR WINAPI lstrcpyW(LPWSTR dst, LPCWSTR src) { return Copy(dst, src); }
LPSTR WINAPI lstrcpyA(LPSTR dst, LPCSTR src) { return Copy(dst, src); }
LPWSTR WINAPI lstrcpynW(LPWSTR dst, LPCWSTR src, int max_len) { return CopyN(dst, src, max_len); }
LPSTR WINAPI lstrcpynA(LPSTR dst, LPCSTR src, int max_len) { return CopyN(dst, src, max_len); }
LPWSTR WINAPI lstrcatW(LPWSTR dst, LPCWSTR src) { return Cat(dst, src); }
LPSTR WINAPI lstrcatA(LPSTR dst, LPCSTR src) { return Cat(dst, src); }

namespace {
template <typename C, typename Compare>
int NullSafe(const C* a, const C* b, Compare compare) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  return compare(a, b) - CSTR_EQUAL;
}
}  // namespace

int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) {
  return NullSafe(a, b, [](LPCWSTR x, LPCWSTR y) { return CompareStringW(LOCALE_USER_DEFAULT, 0, x, -1, y, -1); });
}
int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  return NullSafe(a, b, [](LPCWSTR x, LPCWSTR y) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x, -1, y, -1);
  });
}
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
  return NullSafe(a, b, [](LPCSTR x, LPCSTR y) { return CompareStringA(LOCALE_USER_DEFAULT, 0, x, -1, y, -1); });
}
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
  return NullSafe(a, b, [](LPCSTR x, LPCSTR y) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x, -1, y, -1);
  });
}

LPWSTR WINAPI CharUpperW(LPWSTR s) { return MapString<kv::unicode::ToUpper>(s); }
LPWSTR WINAPI CharLowerW(LPWSTR s) { return MapString<kv::unicode::ToLower>(s); }
DWORD WINAPI CharUpperBuffW(LPWSTR s, DWORD cch) { return MapBuffer<kv::unicode::ToUpper>(s, cch); }
DWORD WINAPI CharLowerBuffW(LPWSTR s, DWORD cch) { return MapBuffer<kv::unicode::ToLower>(s, cch); }
LPSTR WINAPI CharUpperA(LPSTR s) { return MapAnsiString<kv::unicode::ToUpper>(s); }
LPSTR WINAPI CharLowerA(LPSTR s) { return MapAnsiString<kv::unicode::ToLower>(s); }
DWORD WINAPI CharUpperBuffA(LPSTR s, DWORD cch) { return s ? MapAnsi<kv::unicode::ToUpper>(s, cch) : 0; }
DWORD WINAPI CharLowerBuffA(LPSTR s, DWORD cch) { return s ? MapAnsi<kv::unicode::ToLower>(s, cch) : 0; }

LPWSTR WINAPI CharNextW(LPCWSTR s) {
  if (!s || !*s) return const_cast<LPWSTR>(s);
  return const_cast<LPWSTR>(s + 1);
}

LPWSTR WINAPI CharPrevW(LPCWSTR start, LPCWSTR current) {
  if (!start || !current || current <= start) return const_cast<LPWSTR>(start);
  return const_cast<LPWSTR>(current - 1);
}

BOOL WINAPI IsCharAlphaW(WCHAR c) { return (kv::unicode::ClassOf(c) & kv::unicode::kAlpha) ? TRUE : FALSE; }
BOOL WINAPI IsCharAlphaNumericW(WCHAR c) {
  return (kv::unicode::ClassOf(c) & (kv::unicode::kAlpha | kv::unicode::kDigit)) ? TRUE : FALSE;
}
BOOL WINAPI IsCharUpperW(WCHAR c) { return (kv::unicode::ClassOf(c) & kv::unicode::kUpper) ? TRUE : FALSE; }
BOOL WINAPI IsCharLowerW(WCHAR c) { return (kv::unicode::ClassOf(c) & kv::unicode::kLower) ? TRUE : FALSE; }
