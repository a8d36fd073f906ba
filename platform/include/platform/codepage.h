// Code pages: conversions between 8-bit text and UTF-16 (little-endian WCHAR). The ANSI
// code page is a process setting (1252 unless kvhost or a test changes it); the OEM
// code page is 437. Tables come from glibc iconv, so a code page is valid when iconv
// knows it.
#pragma once
#include "platform/base.h"

typedef const CHAR* LPCCH;
typedef const WCHAR* LPCWCH;

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

typedef struct _cpinfo {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;
static_assert(sizeof(CPINFO) == 20, "CPINFO layout");

// cch_src -1: the source is terminated and its terminator is converted and counted.
// cch_dst 0: nothing is written and the needed size comes back. 0 on failure, with the
// last error ERROR_INVALID_PARAMETER, ERROR_INVALID_FLAGS, ERROR_INSUFFICIENT_BUFFER or
// (with MB_ERR_INVALID_CHARS) ERROR_NO_UNICODE_TRANSLATION. Without that flag an invalid
// UTF-8 sequence becomes U+FFFD and an undefined byte of a table code page "?".
KV_EXTERN_C KV_API int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH src, int cb_src, LPWSTR dst,
                                                  int cch_dst);
// Characters without a mapping take the default character (the given one, else "?")
// and set *used_default. For CP_UTF8 the default-character arguments must be null and a
// lone surrogate becomes U+FFFD (or, with WC_ERR_INVALID_CHARS, an error).
KV_EXTERN_C KV_API int WINAPI WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH src, int cch_src, LPSTR dst,
                                                  int cb_dst, LPCCH default_char, LPBOOL used_default);
KV_EXTERN_C KV_API UINT WINAPI GetACP(void);
KV_EXTERN_C KV_API UINT WINAPI GetOEMCP(void);
KV_EXTERN_C KV_API BOOL WINAPI IsValidCodePage(UINT code_page);
KV_EXTERN_C KV_API BOOL WINAPI GetCPInfo(UINT code_page, LPCPINFO info);
KV_EXTERN_C KV_API BOOL WINAPI IsDBCSLeadByte(BYTE b);
KV_EXTERN_C KV_API BOOL WINAPI IsDBCSLeadByteEx(UINT code_page, BYTE b);
