// The registry: predefined keys, access rights, value types and the Reg* functions.
// Every declaration is written from the documented contract.
#pragma once
#include "platform/base.h"

typedef DWORD REGSAM;
// The Reg* functions return their error code directly as this type, with zero for success, so
// callers test the result instead of calling GetLastError.
typedef LONG LSTATUS;

// Only passed through; the registry keeps no security descriptors.
struct _SECURITY_ATTRIBUTES;
// The incomplete struct is enough for a pointer parameter, so this header need not include
// threads.h, which defines the struct and repeats this typedef. C++ accepts the repeat because
// both name the same type.
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Predefined keys. As on 64-bit Windows the 32-bit value is sign-extended into the
// pointer; the registry also accepts the zero-extended form.
#define KV_PREDEFINED_HKEY(v) (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(v))))
// The cast to LONG makes the value negative, so widening gives 0xFFFFFFFF80000000 on a 64-bit
// build; without it the result would be 0x0000000080000000. The reinterpret_cast also keeps these
// keys out of constant expressions such as case labels.
#define HKEY_CLASSES_ROOT KV_PREDEFINED_HKEY(0x80000000u)
#define HKEY_CURRENT_USER KV_PREDEFINED_HKEY(0x80000001u)
#define HKEY_LOCAL_MACHINE KV_PREDEFINED_HKEY(0x80000002u)
#define HKEY_USERS KV_PREDEFINED_HKEY(0x80000003u)
#define HKEY_PERFORMANCE_DATA KV_PREDEFINED_HKEY(0x80000004u)
#define HKEY_CURRENT_CONFIG KV_PREDEFINED_HKEY(0x80000005u)

// Key access rights.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
// Both view bits together (0x0100 | 0x0200), useful as a mask to separate the choice of registry
// view from the access rights in a REGSAM.
#define KEY_WOW64_RES 0x0300u
// 0x00020000 (read control) plus query 0x0001, enumerate 0x0008 and notify 0x0010. KEY_WRITE has
// the same high bit plus 0x0002 and 0x0004, so it does not include the right to query values.
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_EXECUTE KEY_READ
// The low part 0x3F is the sum of the six rights from 0x0001 to 0x0020; neither WOW64 view bit is
// included.
#define KEY_ALL_ACCESS 0x000F003Fu

// Options of RegCreateKeyEx / RegOpenKeyEx.
#define REG_OPTION_RESERVED 0x00000000u
// Zero, so it cannot be tested with a bitwise and; a key is non-volatile when REG_OPTION_VOLATILE
// is absent.
#define REG_OPTION_NON_VOLATILE 0x00000000u
#define REG_OPTION_VOLATILE 0x00000001u
#define REG_OPTION_CREATE_LINK 0x00000002u
#define REG_OPTION_BACKUP_RESTORE 0x00000004u
#define REG_OPTION_OPEN_LINK 0x00000008u

// Dispositions of RegCreateKeyEx.
#define REG_CREATED_NEW_KEY 0x00000001u
#define REG_OPENED_EXISTING_KEY 0x00000002u

// Value types.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
// Same number as REG_DWORD, so a switch that lists both as case labels does not compile. The
// REG_QWORD pair behaves alike.
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_RESOURCE_LIST 8u
#define REG_FULL_RESOURCE_DESCRIPTOR 9u
#define REG_RESOURCE_REQUIREMENTS_LIST 10u
#define REG_QWORD 11u
#define REG_QWORD_LITTLE_ENDIAN 11u

// RegGetValue restrictions and flags.
#define RRF_RT_REG_NONE 0x00000001u
#define RRF_RT_REG_SZ 0x00000002u
#define RRF_RT_REG_EXPAND_SZ 0x00000004u
#define RRF_RT_REG_BINARY 0x00000008u
#define RRF_RT_REG_DWORD 0x00000010u
// Up to REG_DWORD the bit is 1 shifted by the value type (REG_DWORD 4 gives 0x10), but here the
// pattern stops: type 7 has 0x20, not 0x80, and REG_QWORD 11 has 0x40. Converting a type to its
// restriction needs an explicit mapping.
#define RRF_RT_REG_MULTI_SZ 0x00000020u
#define RRF_RT_REG_QWORD 0x00000040u
#define RRF_RT_DWORD (RRF_RT_REG_BINARY | RRF_RT_REG_DWORD)
#define RRF_RT_QWORD (RRF_RT_REG_BINARY | RRF_RT_REG_QWORD)
#define RRF_RT_ANY 0x0000FFFFu
// Not interchangeable with KEY_WOW64_64KEY: the view flags here lie above the 16 type bits, so
// 0x00010000 must be shifted right by 8 to give 0x0100.
#define RRF_SUBKEY_WOW6464KEY 0x00010000u
#define RRF_SUBKEY_WOW6432KEY 0x00020000u
#define RRF_NOEXPAND 0x10000000u
#define RRF_ZEROONFAILURE 0x20000000u

KV_EXTERN_C KV_API LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                         PHKEY phkResult);
KV_EXTERN_C KV_API LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                         PHKEY phkResult);
KV_EXTERN_C KV_API LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                                           DWORD dwOptions, REGSAM samDesired,
                                           LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                           LPDWORD lpdwDisposition);
KV_EXTERN_C KV_API LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                                           DWORD dwOptions, REGSAM samDesired,
                                           LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                           LPDWORD lpdwDisposition);
KV_EXTERN_C KV_API LSTATUS RegCloseKey(HKEY hKey);
KV_EXTERN_C KV_API LSTATUS RegFlushKey(HKEY hKey);

// lpcbData counts bytes, not characters: capacity going in, size coming out. The string "abc"
// stored with its terminator takes 8 bytes.
KV_EXTERN_C KV_API LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                            LPBYTE lpData, LPDWORD lpcbData);
KV_EXTERN_C KV_API LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                            LPBYTE lpData, LPDWORD lpcbData);
KV_EXTERN_C KV_API LSTATUS RegGetValueW(HKEY hkey, LPCWSTR lpSubKey, LPCWSTR lpValue, DWORD dwFlags,
                                        LPDWORD pdwType, PVOID pvData, LPDWORD pcbData);
KV_EXTERN_C KV_API LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                                          const BYTE* lpData, DWORD cbData);
KV_EXTERN_C KV_API LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                          const BYTE* lpData, DWORD cbData);
KV_EXTERN_C KV_API LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
KV_EXTERN_C KV_API LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);

KV_EXTERN_C KV_API LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
KV_EXTERN_C KV_API LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
KV_EXTERN_C KV_API LSTATUS RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD Reserved);
KV_EXTERN_C KV_API LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey);

// lpcchName is overwritten with the length found, so a loop must reset it to the buffer's capacity
// before each call.
KV_EXTERN_C KV_API LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                                         LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                                         PFILETIME lpftLastWriteTime);
KV_EXTERN_C KV_API LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
                                         LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass,
                                         PFILETIME lpftLastWriteTime);
KV_EXTERN_C KV_API LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                                         LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
KV_EXTERN_C KV_API LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                                         LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// Despite their cb prefix, the longest subkey and value name lengths are in characters without the
// terminator, so a name buffer needs one more; lpcbMaxValueLen is in bytes.
KV_EXTERN_C KV_API LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                            LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                            LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                                            LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                            PFILETIME lpftLastWriteTime);
