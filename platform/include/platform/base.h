// Base types of the host platform: integer and handle types, BOOL, HRESULT and the
// Win32 error codes. Every declaration here is written from the documented contract;
// sizes match 64-bit Windows (LONG and DWORD are 32-bit, pointers and *_PTR 64-bit).
#pragma once

#include <cstddef>
#include <cstdint>

// Marks a symbol as exported from a shared library even when the build hides symbols by default.
#define KV_API __attribute__((visibility("default")))
#ifdef __cplusplus
// C linkage leaves the name unmangled, so it can be looked up by its plain name; two overloads of
// one name cannot both carry it.
#define KV_EXTERN_C extern "C"
#else
#define KV_EXTERN_C
#endif
#define WINAPI
#define CALLBACK
#define STDMETHODCALLTYPE
#define APIENTRY

// A 32-bit integer, not bool: any nonzero value counts as true, so test against FALSE or zero,
// since a result of 2 is true yet differs from TRUE.
typedef int32_t BOOL;
typedef uint8_t BYTE;
// One byte where BOOL takes four, so swapping the two in a record moves the fields after it.
typedef uint8_t BOOLEAN;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t INT;
// Built on int32_t because plain long is 64 bits wide on common 64-bit Unix systems, which would
// change record layouts and the sign test on HRESULT.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t DWORD64;
typedef int64_t INT64;
typedef uint64_t UINT64;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef float FLOAT;
typedef double DOUBLE;
typedef char CHAR;
typedef unsigned char UCHAR;
// UTF-16 code units whatever the width of the compiler's wchar_t: literals need the u"" prefix,
// and a character beyond U+FFFF takes two units.
typedef char16_t WCHAR;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef intptr_t SSIZE_T;
typedef LONG HRESULT;
typedef DWORD LCID;
typedef WORD LANGID;
typedef WORD ATOM;
typedef DWORD COLORREF;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* PBOOL;
typedef BOOL* LPBOOL;
typedef BYTE* PBYTE;
typedef BYTE* LPBYTE;
typedef WORD* PWORD;
typedef WORD* LPWORD;
typedef DWORD* PDWORD;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef LONG* LPLONG;
typedef ULONG* PULONG;
typedef INT* PINT;
typedef INT* LPINT;
typedef UINT* PUINT;
typedef CHAR* PSTR;
typedef CHAR* LPSTR;
typedef const CHAR* PCSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* PWSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* PCWSTR;
typedef const WCHAR* LPCWSTR;
typedef ULONG_PTR* PULONG_PTR;
typedef SIZE_T* PSIZE_T;

// Both parameters are pointer-sized so that they can carry addresses; storing one in a UINT or
// LONG cuts off the upper half. LPARAM is signed, WPARAM is not.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

#define TRUE 1
#define FALSE 0
#ifndef NULL
#define NULL nullptr
#endif
// Counts the terminating null, so a buffer of this size holds at most 259 characters of path.
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu
#define MAXDWORD 0xFFFFFFFFu

// Handles are opaque pointers of distinct types, as with STRICT.
#define KV_DECLARE_HANDLE(name) \
  struct name##__ { int unused; }; \
  typedef struct name##__* name
// An untyped pointer: every typed handle below converts to it implicitly, but the way back needs a
// cast and the compiler cannot check it.
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
// Each use of the macro makes a pointer to its own struct type, so handing an HWND to a function
// that takes an HDC does not compile. The struct only gives the pointer a type; its field carries
// nothing.
KV_DECLARE_HANDLE(HINSTANCE);
// The same type as HINSTANCE, so overloads cannot tell the two apart.
typedef HINSTANCE HMODULE;
KV_DECLARE_HANDLE(HKEY);
typedef HKEY* PHKEY;
KV_DECLARE_HANDLE(HWND);
KV_DECLARE_HANDLE(HDC);
KV_DECLARE_HANDLE(HBITMAP);
KV_DECLARE_HANDLE(HBRUSH);
KV_DECLARE_HANDLE(HPEN);
KV_DECLARE_HANDLE(HFONT);
KV_DECLARE_HANDLE(HRGN);
KV_DECLARE_HANDLE(HPALETTE);
KV_DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
KV_DECLARE_HANDLE(HMENU);
KV_DECLARE_HANDLE(HRSRC);
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
KV_DECLARE_HANDLE(HIMAGELIST);
KV_DECLARE_HANDLE(HTREEITEM);
KV_DECLARE_HANDLE(HPROPSHEETPAGE);
typedef void* HGDIOBJ;

// All bits set, hence not null: a check for null alone misses it. The reinterpret_cast also keeps
// it out of constant expressions.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
// Takes bits 16 to 31 and ignores anything above them, as well as the sign. The result is
// unsigned, so a packed coordinate of -1 comes out as 65535 until it is cast to SHORT.
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
// The first argument is the low half: MAKELONG(1, 2) is 0x00020001. The high half is widened to
// DWORD before the shift, so that 0x8000 and above do not overflow a signed int.
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
// The primary language fills the low 10 bits and the sublanguage the 6 above: MAKELANGID(9, 1) is
// 0x0409. A primary value over 0x3ff would spill into the sublanguage.
#define MAKELANGID(p, s) (static_cast<WORD>((static_cast<WORD>(s) << 10) | static_cast<WORD>(p)))
#define PRIMARYLANGID(l) (static_cast<WORD>(l) & 0x3ff)
#define SUBLANGID(l) (static_cast<WORD>(l) >> 10)
// The sort id goes above the language id, so with sort 0 the LCID equals the LANGID.
// LANGIDFROMLCID drops the sort again.
#define MAKELCID(l, s) (static_cast<DWORD>((static_cast<DWORD>(static_cast<WORD>(s)) << 16) | static_cast<DWORD>(static_cast<WORD>(l))))
#define LANGIDFROMLCID(l) (static_cast<WORD>(l))

// Two 32-bit halves need only 4-byte alignment, so build the 64-bit value by shifting and joining
// them instead of casting the record's address to a ULONGLONG pointer.
typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE, SIZEL, *PSIZEL;

// By Win32 convention right and bottom lie just outside the area, so the width is right - left
// with no 1 added.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT, RECTL, *PRECTL;
typedef const RECT* LPCRECT;
typedef POINT POINTL;
typedef POINT* PPOINTL;

// The low half comes first, which matches QuadPart on a little-endian machine only. HighPart is
// signed to carry the sign: a QuadPart of -1 reads as LowPart 0xFFFFFFFF and HighPart -1.
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef union _ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

// HRESULT construction and tests.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
// Looks at the sign alone, so S_FALSE (1) is a success; comparing with S_OK is a stricter test.
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define HRESULT_CODE(hr) ((hr) & 0xFFFF)
// Shifting a negative HRESULT drags the sign down, and the mask removes it: 0x80070005 gives 7.
#define HRESULT_FACILITY(hr) (((hr) >> 16) & 0x1fff)
#define FACILITY_WIN32 7
#define FACILITY_ITF 4
#define MAKE_HRESULT(sev, fac, code) \
  static_cast<HRESULT>((static_cast<ULONG>(sev) << 31) | (static_cast<ULONG>(fac) << 16) | static_cast<ULONG>(code))
// Zero stays S_OK, and a value with the top bit set passes unchanged, so converting twice does no
// harm. Other codes keep their low 16 bits under facility 7: 5 becomes 0x80070005, which is
// E_ACCESSDENIED. Being a function, it evaluates its argument once.
inline constexpr HRESULT HRESULT_FROM_WIN32(DWORD x) {
  return static_cast<HRESULT>(x) <= 0 ? static_cast<HRESULT>(x)
                                      : static_cast<HRESULT>((x & 0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000);
}

// The literals with the top bit set are unsigned; the cast makes them negative HRESULTs, so that
// sign tests and comparisons work on one type.
#define KV_HR(v) static_cast<HRESULT>(static_cast<ULONG>(v))
#define S_OK KV_HR(0x00000000)
#define S_FALSE KV_HR(0x00000001)
#define E_NOTIMPL KV_HR(0x80004001)
#define E_NOINTERFACE KV_HR(0x80004002)
#define E_POINTER KV_HR(0x80004003)
#define E_ABORT KV_HR(0x80004004)
#define E_FAIL KV_HR(0x80004005)
#define E_UNEXPECTED KV_HR(0x8000FFFF)
#define E_ACCESSDENIED KV_HR(0x80070005)
#define E_HANDLE KV_HR(0x80070006)
#define E_OUTOFMEMORY KV_HR(0x8007000E)
#define E_INVALIDARG KV_HR(0x80070057)
#define E_PENDING KV_HR(0x8000000A)
#define CLASS_E_NOAGGREGATION KV_HR(0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE KV_HR(0x80040111)
#define REGDB_E_CLASSNOTREG KV_HR(0x80040154)
#define CO_E_NOTINITIALIZED KV_HR(0x800401F0)
#define RPC_E_CHANGED_MODE KV_HR(0x80010106)
#define DISP_E_TYPEMISMATCH KV_HR(0x80020005)
#define DISP_E_BADVARTYPE KV_HR(0x80020008)
#define DISP_E_OVERFLOW KV_HR(0x8002000A)

// Win32 error codes (GetLastError values).
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_ACCESS 12L
#define ERROR_INVALID_DATA 13L
// Distinct from ERROR_NOT_ENOUGH_MEMORY (8). E_OUTOFMEMORY is the HRESULT form of this one, 14
// being 0x0E, so a check for that HRESULT misses a converted 8.
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_NOT_READY 21L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_DISK_FULL 112L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_SEM_TIMEOUT 121L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_INVALID_LEVEL 124L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_DISCARDED 157L
#define ERROR_NOT_LOCKED 158L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_NOT_OWNER 288L
#define ERROR_TOO_MANY_POSTS 298L
#define ERROR_INVALID_ADDRESS 487L
#define ERROR_ARITHMETIC_OVERFLOW 534L
#define ERROR_NOACCESS 998L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_FILE_INVALID 1006L
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_REGISTRY_CORRUPT 1015L
#define ERROR_REGISTRY_IO_FAILED 1016L
#define ERROR_KEY_DELETED 1018L
#define ERROR_CHILD_MUST_BE_VOLATILE 1021L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_IO_DEVICE 1117L
#define ERROR_MAPPED_ALIGNMENT 1132L
#define ERROR_DEVICE_NOT_CONNECTED 1167L
#define ERROR_NOT_FOUND 1168L
#define ERROR_CANCELLED 1223L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_WINDOW_OF_OTHER_THREAD 1408L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#define ERROR_DC_NOT_FOUND 1425L
#define ERROR_RESOURCE_NAME_NOT_FOUND_LEGACY 1433L
#define ERROR_INVALID_THREAD_ID 1444L
#define ERROR_NON_MDICHILD_WINDOW 1445L
#define ERROR_TIMEOUT 1460L
#define ERROR_UNSUPPORTED_TYPE 1630L
#define ERROR_INVALID_USER_BUFFER 1784L
#define ERROR_UNKNOWN_PORT 1796L
#define ERROR_UNKNOWN_PRINTER_DRIVER 1797L
#define ERROR_UNKNOWN_PRINTPROCESSOR 1798L
#define ERROR_INVALID_SEPARATOR_FILE 1799L
#define ERROR_INVALID_PRIORITY 1800L
#define ERROR_INVALID_PRINTER_NAME 1801L
#define ERROR_PRINTER_ALREADY_EXISTS 1802L
#define ERROR_INVALID_PRINTER_COMMAND 1803L
#define ERROR_INVALID_DATATYPE 1804L
#define ERROR_INVALID_ENVIRONMENT 1805L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
// This code and the next two tell which step of a resource lookup failed: type, then name, then
// language.
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L
#define ERROR_NOT_ENOUGH_QUOTA 1816L
#define ERROR_INVALID_FORM_NAME 1902L
#define ERROR_INVALID_FORM_SIZE 1903L
#define ERROR_ALREADY_WAITING 1904L
#define ERROR_PRINTER_DELETED 1905L
#define ERROR_INVALID_PRINTER_STATE 1906L
#define ERROR_PRINTER_DRIVER_IN_USE 3001L
#define ERROR_SXS_KEY_NOT_FOUND 14007L
#define ERROR_INVALID_OPERATION 4317L

// Standard access rights (the same values serve every securable object).
#define DELETE 0x00010000u
#define READ_CONTROL 0x00020000u
#define WRITE_DAC 0x00040000u
#define WRITE_OWNER 0x00080000u
#define SYNCHRONIZE 0x00100000u
// The union of the four rights from DELETE to WRITE_OWNER; SYNCHRONIZE is left out, and
// STANDARD_RIGHTS_ALL adds it.
#define STANDARD_RIGHTS_REQUIRED 0x000F0000u
#define STANDARD_RIGHTS_READ READ_CONTROL
// The read, write and execute sets are the same single bit, so they cannot be told apart in a
// mask, and this one does not include WRITE_DAC or WRITE_OWNER.
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000u
// Meant for a request, asking for whatever the caller may have; it is not itself a right that an
// object grants.
#define MAXIMUM_ALLOWED 0x02000000u

// Generic access rights.
#define GENERIC_READ 0x80000000u
// Generic rights sit in the top four bits, and Windows maps them to an object's specific rights
// when it is opened, so a granted mask should be tested for the specific bits.
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
