// The setup interface's cabinet walk: SetupIterateCabinetW hands each file of a cabinet to
// the caller's callback, which chooses whether and where it is extracted.
#pragma once
#include "platform/base.h"

#define SPFILENOTIFY_CABINETINFO 0x00000010
#define SPFILENOTIFY_FILEINCABINET 0x00000011
#define SPFILENOTIFY_NEEDNEWCABINET 0x00000012
#define SPFILENOTIFY_FILEEXTRACTED 0x00000013

// What the callback answers for SPFILENOTIFY_FILEINCABINET.
#define FILEOP_ABORT 0
#define FILEOP_DOIT 1
#define FILEOP_SKIP 2

// SPFILENOTIFY_CABINETINFO: Param1 points here; the callback answers NO_ERROR to go on.
typedef struct _CABINET_INFO_W {
  PCWSTR CabinetPath;  // the cabinet's folder, with its closing backslash
  PCWSTR CabinetFile;  // its file name
  PCWSTR DiskName;
  USHORT SetId;
  USHORT CabinetNumber;
} CABINET_INFO_W, *PCABINET_INFO_W;
static_assert(sizeof(CABINET_INFO_W) == 32 && offsetof(CABINET_INFO_W, SetId) == 24, "CABINET_INFO_W layout");

// SPFILENOTIFY_FILEINCABINET: Param1 points here, Param2 is the cabinet's path. For
// FILEOP_DOIT the callback fills FullTargetName with the Windows path to extract to.
typedef struct _FILE_IN_CABINET_INFO_W {
  PCWSTR NameInCabinet;
  DWORD FileSize;
  DWORD Win32Error;
  WORD DosDate;
  WORD DosTime;
  WORD DosAttribs;
  WCHAR FullTargetName[MAX_PATH];
} FILE_IN_CABINET_INFO_W, *PFILE_IN_CABINET_INFO_W;
static_assert(sizeof(FILE_IN_CABINET_INFO_W) == 544 && offsetof(FILE_IN_CABINET_INFO_W, DosDate) == 16 &&
                  offsetof(FILE_IN_CABINET_INFO_W, FullTargetName) == 22,
              "FILE_IN_CABINET_INFO_W layout");

// SPFILENOTIFY_FILEEXTRACTED: Param1 points here; the callback answers NO_ERROR to go on,
// anything else ends the walk with that error.
typedef struct _FILEPATHS_W {
  PCWSTR Target;
  PCWSTR Source;  // the file's name in the cabinet
  UINT Win32Error;
  DWORD Flags;
} FILEPATHS_W, *PFILEPATHS_W;
static_assert(sizeof(FILEPATHS_W) == 24 && offsetof(FILEPATHS_W, Win32Error) == 16, "FILEPATHS_W layout");

typedef UINT(CALLBACK* PSP_FILE_CALLBACK_W)(PVOID Context, UINT Notification, UINT_PTR Param1, UINT_PTR Param2);

// Walks the cabinet's files in order. An extracted file is written under a fresh name
// beside its target and then put in the target's place, so that whatever stood at the
// target (a link included) is replaced, never written through. FALSE with the last error
// when the cabinet cannot be read (ERROR_FILE_NOT_FOUND, ERROR_INVALID_DATA), when the
// callback aborts (ERROR_CANCELLED) or answers an error.
KV_EXTERN_C KV_API BOOL WINAPI SetupIterateCabinetW(PCWSTR CabinetFile, DWORD Reserved, PSP_FILE_CALLBACK_W MsgHandler,
                                                    PVOID Context);
