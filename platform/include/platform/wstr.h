// String functions for WCHAR (UTF-16) and 8-bit text: the Windows string calls, the
// safe-string family and CRT-like helpers under kv_ names (glibc already owns the
// plain wcs* names, for a 32-bit wchar_t). Nothing here depends on the process locale:
// case mapping is Unicode's simple mapping, classes are Unicode categories, and 8-bit
// case-insensitive helpers fold ASCII only, as the C locale does.
#pragma once
#include "platform/base.h"

// ---- Windows string calls --------------------------------------------------------------

// A null string has length 0.
KV_EXTERN_C KV_API int WINAPI lstrlenW(LPCWSTR s);
KV_EXTERN_C KV_API int WINAPI lstrlenA(LPCSTR s);
// Null arguments give NULL instead of a fault.
KV_EXTERN_C KV_API LPWSTR WINAPI lstrcpyW(LPWSTR dst, LPCWSTR src);
KV_EXTERN_C KV_API LPSTR WINAPI lstrcpyA(LPSTR dst, LPCSTR src);
// Copies at most max_len - 1 characters and always terminates (max_len >= 1).
KV_EXTERN_C KV_API LPWSTR WINAPI lstrcpynW(LPWSTR dst, LPCWSTR src, int max_len);
KV_EXTERN_C KV_API LPSTR WINAPI lstrcpynA(LPSTR dst, LPCSTR src, int max_len);
KV_EXTERN_C KV_API LPWSTR WINAPI lstrcatW(LPWSTR dst, LPCWSTR src);
KV_EXTERN_C KV_API LPSTR WINAPI lstrcatA(LPSTR dst, LPCSTR src);
// Word-sort comparisons of the user locale: negative, 0 or positive. A null string sorts
// before every other string.
KV_EXTERN_C KV_API int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b);
KV_EXTERN_C KV_API int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b);
KV_EXTERN_C KV_API int WINAPI lstrcmpA(LPCSTR a, LPCSTR b);
KV_EXTERN_C KV_API int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);

// Case conversion in place. When the high word of the pointer value is 0, its low word
// is one character and the converted character comes back the same way.
KV_EXTERN_C KV_API LPWSTR WINAPI CharUpperW(LPWSTR s);
KV_EXTERN_C KV_API LPWSTR WINAPI CharLowerW(LPWSTR s);
KV_EXTERN_C KV_API DWORD WINAPI CharUpperBuffW(LPWSTR s, DWORD cch);
KV_EXTERN_C KV_API DWORD WINAPI CharLowerBuffW(LPWSTR s, DWORD cch);
// 8-bit text is taken in the ANSI code page.
KV_EXTERN_C KV_API LPSTR WINAPI CharUpperA(LPSTR s);
KV_EXTERN_C KV_API LPSTR WINAPI CharLowerA(LPSTR s);
KV_EXTERN_C KV_API DWORD WINAPI CharUpperBuffA(LPSTR s, DWORD cch);
KV_EXTERN_C KV_API DWORD WINAPI CharLowerBuffA(LPSTR s, DWORD cch);
KV_EXTERN_C KV_API LPWSTR WINAPI CharNextW(LPCWSTR s);
KV_EXTERN_C KV_API LPWSTR WINAPI CharPrevW(LPCWSTR start, LPCWSTR current);
KV_EXTERN_C KV_API BOOL WINAPI IsCharAlphaW(WCHAR c);
KV_EXTERN_C KV_API BOOL WINAPI IsCharAlphaNumericW(WCHAR c);
KV_EXTERN_C KV_API BOOL WINAPI IsCharUpperW(WCHAR c);
KV_EXTERN_C KV_API BOOL WINAPI IsCharLowerW(WCHAR c);

// CompareString flags and results.
#define NORM_IGNORECASE 0x00000001
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
#define LINGUISTIC_IGNORECASE 0x00000010
#define LINGUISTIC_IGNOREDIACRITIC 0x00000020
#define SORT_STRINGSORT 0x00001000
#define NORM_IGNOREKANATYPE 0x00010000
#define NORM_IGNOREWIDTH 0x00020000
#define NORM_LINGUISTIC_CASING 0x08000000
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
// LCMapString flags.
#define LCMAP_LOWERCASE 0x00000100
#define LCMAP_UPPERCASE 0x00000200

// Word sort: letters compare by base letter first, then accents, then case (lower case
// first); hyphens and apostrophes count only when all else is equal, unless
// SORT_STRINGSORT. A count of -1 means a terminated string. 0 on error.
KV_EXTERN_C KV_API int WINAPI CompareStringW(LCID locale, DWORD flags, LPCWSTR a, int cch_a, LPCWSTR b, int cch_b);
KV_EXTERN_C KV_API int WINAPI CompareStringA(LCID locale, DWORD flags, LPCSTR a, int cch_a, LPCSTR b, int cch_b);
// Code-unit order; with ignore_case both sides are upper-cased first.
KV_EXTERN_C KV_API int WINAPI CompareStringOrdinal(LPCWSTR a, int cch_a, LPCWSTR b, int cch_b, BOOL ignore_case);
// LCMAP_UPPERCASE or LCMAP_LOWERCASE; cch_dst 0 asks for the size.
KV_EXTERN_C KV_API int WINAPI LCMapStringW(LCID locale, DWORD flags, LPCWSTR src, int cch_src, LPWSTR dst, int cch_dst);

// ---- Safe strings ----------------------------------------------------------------------
// Bounded and truncating: the destination is always terminated when it has room for one
// character; truncation answers STRSAFE_E_INSUFFICIENT_BUFFER.

#define STRSAFE_MAX_CCH 2147483647
#define STRSAFE_E_INSUFFICIENT_BUFFER KV_HR(0x8007007A)
#define STRSAFE_E_INVALID_PARAMETER KV_HR(0x80070057)
#define STRSAFE_E_END_OF_FILE KV_HR(0x80070026)

KV_EXTERN_C KV_API HRESULT StringCchCopyW(LPWSTR dst, size_t cch_dst, LPCWSTR src);
KV_EXTERN_C KV_API HRESULT StringCchCopyNW(LPWSTR dst, size_t cch_dst, LPCWSTR src, size_t cch_to_copy);
KV_EXTERN_C KV_API HRESULT StringCchCatW(LPWSTR dst, size_t cch_dst, LPCWSTR src);
KV_EXTERN_C KV_API HRESULT StringCchCatNW(LPWSTR dst, size_t cch_dst, LPCWSTR src, size_t cch_to_append);
KV_EXTERN_C KV_API HRESULT StringCchLengthW(LPCWSTR s, size_t cch_max, size_t* cch_length);
KV_EXTERN_C KV_API HRESULT StringCbCopyW(LPWSTR dst, size_t cb_dst, LPCWSTR src);
KV_EXTERN_C KV_API HRESULT StringCbCopyNW(LPWSTR dst, size_t cb_dst, LPCWSTR src, size_t cb_to_copy);
KV_EXTERN_C KV_API HRESULT StringCbCatW(LPWSTR dst, size_t cb_dst, LPCWSTR src);
KV_EXTERN_C KV_API HRESULT StringCbLengthW(LPCWSTR s, size_t cb_max, size_t* cb_length);
KV_EXTERN_C KV_API HRESULT StringCchCopyA(LPSTR dst, size_t cch_dst, LPCSTR src);
KV_EXTERN_C KV_API HRESULT StringCchCopyNA(LPSTR dst, size_t cch_dst, LPCSTR src, size_t cch_to_copy);
KV_EXTERN_C KV_API HRESULT StringCchCatA(LPSTR dst, size_t cch_dst, LPCSTR src);
KV_EXTERN_C KV_API HRESULT StringCchLengthA(LPCSTR s, size_t cch_max, size_t* cch_length);
KV_EXTERN_C KV_API HRESULT StringCbCopyA(LPSTR dst, size_t cb_dst, LPCSTR src);
KV_EXTERN_C KV_API HRESULT StringCbCatA(LPSTR dst, size_t cb_dst, LPCSTR src);

// ---- CRT-like helpers for WCHAR --------------------------------------------------------

KV_EXTERN_C KV_API size_t kv_wcslen(const WCHAR* s);
KV_EXTERN_C KV_API size_t kv_wcsnlen(const WCHAR* s, size_t max);
KV_EXTERN_C KV_API WCHAR* kv_wcscpy(WCHAR* dst, const WCHAR* src);
// As wcsncpy: pads with zeros and does not terminate when src has count characters or more.
KV_EXTERN_C KV_API WCHAR* kv_wcsncpy(WCHAR* dst, const WCHAR* src, size_t count);
KV_EXTERN_C KV_API WCHAR* kv_wcscat(WCHAR* dst, const WCHAR* src);
KV_EXTERN_C KV_API WCHAR* kv_wcsncat(WCHAR* dst, const WCHAR* src, size_t count);
KV_EXTERN_C KV_API int kv_wcscmp(const WCHAR* a, const WCHAR* b);
KV_EXTERN_C KV_API int kv_wcsncmp(const WCHAR* a, const WCHAR* b, size_t count);
// Compare after mapping both sides to lower case (as _wcsicmp does).
KV_EXTERN_C KV_API int kv_wcsicmp(const WCHAR* a, const WCHAR* b);
KV_EXTERN_C KV_API int kv_wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);
KV_EXTERN_C KV_API WCHAR* kv_wcschr(const WCHAR* s, WCHAR c);
KV_EXTERN_C KV_API WCHAR* kv_wcsrchr(const WCHAR* s, WCHAR c);
KV_EXTERN_C KV_API WCHAR* kv_wcsstr(const WCHAR* s, const WCHAR* sub);
KV_EXTERN_C KV_API WCHAR* kv_wcspbrk(const WCHAR* s, const WCHAR* set);
KV_EXTERN_C KV_API size_t kv_wcsspn(const WCHAR* s, const WCHAR* set);
KV_EXTERN_C KV_API size_t kv_wcscspn(const WCHAR* s, const WCHAR* set);
// Re-entrant tokeniser (wcstok_s): pass s on the first call and NULL afterwards.
KV_EXTERN_C KV_API WCHAR* kv_wcstok(WCHAR* s, const WCHAR* delims, WCHAR** context);
// A copy from malloc (freed with free); NULL for a null string.
KV_EXTERN_C KV_API WCHAR* kv_wcsdup(const WCHAR* s);
KV_EXTERN_C KV_API WCHAR* kv_wcsupr(WCHAR* s);
KV_EXTERN_C KV_API WCHAR* kv_wcslwr(WCHAR* s);

// Numbers. Leading white space and a sign are accepted. LONG and ULONG are 32-bit, so
// kv_wcstol and kv_wcstoul saturate (errno ERANGE) at 32-bit limits; kv_wtoi saturates
// at INT_MIN and INT_MAX. The end pointer, when given, is set to the first unread
// character (the start when nothing was read). Decimal points are always ".".
KV_EXTERN_C KV_API int kv_wtoi(const WCHAR* s);
KV_EXTERN_C KV_API LONG kv_wtol(const WCHAR* s);
KV_EXTERN_C KV_API LONGLONG kv_wtoi64(const WCHAR* s);
KV_EXTERN_C KV_API double kv_wtof(const WCHAR* s);
KV_EXTERN_C KV_API LONG kv_wcstol(const WCHAR* s, WCHAR** end, int base);
KV_EXTERN_C KV_API ULONG kv_wcstoul(const WCHAR* s, WCHAR** end, int base);
KV_EXTERN_C KV_API LONGLONG kv_wcstoi64(const WCHAR* s, WCHAR** end, int base);
KV_EXTERN_C KV_API ULONGLONG kv_wcstoui64(const WCHAR* s, WCHAR** end, int base);
KV_EXTERN_C KV_API double kv_wcstod(const WCHAR* s, WCHAR** end);
KV_EXTERN_C KV_API float kv_wcstof(const WCHAR* s, WCHAR** end);
// Number to text in radix 2..36 (lower-case digits); a minus sign only for radix 10.
KV_EXTERN_C KV_API WCHAR* kv_itow(int value, WCHAR* buffer, int radix);
KV_EXTERN_C KV_API WCHAR* kv_ltow(LONG value, WCHAR* buffer, int radix);
KV_EXTERN_C KV_API WCHAR* kv_ultow(ULONG value, WCHAR* buffer, int radix);
KV_EXTERN_C KV_API WCHAR* kv_i64tow(LONGLONG value, WCHAR* buffer, int radix);
KV_EXTERN_C KV_API WCHAR* kv_ui64tow(ULONGLONG value, WCHAR* buffer, int radix);

// Character classes of Unicode (letters include combining marks; digits are decimal
// digits of any script) and simple case mappings.
KV_EXTERN_C KV_API int kv_iswalpha(WCHAR c);
KV_EXTERN_C KV_API int kv_iswdigit(WCHAR c);
KV_EXTERN_C KV_API int kv_iswalnum(WCHAR c);
KV_EXTERN_C KV_API int kv_iswspace(WCHAR c);
KV_EXTERN_C KV_API int kv_iswupper(WCHAR c);
KV_EXTERN_C KV_API int kv_iswlower(WCHAR c);
KV_EXTERN_C KV_API int kv_iswpunct(WCHAR c);
KV_EXTERN_C KV_API int kv_iswxdigit(WCHAR c);
KV_EXTERN_C KV_API int kv_iswcntrl(WCHAR c);
KV_EXTERN_C KV_API int kv_iswprint(WCHAR c);
KV_EXTERN_C KV_API int kv_iswgraph(WCHAR c);
KV_EXTERN_C KV_API WCHAR kv_towupper(WCHAR c);
KV_EXTERN_C KV_API WCHAR kv_towlower(WCHAR c);

// ---- CRT-like helpers for 8-bit text ---------------------------------------------------

KV_EXTERN_C KV_API int kv_stricmp(const char* a, const char* b);
KV_EXTERN_C KV_API int kv_strnicmp(const char* a, const char* b, size_t count);
KV_EXTERN_C KV_API char* kv_strupr(char* s);
KV_EXTERN_C KV_API char* kv_strlwr(char* s);
KV_EXTERN_C KV_API double kv_strtod(const char* s, char** end);
KV_EXTERN_C KV_API double kv_atof(const char* s);
