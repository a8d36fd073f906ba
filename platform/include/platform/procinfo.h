// Facts about the process and its user: process id, user and computer names, the
// system's version, languages and locales, and environment variables. The values are
// process settings (see platform/host/process.h), not read from the host system.
#pragma once
#include "platform/base.h"

typedef DWORD LCTYPE;

KV_EXTERN_C KV_API DWORD WINAPI GetCurrentProcessId(void);

// ---- User and computer names -----------------------------------------------------------

#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256

// *size: in, the buffer's size in characters; out, on success the characters written
// including the terminator, or on ERROR_INSUFFICIENT_BUFFER the size needed.
KV_EXTERN_C KV_API BOOL WINAPI GetUserNameW(LPWSTR buffer, LPDWORD size);
KV_EXTERN_C KV_API BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size);
// *size: in, the buffer's size in characters; out, on success the characters written
// without the terminator, or on ERROR_BUFFER_OVERFLOW the size needed with it.
KV_EXTERN_C KV_API BOOL WINAPI GetComputerNameW(LPWSTR buffer, LPDWORD size);
KV_EXTERN_C KV_API BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size);

// ---- Version -----------------------------------------------------------------------------

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 0x0000001
#define VER_NT_DOMAIN_CONTROLLER 0x0000002
#define VER_NT_SERVER 0x0000003
#define VER_SUITE_SINGLEUSERTS 0x00000100

#pragma pack(push, 4)
typedef struct _OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *POSVERSIONINFOW, *LPOSVERSIONINFOW;

typedef struct _OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXW, *POSVERSIONINFOEXW, *LPOSVERSIONINFOEXW;

typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *POSVERSIONINFOA, *LPOSVERSIONINFOA;

typedef struct _OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXA, *POSVERSIONINFOEXA, *LPOSVERSIONINFOEXA;
#pragma pack(pop)

static_assert(sizeof(OSVERSIONINFOW) == 276, "OSVERSIONINFOW layout");
static_assert(sizeof(OSVERSIONINFOEXW) == 284, "OSVERSIONINFOEXW layout");
static_assert(offsetof(OSVERSIONINFOEXW, wServicePackMajor) == 276, "OSVERSIONINFOEXW layout");
static_assert(offsetof(OSVERSIONINFOEXW, wProductType) == 282, "OSVERSIONINFOEXW layout");
static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA layout");
static_assert(sizeof(OSVERSIONINFOEXA) == 156, "OSVERSIONINFOEXA layout");

// dwOSVersionInfoSize must be the size of the plain or the extended record; any other
// size fails with ERROR_INSUFFICIENT_BUFFER.
KV_EXTERN_C KV_API BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info);
KV_EXTERN_C KV_API BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info);
// Major version in the low byte, minor in the next, build in the high word.
KV_EXTERN_C KV_API DWORD WINAPI GetVersion(void);

// ---- Languages and locales ---------------------------------------------------------------

#define LANG_NEUTRAL 0x00
#define LANG_INVARIANT 0x7f
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_ENGLISH_US 0x01
#define SORT_DEFAULT 0x0
#define LANG_SYSTEM_DEFAULT 0x0800
#define LANG_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_CUSTOM_DEFAULT 0x0C00
#define LOCALE_CUSTOM_UNSPECIFIED 0x1000
#define LOCALE_CUSTOM_UI_DEFAULT 0x1400
#define LOCALE_NEUTRAL 0x0000
#define LOCALE_INVARIANT 0x007F

// LCTYPE modifiers.
#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_USE_CP_ACP 0x40000000
#define LOCALE_RETURN_NUMBER 0x20000000

#define LOCALE_ILANGUAGE 0x00000001
#define LOCALE_SLANGUAGE 0x00000002
#define LOCALE_SABBREVLANGNAME 0x00000003
#define LOCALE_SNATIVELANGNAME 0x00000004
#define LOCALE_SNATIVELANGUAGENAME 0x00000004
#define LOCALE_ICOUNTRY 0x00000005
#define LOCALE_SCOUNTRY 0x00000006
#define LOCALE_SLOCALIZEDCOUNTRYNAME 0x00000006
#define LOCALE_SABBREVCTRYNAME 0x00000007
#define LOCALE_SNATIVECTRYNAME 0x00000008
#define LOCALE_SNATIVECOUNTRYNAME 0x00000008
#define LOCALE_IDEFAULTLANGUAGE 0x00000009
#define LOCALE_IDEFAULTCOUNTRY 0x0000000A
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_SLIST 0x0000000C
#define LOCALE_IMEASURE 0x0000000D
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_SGROUPING 0x00000010
#define LOCALE_IDIGITS 0x00000011
#define LOCALE_ILZERO 0x00000012
#define LOCALE_SNATIVEDIGITS 0x00000013
#define LOCALE_SDATE 0x0000001D
#define LOCALE_STIME 0x0000001E
#define LOCALE_SSHORTDATE 0x0000001F
#define LOCALE_IDATE 0x00000021
#define LOCALE_ITIME 0x00000023
#define LOCALE_S1159 0x00000028
#define LOCALE_S2359 0x00000029
#define LOCALE_SISO639LANGNAME 0x00000059
#define LOCALE_SISO3166CTRYNAME 0x0000005A
#define LOCALE_SNAME 0x0000005C
#define LOCALE_SENGLANGUAGE 0x00001001
#define LOCALE_SENGLISHLANGUAGENAME 0x00001001
#define LOCALE_SENGCOUNTRY 0x00001002
#define LOCALE_SENGLISHCOUNTRYNAME 0x00001002
#define LOCALE_STIMEFORMAT 0x00001003
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004
#define LOCALE_IPAPERSIZE 0x0000100A
#define LOCALE_IFIRSTDAYOFWEEK 0x0000100C
#define LOCALE_INEGNUMBER 0x00001010
#define LOCALE_IDEFAULTMACCODEPAGE 0x00001011
#define LOCALE_SENGLISHDISPLAYNAME 0x00000072
#define LOCALE_SNATIVEDISPLAYNAME 0x00000073

#define LCID_INSTALLED 0x00000001
#define LCID_SUPPORTED 0x00000002

KV_EXTERN_C KV_API LANGID WINAPI GetUserDefaultUILanguage(void);
KV_EXTERN_C KV_API LANGID WINAPI GetSystemDefaultUILanguage(void);
KV_EXTERN_C KV_API LANGID WINAPI GetUserDefaultLangID(void);
KV_EXTERN_C KV_API LANGID WINAPI GetSystemDefaultLangID(void);
KV_EXTERN_C KV_API LCID WINAPI GetUserDefaultLCID(void);
KV_EXTERN_C KV_API LCID WINAPI GetSystemDefaultLCID(void);
// The thread's locale: the user locale until the thread sets its own.
KV_EXTERN_C KV_API LCID WINAPI GetThreadLocale(void);
KV_EXTERN_C KV_API BOOL WINAPI SetThreadLocale(LCID locale);
KV_EXTERN_C KV_API BOOL WINAPI IsValidLocale(LCID locale, DWORD flags);

// cch 0 asks for the size (with the terminator). Unknown locale: ERROR_INVALID_PARAMETER;
// unknown type: ERROR_INVALID_FLAGS; small buffer: ERROR_INSUFFICIENT_BUFFER. With
// LOCALE_RETURN_NUMBER a numeric type is written as a DWORD (cch counts WCHARs, so 2).
KV_EXTERN_C KV_API int WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int cch);
KV_EXTERN_C KV_API int WINAPI GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int cch);

typedef struct _numberfmtW {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;  // 3 for groups of three; 32 for three, then twos
  LPWSTR lpDecimalSep;
  LPWSTR lpThousandSep;
  UINT NegativeOrder;  // 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -"
} NUMBERFMTW, *LPNUMBERFMTW;
static_assert(sizeof(NUMBERFMTW) == 40, "NUMBERFMTW layout");

// value: optional "-", digits, optional "." and digits. The number is rounded to the
// format's digits and grouped; a given format excludes flags (ERROR_INVALID_FLAGS).
KV_EXTERN_C KV_API int WINAPI GetNumberFormatW(LCID locale, DWORD flags, LPCWSTR value, const NUMBERFMTW* format,
                                               LPWSTR out, int cch_out);

#define DATE_SHORTDATE 0x00000001
#define DATE_LONGDATE 0x00000002
#define DATE_USE_ALT_CALENDAR 0x00000004
#define DATE_YEARMONTH 0x00000008
#define DATE_LTRREADING 0x00000010
#define DATE_RTLREADING 0x00000020
#define TIME_NOMINUTESORSECONDS 0x00000001
#define TIME_NOSECONDS 0x00000002
#define TIME_NOTIMEMARKER 0x00000004
#define TIME_FORCE24HOURFORMAT 0x00000008

// Date pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, g gg, text in single quotes.
// Without a picture the locale's short date is used (DATE_LONGDATE: "dddd, MMMM d,
// yyyy"; DATE_YEARMONTH: "MMMM yyyy"). Day and month names are English in every locale.
// date NULL: the current local time. The day of the week is computed, not read.
KV_EXTERN_C KV_API int WINAPI GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format,
                                             LPWSTR out, int cch_out);
// Time pictures: h hh H HH m mm s ss t tt, text in single quotes; without a picture the
// locale's time format. Dropped fields take the separator before them along.
KV_EXTERN_C KV_API int WINAPI GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format,
                                             LPWSTR out, int cch_out);

// ---- Environment -------------------------------------------------------------------------

// Returns the length without terminator, or the size needed with it when the buffer is
// too small; 0 with ERROR_ENVVAR_NOT_FOUND when the variable is not set. Names are
// compared without regard to case.
KV_EXTERN_C KV_API DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
KV_EXTERN_C KV_API DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
// A null value removes the variable.
KV_EXTERN_C KV_API BOOL WINAPI SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
