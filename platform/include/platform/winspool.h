// The print spooler as the plug-in sees it: printers and their handles, printer data,
// drivers, forms, print processors and raw jobs. Records are the 64-bit layouts.
//
// Calls that hand out a record pack it into the caller's buffer, with the strings and
// device modes it points to placed after it; a buffer that is too small (or none)
// fails with ERROR_INSUFFICIENT_BUFFER and the size needed in *pcbNeeded. The printer
// data calls answer an error code instead and use ERROR_MORE_DATA for the same case.
#pragma once
#include "platform/base.h"
#include "platform/registry.h"

// Device modes are passed through as byte blocks; the record is declared with the
// rest of the device-mode interfaces.
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW, *PDEVMODEW, *LPDEVMODEW;

typedef DWORD ACCESS_MASK;
typedef void* PSECURITY_DESCRIPTOR;

// ---- Access rights -----------------------------------------------------------------
#define SERVER_ACCESS_ADMINISTER 0x00000001u
#define SERVER_ACCESS_ENUMERATE 0x00000002u
#define PRINTER_ACCESS_ADMINISTER 0x00000004u
#define PRINTER_ACCESS_USE 0x00000008u
#define JOB_ACCESS_ADMINISTER 0x00000010u
#define JOB_ACCESS_READ 0x00000020u
#define PRINTER_ACCESS_MANAGE_LIMITED 0x00000040u
#define SERVER_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SERVER_ACCESS_ADMINISTER | SERVER_ACCESS_ENUMERATE)
#define SERVER_READ (STANDARD_RIGHTS_READ | SERVER_ACCESS_ENUMERATE)
#define SERVER_WRITE (STANDARD_RIGHTS_WRITE | SERVER_ACCESS_ADMINISTER | SERVER_ACCESS_ENUMERATE)
#define SERVER_EXECUTE (STANDARD_RIGHTS_EXECUTE | SERVER_ACCESS_ENUMERATE)
#define PRINTER_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE)
#define PRINTER_READ (STANDARD_RIGHTS_READ | PRINTER_ACCESS_USE)
#define PRINTER_WRITE (STANDARD_RIGHTS_WRITE | PRINTER_ACCESS_USE)
#define PRINTER_EXECUTE (STANDARD_RIGHTS_EXECUTE | PRINTER_ACCESS_USE)
#define JOB_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | JOB_ACCESS_ADMINISTER | JOB_ACCESS_READ)

// ---- Printer attributes and status -------------------------------------------------
#define PRINTER_ATTRIBUTE_QUEUED 0x00000001u
#define PRINTER_ATTRIBUTE_DIRECT 0x00000002u
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004u
#define PRINTER_ATTRIBUTE_SHARED 0x00000008u
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010u
#define PRINTER_ATTRIBUTE_HIDDEN 0x00000020u
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040u
#define PRINTER_ATTRIBUTE_ENABLE_DEVQ 0x00000080u
#define PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS 0x00000100u
#define PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST 0x00000200u
#define PRINTER_ATTRIBUTE_WORK_OFFLINE 0x00000400u
#define PRINTER_ATTRIBUTE_ENABLE_BIDI 0x00000800u
#define PRINTER_ATTRIBUTE_RAW_ONLY 0x00001000u
#define PRINTER_ATTRIBUTE_PUBLISHED 0x00002000u

#define PRINTER_STATUS_PAUSED 0x00000001u
#define PRINTER_STATUS_ERROR 0x00000002u
#define PRINTER_STATUS_PENDING_DELETION 0x00000004u
#define PRINTER_STATUS_OFFLINE 0x00000080u

#define PRINTER_CONTROL_PAUSE 1u
#define PRINTER_CONTROL_RESUME 2u
#define PRINTER_CONTROL_PURGE 3u

#define PRINTER_ENUM_DEFAULT 0x00000001u
#define PRINTER_ENUM_LOCAL 0x00000002u
#define PRINTER_ENUM_CONNECTIONS 0x00000004u
#define PRINTER_ENUM_NAME 0x00000008u
#define PRINTER_ENUM_REMOTE 0x00000010u
#define PRINTER_ENUM_SHARED 0x00000020u
#define PRINTER_ENUM_NETWORK 0x00000040u
#define PRINTER_ENUM_ICON8 0x00800000u

#define NO_PRIORITY 0u
#define MAX_PRIORITY 99u
#define MIN_PRIORITY 1u
#define DEF_PRIORITY 1u

// ---- Jobs ----------------------------------------------------------------------------
#define JOB_CONTROL_PAUSE 1u
#define JOB_CONTROL_RESUME 2u
#define JOB_CONTROL_CANCEL 3u
#define JOB_CONTROL_RESTART 4u
#define JOB_CONTROL_DELETE 5u
#define JOB_CONTROL_SENT_TO_PRINTER 6u
#define JOB_CONTROL_LAST_PAGE_EJECTED 7u

#define JOB_STATUS_PAUSED 0x00000001u
#define JOB_STATUS_ERROR 0x00000002u
#define JOB_STATUS_DELETING 0x00000004u
#define JOB_STATUS_SPOOLING 0x00000008u
#define JOB_STATUS_PRINTING 0x00000010u
#define JOB_STATUS_OFFLINE 0x00000020u
#define JOB_STATUS_PAPEROUT 0x00000040u
#define JOB_STATUS_PRINTED 0x00000080u
#define JOB_STATUS_DELETED 0x00000100u
#define JOB_STATUS_BLOCKED_DEVQ 0x00000200u
#define JOB_STATUS_USER_INTERVENTION 0x00000400u
#define JOB_STATUS_RESTART 0x00000800u
#define JOB_STATUS_COMPLETE 0x00001000u

#define JOB_POSITION_UNSPECIFIED 0u

// ---- Forms ---------------------------------------------------------------------------
#define FORM_USER 0x00000000u
#define FORM_BUILTIN 0x00000001u
#define FORM_PRINTER 0x00000002u

// ---- Print-processor capabilities ----------------------------------------------------
#define NORMAL_PRINT 0x00000000u
#define REVERSE_PRINT 0x00000001u
#define BOOKLET_PRINT 0x00000002u

// ---- Spooler error codes not in base.h -----------------------------------------------
#ifndef ERROR_PRINT_CANCELLED
#define ERROR_PRINT_CANCELLED 63L
#endif
#ifndef ERROR_SPL_NO_STARTDOC
#define ERROR_SPL_NO_STARTDOC 3004L
#endif
#ifndef ERROR_PRINTER_NOT_FOUND
#define ERROR_PRINTER_NOT_FOUND 3012L
#endif

// ---- Records -------------------------------------------------------------------------
typedef struct _PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  LPDEVMODEW pDevMode;
  ACCESS_MASK DesiredAccess;
} PRINTER_DEFAULTSW, *PPRINTER_DEFAULTSW, *LPPRINTER_DEFAULTSW;

typedef struct _PRINTER_INFO_1W {
  DWORD Flags;
  LPWSTR pDescription;
  LPWSTR pName;
  LPWSTR pComment;
} PRINTER_INFO_1W, *PPRINTER_INFO_1W, *LPPRINTER_INFO_1W;

typedef struct _PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  LPDEVMODEW pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
} PRINTER_INFO_2W, *PPRINTER_INFO_2W, *LPPRINTER_INFO_2W;

typedef struct _PRINTER_INFO_4W {
  LPWSTR pPrinterName;
  LPWSTR pServerName;
  DWORD Attributes;
} PRINTER_INFO_4W, *PPRINTER_INFO_4W, *LPPRINTER_INFO_4W;

// Level 8: the global default device mode; level 9: the current user's.
typedef struct _PRINTER_INFO_8W {
  LPDEVMODEW pDevMode;
} PRINTER_INFO_8W, *PPRINTER_INFO_8W, *LPPRINTER_INFO_8W;

typedef struct _PRINTER_INFO_9W {
  LPDEVMODEW pDevMode;
} PRINTER_INFO_9W, *PPRINTER_INFO_9W, *LPPRINTER_INFO_9W;

typedef struct _DRIVER_INFO_1W {
  LPWSTR pName;
} DRIVER_INFO_1W, *PDRIVER_INFO_1W, *LPDRIVER_INFO_1W;

typedef struct _DRIVER_INFO_2W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
} DRIVER_INFO_2W, *PDRIVER_INFO_2W, *LPDRIVER_INFO_2W;

// pDependentFiles is a run of zero-terminated full paths ended by an empty one.
typedef struct _DRIVER_INFO_3W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
} DRIVER_INFO_3W, *PDRIVER_INFO_3W, *LPDRIVER_INFO_3W;

// Sizes and the imageable area in thousandths of a millimetre.
typedef struct _FORM_INFO_1W {
  DWORD Flags;
  LPWSTR pName;
  SIZEL Size;
  RECTL ImageableArea;
} FORM_INFO_1W, *PFORM_INFO_1W, *LPFORM_INFO_1W;

typedef struct _DOC_INFO_1W {
  LPWSTR pDocName;
  LPWSTR pOutputFile;
  LPWSTR pDatatype;
} DOC_INFO_1W, *PDOC_INFO_1W, *LPDOC_INFO_1W;

typedef struct _JOB_INFO_1W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pDatatype;
  LPWSTR pStatus;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD TotalPages;
  DWORD PagesPrinted;
  SYSTEMTIME Submitted;
} JOB_INFO_1W, *PJOB_INFO_1W, *LPJOB_INFO_1W;

typedef struct _JOB_INFO_2W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pNotifyName;
  LPWSTR pDatatype;
  LPWSTR pPrintProcessor;
  LPWSTR pParameters;
  LPWSTR pDriverName;
  LPDEVMODEW pDevMode;
  LPWSTR pStatus;
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD TotalPages;
  DWORD Size;
  SYSTEMTIME Submitted;  // UTC
  DWORD Time;
  DWORD PagesPrinted;
} JOB_INFO_2W, *PJOB_INFO_2W, *LPJOB_INFO_2W;

typedef struct _PRINTER_ENUM_VALUESW {
  LPWSTR pValueName;
  DWORD cbValueName;  // bytes, terminator included
  DWORD dwType;
  LPBYTE pData;
  DWORD cbData;
} PRINTER_ENUM_VALUESW, *PPRINTER_ENUM_VALUESW, *LPPRINTER_ENUM_VALUESW;

typedef struct _DATATYPES_INFO_1W {
  LPWSTR pName;
} DATATYPES_INFO_1W, *PDATATYPES_INFO_1W, *LPDATATYPES_INFO_1W;

typedef struct _PRINTPROCESSOR_INFO_1W {
  LPWSTR pName;
} PRINTPROCESSOR_INFO_1W, *PPRINTPROCESSOR_INFO_1W, *LPPRINTPROCESSOR_INFO_1W;

// What a print processor offers for one data type; the printer data value
// "PrintProcCaps_<datatype>" answers it for the printer's print processor.
typedef struct _PRINTPROCESSOR_CAPS_1 {
  DWORD dwLevel;
  DWORD dwNupOptions;  // bit n: n + 1 pages per sheet
  DWORD dwPageOrderFlags;
  DWORD dwNumberOfCopies;
} PRINTPROCESSOR_CAPS_1, *PPRINTPROCESSOR_CAPS_1;

static_assert(sizeof(PRINTER_DEFAULTSW) == 24, "PRINTER_DEFAULTSW layout");
static_assert(offsetof(PRINTER_DEFAULTSW, DesiredAccess) == 16, "PRINTER_DEFAULTSW layout");
static_assert(sizeof(PRINTER_INFO_1W) == 32, "PRINTER_INFO_1W layout");
static_assert(offsetof(PRINTER_INFO_1W, pDescription) == 8, "PRINTER_INFO_1W layout");
static_assert(sizeof(PRINTER_INFO_2W) == 136, "PRINTER_INFO_2W layout");
static_assert(offsetof(PRINTER_INFO_2W, pDevMode) == 56, "PRINTER_INFO_2W layout");
static_assert(offsetof(PRINTER_INFO_2W, pSecurityDescriptor) == 96, "PRINTER_INFO_2W layout");
static_assert(offsetof(PRINTER_INFO_2W, Attributes) == 104, "PRINTER_INFO_2W layout");
static_assert(offsetof(PRINTER_INFO_2W, AveragePPM) == 132, "PRINTER_INFO_2W layout");
static_assert(sizeof(PRINTER_INFO_4W) == 24, "PRINTER_INFO_4W layout");
static_assert(sizeof(PRINTER_INFO_8W) == 8 && sizeof(PRINTER_INFO_9W) == 8, "PRINTER_INFO_8W/9W layout");
static_assert(sizeof(DRIVER_INFO_1W) == 8, "DRIVER_INFO_1W layout");
static_assert(sizeof(DRIVER_INFO_2W) == 48, "DRIVER_INFO_2W layout");
static_assert(offsetof(DRIVER_INFO_2W, pName) == 8, "DRIVER_INFO_2W layout");
static_assert(sizeof(DRIVER_INFO_3W) == 80, "DRIVER_INFO_3W layout");
static_assert(offsetof(DRIVER_INFO_3W, pDependentFiles) == 56, "DRIVER_INFO_3W layout");
static_assert(offsetof(DRIVER_INFO_3W, pDefaultDataType) == 72, "DRIVER_INFO_3W layout");
static_assert(sizeof(FORM_INFO_1W) == 40, "FORM_INFO_1W layout");
static_assert(offsetof(FORM_INFO_1W, Size) == 16 && offsetof(FORM_INFO_1W, ImageableArea) == 24, "FORM_INFO_1W layout");
static_assert(sizeof(DOC_INFO_1W) == 24, "DOC_INFO_1W layout");
static_assert(sizeof(JOB_INFO_1W) == 96, "JOB_INFO_1W layout");
static_assert(offsetof(JOB_INFO_1W, Status) == 56 && offsetof(JOB_INFO_1W, Submitted) == 76, "JOB_INFO_1W layout");
static_assert(sizeof(JOB_INFO_2W) == 160, "JOB_INFO_2W layout");
static_assert(offsetof(JOB_INFO_2W, pDevMode) == 80, "JOB_INFO_2W layout");
static_assert(offsetof(JOB_INFO_2W, Status) == 104, "JOB_INFO_2W layout");
static_assert(offsetof(JOB_INFO_2W, Size) == 128 && offsetof(JOB_INFO_2W, Submitted) == 132, "JOB_INFO_2W layout");
static_assert(offsetof(JOB_INFO_2W, PagesPrinted) == 152, "JOB_INFO_2W layout");
static_assert(sizeof(PRINTER_ENUM_VALUESW) == 32, "PRINTER_ENUM_VALUESW layout");
static_assert(offsetof(PRINTER_ENUM_VALUESW, pData) == 16 && offsetof(PRINTER_ENUM_VALUESW, cbData) == 24,
              "PRINTER_ENUM_VALUESW layout");
static_assert(sizeof(DATATYPES_INFO_1W) == 8 && sizeof(PRINTPROCESSOR_INFO_1W) == 8, "info level 1 layout");
static_assert(sizeof(PRINTPROCESSOR_CAPS_1) == 16, "PRINTPROCESSOR_CAPS_1 layout");

// ---- Printers --------------------------------------------------------------------------
// A null name opens the local server. The access asked for is DesiredAccess of pDefault
// (PRINTER_ACCESS_USE without one); a user who may not administer the printer is
// refused administer rights with ERROR_ACCESS_DENIED.
KV_EXTERN_C KV_API BOOL WINAPI OpenPrinterW(LPCWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault);
KV_EXTERN_C KV_API BOOL WINAPI ClosePrinter(HANDLE hPrinter);
// A local printer from a PRINTER_INFO_2W (Level 2) with its driver, port, print processor
// and data type (WinPrint and RAW when not given); the driver's DrvPrinterEvent is called
// with PRINTER_EVENT_INITIALIZE before the handle (full access) is answered.
KV_EXTERN_C KV_API HANDLE WINAPI AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter);
// The driver hears PRINTER_EVENT_DELETE, then the printer, its data and jobs go; the
// handle stays to be closed.
KV_EXTERN_C KV_API BOOL WINAPI DeletePrinter(HANDLE hPrinter);
// A connection to "\\server\name" of a printer the server publishes; the driver hears
// PRINTER_EVENT_ADD_CONNECTION. Deleting it says PRINTER_EVENT_DELETE_CONNECTION first.
KV_EXTERN_C KV_API BOOL WINAPI AddPrinterConnectionW(LPWSTR pName);
KV_EXTERN_C KV_API BOOL WINAPI DeletePrinterConnectionW(LPWSTR pName);
// Levels 1, 2, 4, 8 and 9.
KV_EXTERN_C KV_API BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf,
                                           LPDWORD pcbNeeded);
// Levels 2 and 8 need PRINTER_ACCESS_ADMINISTER; level 9 (the user's own device mode)
// any printer handle. Level 0 takes a PRINTER_CONTROL_* command (administer rights);
// the other levels want Command 0.
KV_EXTERN_C KV_API BOOL WINAPI SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command);
// PRINTER_ENUM_LOCAL and PRINTER_ENUM_CONNECTIONS, levels 1, 2 and 4.
KV_EXTERN_C KV_API BOOL WINAPI EnumPrintersW(DWORD Flags, LPCWSTR Name, DWORD Level, LPBYTE pPrinterEnum,
                                             DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);

// ---- Printer data ------------------------------------------------------------------------
// The plain calls work on the key "PrinterDriverData" of the Ex calls. Keys are paths
// below the printer ("KVPresetRoot\\PresetPoolData"); "\\" is the printer itself.
// Missing values or keys: ERROR_FILE_NOT_FOUND. Writes need PRINTER_ACCESS_ADMINISTER.
KV_EXTERN_C KV_API DWORD WINAPI GetPrinterDataW(HANDLE hPrinter, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData,
                                                DWORD nSize, LPDWORD pcbNeeded);
KV_EXTERN_C KV_API DWORD WINAPI GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName,
                                                  LPDWORD pType, LPBYTE pData, DWORD nSize, LPDWORD pcbNeeded);
KV_EXTERN_C KV_API DWORD WINAPI SetPrinterDataW(HANDLE hPrinter, LPCWSTR pValueName, DWORD Type, LPBYTE pData,
                                                DWORD cbData);
KV_EXTERN_C KV_API DWORD WINAPI SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName,
                                                  DWORD Type, LPBYTE pData, DWORD cbData);
// With cbValueName and cbData both 0 it answers the largest name and data sizes.
KV_EXTERN_C KV_API DWORD WINAPI EnumPrinterDataW(HANDLE hPrinter, DWORD dwIndex, LPWSTR pValueName,
                                                 DWORD cbValueName, LPDWORD pcbValueName, LPDWORD pType,
                                                 LPBYTE pData, DWORD cbData, LPDWORD pcbData);
// An array of PRINTER_ENUM_VALUESW in the key's order, names and data after it.
KV_EXTERN_C KV_API DWORD WINAPI EnumPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPBYTE pEnumValues,
                                                   DWORD cbEnumValues, LPDWORD pcbEnumValues,
                                                   LPDWORD pnEnumValues);
// The subkey names as a multi-string ("" names the printer's own key).
KV_EXTERN_C KV_API DWORD WINAPI EnumPrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName, LPWSTR pSubkey, DWORD cbSubkey,
                                                LPDWORD pcbSubkey);
KV_EXTERN_C KV_API DWORD WINAPI DeletePrinterDataW(HANDLE hPrinter, LPCWSTR pValueName);
KV_EXTERN_C KV_API DWORD WINAPI DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName);
// The key with all its values and subkeys.
KV_EXTERN_C KV_API DWORD WINAPI DeletePrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName);

// ---- Drivers -----------------------------------------------------------------------------
// A null environment is "Windows x64". Levels 1, 2 and 3; paths are full paths.
KV_EXTERN_C KV_API BOOL WINAPI GetPrinterDriverW(HANDLE hPrinter, LPCWSTR pEnvironment, DWORD Level,
                                                 LPBYTE pDriverInfo, DWORD cbBuf, LPDWORD pcbNeeded);
// Level 1: the environment's driver directory (its files live in the version folder "3").
KV_EXTERN_C KV_API BOOL WINAPI GetPrinterDriverDirectoryW(LPCWSTR pName, LPCWSTR pEnvironment, DWORD Level,
                                                          LPBYTE pDriverDirectory, DWORD cbBuf,
                                                          LPDWORD pcbNeeded);

// ---- Print processors ----------------------------------------------------------------------
KV_EXTERN_C KV_API BOOL WINAPI EnumPrintProcessorsW(LPCWSTR pName, LPCWSTR pEnvironment, DWORD Level,
                                                    LPBYTE pPrintProcessorInfo, DWORD cbBuf, LPDWORD pcbNeeded,
                                                    LPDWORD pcReturned);
KV_EXTERN_C KV_API BOOL WINAPI EnumPrintProcessorDatatypesW(LPCWSTR pName, LPCWSTR pPrintProcessorName,
                                                            DWORD Level, LPBYTE pDatatypes, DWORD cbBuf,
                                                            LPDWORD pcbNeeded, LPDWORD pcReturned);
KV_EXTERN_C KV_API BOOL WINAPI GetPrintProcessorDirectoryW(LPCWSTR pName, LPCWSTR pEnvironment, DWORD Level,
                                                           LPBYTE pPrintProcessorInfo, DWORD cbBuf,
                                                           LPDWORD pcbNeeded);

// ---- Forms ---------------------------------------------------------------------------------
// The built-in forms come first, in the order of the paper numbers (form n is paper
// size n), then the added ones in the order they were added. Level 1.
KV_EXTERN_C KV_API BOOL WINAPI EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf,
                                          LPDWORD pcbNeeded, LPDWORD pcReturned);
KV_EXTERN_C KV_API BOOL WINAPI GetFormW(HANDLE hPrinter, LPCWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf,
                                        LPDWORD pcbNeeded);
// A name already in use: ERROR_FILE_EXISTS. Built-in forms cannot be changed or
// deleted (ERROR_INVALID_PARAMETER); unknown names give ERROR_INVALID_FORM_NAME.
KV_EXTERN_C KV_API BOOL WINAPI AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm);
KV_EXTERN_C KV_API BOOL WINAPI SetFormW(HANDLE hPrinter, LPCWSTR pFormName, DWORD Level, LPBYTE pForm);
KV_EXTERN_C KV_API BOOL WINAPI DeleteFormW(HANDLE hPrinter, LPCWSTR pFormName);

// ---- Raw jobs --------------------------------------------------------------------------------
// The job's data is kept in the spool folder once EndDocPrinter completes it; an
// aborted job leaves nothing there.
KV_EXTERN_C KV_API DWORD WINAPI StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo);
KV_EXTERN_C KV_API BOOL WINAPI StartPagePrinter(HANDLE hPrinter);
KV_EXTERN_C KV_API BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
KV_EXTERN_C KV_API BOOL WINAPI EndPagePrinter(HANDLE hPrinter);
KV_EXTERN_C KV_API BOOL WINAPI EndDocPrinter(HANDLE hPrinter);
KV_EXTERN_C KV_API BOOL WINAPI AbortPrinter(HANDLE hPrinter);
// Levels 1 and 2.
KV_EXTERN_C KV_API BOOL WINAPI GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                                       LPDWORD pcbNeeded);
// Level 0 with a JOB_CONTROL_* command; levels 1 and 2 change the document name.
KV_EXTERN_C KV_API BOOL WINAPI SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command);
KV_EXTERN_C KV_API BOOL WINAPI EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob,
                                         DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);
