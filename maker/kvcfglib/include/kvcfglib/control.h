// Control of KVCFGLIB for tests and kvhost: the log of the calls it received, and entry
// points made to fail.
//
// The control functions are exports of the module, like its entry points: load it by
// path through the platform's loader and look them up with GetProcAddress. Hold a
// reference of your own while a test runs: the plug-in loads and frees the library for
// every import, export and conversion, and the log and the failures go with the last
// reference.
#pragma once
#include "platform/base.h"

// The entries, numbered in the order of the plug-in's table of them, then the ticket
// manager's three.
enum : DWORD {
  KVCFG_KCMStartConfig = 1,
  KVCFG_DllRegisterServer,
  KVCFG_DllUnregisterServer,
  KVCFG_KCMSetContext,
  KVCFG_KCMEnumListToken,
  KVCFG_KCMGet,
  KVCFG_KCMEnumFeatures,
  KVCFG_KCMGetContext,
  KVCFG_KCMGetNamedFeatureAttribute,
  KVCFG_KCMStartExport,
  KVCFG_KCMSet,
  KVCFG_KCMSetExport,
  KVCFG_KCMEndExport,
  KVCFG_KCMGetLastCOMError,
  KVCFG_KCMGetContextPRV,
  KVCFG_KCMSetContextPRV,
  KVCFG_KCMSetContextRelative,
  KVCFG_KCMEndConfig,
  KVCFG_StartAnnotation,
  KVCFG_Annotate,
  KVCFG_EndAnnotation,
};

inline constexpr DWORD kKvCfgLogChars = 260;

// One call as received. Texts are cut to kKvCfgLogChars - 1 characters.
struct KVCFG_CALL {
  DWORD dwEntry;
  LONG lResult;     // what the entry answered
  DWORD dwNumber;   // KCMStartConfig's mode, KCMStartExport's flag, Annotate's flag; else 0
  WCHAR szArg[2][kKvCfgLogChars];  // the text arguments, in order
  // A buffer the entry fills: the room its pre-fill told (the length of the text found in
  // it plus one), whether that text was all pre-fill characters (0x0101), and what the
  // entry left in it. All 0 for an entry without such a buffer.
  DWORD cchRoom;
  DWORD bPrefilled;
  WCHAR szOut[kKvCfgLogChars];
};

// "KvCfgFailAfter": after cSucceed further calls that do their work, every call of the
// entry does nothing and answers lResult (an entry without a result answers nothing).
typedef void(WINAPI* PFN_KvCfgFailAfter)(DWORD dwEntry, DWORD cSucceed, LONG lResult);
// "KvCfgTakeLog": copies the oldest calls, at most cMax, and removes them from the log;
// answers how many were copied. With pCalls NULL: answers how many are logged.
typedef DWORD(WINAPI* PFN_KvCfgTakeLog)(KVCFG_CALL* pCalls, DWORD cMax);
// "KvCfgReset": no failures, an empty log, nothing open.
typedef void(WINAPI* PFN_KvCfgReset)(void);
