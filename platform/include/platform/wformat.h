// The one printf-style formatter of the platform, for WCHAR and for 8-bit text, with the
// conventions of the Windows run-time:
//   %s  a string of the function's own width (WCHAR for the W functions, 8-bit for the A
//       functions); %hs always 8-bit, %ls and %ws always WCHAR; %S the other width.
//       8-bit strings are taken in the ANSI code page. A null string prints "(null)".
//   %c  likewise (%hc, %lc, %wc, %C).
//   %d %i %u %x %X %o  32-bit by default; h and hh narrow; l is 32-bit too (LONG is
//       32-bit on Windows); ll, I64, j 64-bit; I, z, t pointer-sized; I32 32-bit.
//   %p  the pointer as 16 upper-case hex digits.
//   %f %F %e %E %g %G %a %A  double (l ignored; L takes a long double).
//   flags '-', '+', ' ', '#', '0'; width and precision as numbers or '*'; %%.
// %n is not supported, and an unknown conversion makes the whole call fail. Decimal
// points are always ".": nothing here depends on the process locale.
#pragma once
#include <cstdarg>

#include "platform/base.h"

// At most 1024 characters including the terminator are written; returns the characters
// written without it.
#define KV_WSPRINTF_LIMIT 1024
KV_EXTERN_C KV_API int wsprintfW(LPWSTR out, LPCWSTR format, ...);
KV_EXTERN_C KV_API int wvsprintfW(LPWSTR out, LPCWSTR format, va_list args);
KV_EXTERN_C KV_API int wsprintfA(LPSTR out, LPCSTR format, ...);
KV_EXTERN_C KV_API int wvsprintfA(LPSTR out, LPCSTR format, va_list args);

// Always terminated when the size is not 0: S_OK, STRSAFE_E_INSUFFICIENT_BUFFER with
// the output cut, or STRSAFE_E_INVALID_PARAMETER (size 0 or above STRSAFE_MAX_CCH, null
// buffer or format, or a format that is not valid).
KV_EXTERN_C KV_API HRESULT StringCchPrintfW(LPWSTR dst, size_t cch_dst, LPCWSTR format, ...);
KV_EXTERN_C KV_API HRESULT StringCchVPrintfW(LPWSTR dst, size_t cch_dst, LPCWSTR format, va_list args);
KV_EXTERN_C KV_API HRESULT StringCbPrintfW(LPWSTR dst, size_t cb_dst, LPCWSTR format, ...);
KV_EXTERN_C KV_API HRESULT StringCbVPrintfW(LPWSTR dst, size_t cb_dst, LPCWSTR format, va_list args);
KV_EXTERN_C KV_API HRESULT StringCchPrintfA(LPSTR dst, size_t cch_dst, LPCSTR format, ...);
KV_EXTERN_C KV_API HRESULT StringCchVPrintfA(LPSTR dst, size_t cch_dst, LPCSTR format, va_list args);
KV_EXTERN_C KV_API HRESULT StringCbPrintfA(LPSTR dst, size_t cb_dst, LPCSTR format, ...);
KV_EXTERN_C KV_API HRESULT StringCbVPrintfA(LPSTR dst, size_t cb_dst, LPCSTR format, va_list args);

// As _snwprintf: writes at most count characters; returns the length when it fits
// (terminated when there is room for the terminator), else -1 (not terminated). -1 too
// for a format that is not valid.
KV_EXTERN_C KV_API int kv_snwprintf(WCHAR* out, size_t count, const WCHAR* format, ...);
KV_EXTERN_C KV_API int kv_vsnwprintf(WCHAR* out, size_t count, const WCHAR* format, va_list args);
// As _scwprintf: the length the output would have, or -1 for a format that is not valid.
KV_EXTERN_C KV_API int kv_scwprintf(const WCHAR* format, ...);
KV_EXTERN_C KV_API int kv_vscwprintf(const WCHAR* format, va_list args);
// As _snprintf, for 8-bit text.
KV_EXTERN_C KV_API int kv_snprintf(char* out, size_t count, const char* format, ...);
KV_EXTERN_C KV_API int kv_vsnprintf(char* out, size_t count, const char* format, va_list args);

// The core: formats into out (capacity characters, terminator included, never exceeded;
// out may be null when capacity is 0) and returns the full length the output needs
// without terminator, or -1 for a format that is not valid. The output is terminated
// whenever capacity is not 0.
KV_EXTERN_C KV_API int kv_vformatw(WCHAR* out, size_t capacity, const WCHAR* format, va_list args);
KV_EXTERN_C KV_API int kv_vformata(char* out, size_t capacity, const char* format, va_list args);

// As swscanf: %d %i %u %x %X %o (with h, hh, l, ll, I64 as above), %f %e %g (float*;
// double* with l), %s %c %[...] (WCHAR, or 8-bit with h), %n, %%, widths and '*'.
// Returns the number of fields stored, or -1 when the input ends before the first.
KV_EXTERN_C KV_API int kv_swscanf(const WCHAR* input, const WCHAR* format, ...);
KV_EXTERN_C KV_API int kv_vswscanf(const WCHAR* input, const WCHAR* format, va_list args);
