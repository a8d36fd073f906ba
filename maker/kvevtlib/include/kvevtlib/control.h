// Control of KVEVTLIB for tests and kvhost: the answers its dialogs give and the log of
// the calls it received. No dialog is shown: each entry records its arguments and
// answers from the script.
//
// The control functions are exports of the module, like its dialogs: load it by path
// through the platform's loader and look them up with GetProcAddress. Hold a reference
// of your own while a test runs: the plug-in frees the module after a pop-up, and the
// script and the log go with the last reference.
#pragma once
#include "platform/base.h"

// The module's entries.
enum : DWORD {
  KVEVT_WARNING_DIALOG = 1,      // IShowWarningDialog (printer handle, WarningDialogInfo by value)
  KVEVT_JOB_STORAGE_DIALOG = 2,  // VJobStorageDialog (pointer to the 2720-byte request)
  KVEVT_DISPLAY_DIALOG = 3,      // VDisplayDialog (pointer to the 1072-byte request, a 32-bit value)
};

inline constexpr DWORD kKvEvtWarningRecordBytes = 2600;
inline constexpr DWORD kKvEvtJobStorageRecordBytes = 2720;
inline constexpr DWORD kKvEvtDisplayRecordBytes = 1072;

// One call as received.
struct KVEVT_CALL {
  DWORD dwEntry;     // KVEVT_*
  DWORD dwAnswer;    // what the entry answered
  HANDLE hPrinter;   // IShowWarningDialog's printer handle; NULL for the others
  DWORD dwArgument;  // VDisplayDialog's second argument; 0 for the others
  DWORD cbRecord;    // bytes copied into record (0 when the request pointer was NULL)
  BYTE record[kKvEvtJobStorageRecordBytes];
};

// Without a script every call answers 1 (IDOK for the warning dialog).
//
// "KvEvtSetAnswers": the next cAnswers calls of the entry answer pAnswers in order;
// every later call answers dwThen.
typedef void(WINAPI* PFN_KvEvtSetAnswers)(DWORD dwEntry, const DWORD* pAnswers, DWORD cAnswers, DWORD dwThen);
// "KvEvtTakeLog": copies the oldest calls, at most cMax, and removes them from the log;
// answers how many were copied. With pCalls NULL: answers how many are logged.
typedef DWORD(WINAPI* PFN_KvEvtTakeLog)(KVEVT_CALL* pCalls, DWORD cMax);
// "KvEvtReset": answers back to 1, empty log.
typedef void(WINAPI* PFN_KvEvtReset)(void);
