// The utility base embedded in the page objects, the feature-UI handler and the
// plug-in object: the resource module, a scratch buffer and the process's
// application-compatibility record; its member functions are the general helpers
// (spooler queries, text conversions, device-capability lists, the packed string
// stream, small parsers) and the option-item access layer over the core driver's tree.
//
// Buffers handed out come zero-filled from the local heap: strings are freed with
// LocalFree, arrays of strings with FreePointerArray. Out pointers are null after a
// failure.
#pragma once
#include "core/app_compat_info.h"
#include "core/seams.h"
#include "platform/base.h"
#include "platform/compstui.h"
#include "platform/oemdata.h"

struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

// The capability lists call the spooler's DeviceCapabilitiesW through this pointer
// (tests point it at answers of their own); while it is null every query answers -1.
typedef INT(WINAPI* PFN_DeviceCapabilitiesW)(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                                             const DEVMODEW* pDevMode);
extern PFN_DeviceCapabilitiesW g_pfnDeviceCapabilitiesW;

// Entry sizes of the capability lists, in characters.
inline constexpr DWORD kCchPaperName = 64;
inline constexpr DWORD kCchBinName = 24;
inline constexpr DWORD kCchMediaTypeName = 64;

// A paper size of DC_PAPERSIZE: two 32-bit values, tenths of a millimetre.
struct DevCapsPoint {
  LONG x;
  LONG y;
};
static_assert(sizeof(DevCapsPoint) == 8);

// The packed string stream: each string as its UTF-16 bytes followed by three zero bytes.
inline constexpr DWORD kStreamStringPad = 3;

// Results of the option-item access layer.
inline constexpr DWORD kOptOk = 0;
inline constexpr DWORD kOptConvertFailed = 1;    // a keyword or setting is not convertible
inline constexpr DWORD kOptMissing = 2;          // no such item, or the setting is empty
inline constexpr DWORD kOptNoMemory = 4;
inline constexpr DWORD kOptBadArgument = 5;      // no block, object, list or option type; index out of range
inline constexpr DWORD kOptOptionReadFailed = 6; // a trial read failed while a name list was built
inline constexpr DWORD kOptAlreadyHidden = 7;
inline constexpr DWORD kOptAlreadyDisabled = 8;
inline constexpr DWORD kOptNoSuchName = 10;

// The plug-in's own Page Order item among pOEMOptItems.
inline constexpr BYTE kOemItemPageOrder = 0x68;

// The job name's buffer, in characters with the terminator.
inline constexpr DWORD kCchJobName = 17;

// The size of the print-time display request handed to KVEVTLIB.
inline constexpr DWORD kDisplayDialogRequestSize = 1072;

class CDriverUtility {
 public:
  CDriverUtility();
  ~CDriverUtility();
  CDriverUtility(const CDriverUtility&) = delete;
  CDriverUtility& operator=(const CDriverUtility&) = delete;

  // The application-compatibility record, created and filled on first use; null when
  // it cannot be allocated. A record whose filling stopped early is kept: its table
  // still serves lookups by name.
  CAppCompatInfo* AppCompatInfo();

  // ---- Packed string stream --------------------------------------------------------
  // Appends the string's 2n bytes and three zero bytes at *ppPos and moves *ppPos past
  // them; the caller's scratch buffer is freed.
  void WriteStreamString(LPBYTE* ppPos, LPCWSTR pszText, LPVOID pScratch);
  // Reads one string at *ppPos: the 16-bit units up to the first zero unit, never past
  // pEnd. The text goes to pszOut, cut to cchOut - 1 characters and terminated; *ppPos
  // moves past the writer's three zero bytes (or to pEnd when the block ends first).
  // FALSE, with nothing read, when *ppPos is already at the end. The scratch is freed.
  BOOL ReadStreamString(LPBYTE* ppPos, const BYTE* pEnd, LPWSTR pszOut, DWORD cchOut, LPVOID pScratch);

  // ---- Text conversions --------------------------------------------------------------
  BOOL WideToMultiByte(LPCWSTR pszWide, LPSTR* ppszOut, UINT codePage);
  BOOL MultiByteToWideString(LPWSTR* ppszOut, LPCSTR pszText);

  // ---- Spooler queries ---------------------------------------------------------------
  BOOL QueryDriverInfo3(HANDLE hPrinter, LPBYTE* ppBuffer);
  // With a null handle the default printer is opened for the call.
  BOOL GetPrinterDriverInfo3(HANDLE hPrinter, LPBYTE* ppBuffer);
  BOOL GetPrinterInfo2(HANDLE hPrinter, LPBYTE* ppBuffer);
  BOOL GetPrinterNameOfHandle(HANDLE hPrinter, LPWSTR* ppszName);
  BOOL GetJobInfo2(HANDLE hPrinter, DWORD dwJobId, LPBYTE* ppBuffer);
  // The driver file's directory, "\" and the file name (none: the directory and "\"),
  // at most 255 characters; FALSE when the path would be longer.
  BOOL GetDriverDirFilePath(HANDLE hPrinter, LPWSTR* ppszPath, LPCWSTR pszFileName);
  // The file version as four decimal numbers joined by "."; *pbFound is 1 when the file
  // has version information.
  BOOL GetFileVersionString(LPCWSTR pszPath, LPSTR pszOut, DWORD cbOut, LPDWORD pbFound);
  // The printer's device mode carries the PostScript core driver's private signature.
  BOOL IsPostScriptDriver(HANDLE hPrinter);

  // ---- Device-capability lists -------------------------------------------------------
  // Each asks DeviceCapabilitiesW for the count, then fills a new zero-filled array with
  // room for one entry more; FALSE when the count is -1 or memory runs out.
  BOOL GetDevCapsPaperNames(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, LPDWORD pcCount,
                            LPWSTR* ppNames);
  BOOL GetDevCapsPaperSizes(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, LPDWORD pcCount,
                            DevCapsPoint** ppSizes);
  BOOL GetDevCapsPapers(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, LPDWORD pcCount,
                        LPWORD* ppPapers);
  // A name that starts with a blank loses that one blank; every name ends terminated.
  BOOL GetDevCapsBinNames(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, LPDWORD pcCount,
                          LPWSTR* ppNames);
  BOOL GetDevCapsBins(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, LPDWORD pcCount,
                      LPWORD* ppBins);
  BOOL GetDevCapsMediaTypeNames(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, LPDWORD pcCount,
                                LPWSTR* ppNames);
  BOOL GetDevCapsMediaTypes(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, LPDWORD pcCount,
                            LPDWORD* ppTypes);

  // ---- Small helpers -----------------------------------------------------------------
  // Keeps a copy of the printing environment that later driver-key paths use; null or
  // empty forgets it. FALSE when the copy cannot be made.
  BOOL SetDriverEnvironmentName(LPCWSTR pszEnvironment);
  // Frees each non-null element, then the array; a null array is ignored.
  void FreePointerArray(LPVOID* ppArray, DWORD cCount);
  // Megabytes of a memory option keyword ("32-64MB", "128MB", "M=256").
  BOOL ParseMemoryToken(DWORD dwKind, LPCSTR pszText, LPDWORD pdwLow, LPDWORD pdwHigh);
  DWORD ParseMemoryValue(LPCSTR pszText);
  // Hands the 1072-byte request to VDisplayDialog of KVEVTLIB when its five values
  // after the two paths are all non-zero.
  void ShowDisplayDialog(HANDLE hPrinter, LPBYTE pRequest, HMODULE hEventLibrary);

  // ---- Job text, machine keys and help ---------------------------------------------
  // The job name of a document title into pszName (kCchJobName characters): the title
  // without a known application prefix, a long rest without its folders, cut to 16
  // characters and made safe for PJL; an empty result becomes the job's submission
  // date and time, and failing that "UNTITLED".
  void BuildJobNameFromTitle(HANDLE hPrinter, DWORD dwJobId, LPCWSTR pszTitle, LPWSTR pszName,
                             LPCWSTR pszEncoding);
  // Replaces in place, by "~", every character the printer's job language cannot take in
  // the encoding ("UTF8", "8bitEncoding", anything else 7-bit). A text left of nothing
  // but "~" becomes empty. TRUE when anything was replaced.
  BOOL EncodePjlJobText(LPWSTR pszText, LPCWSTR pszEncoding);
  // The user's short date with one-digit parts padded, as "pp/pp/rest", in a new
  // local-heap string; FALSE (and null) when the date cannot be formatted.
  BOOL FormatPaddedDate(const SYSTEMTIME* pTime, LPWSTR* ppszDate);
  // Finds the address of the device's embedded web server from the printer's port and
  // keeps it in printer data "KVEWSIPAddress" ("address,flag"); a file or local port
  // removes it.
  void GetEwsIpAddress(POEMCUIPPARAM pParam);
  BOOL IsEwsAddressUsable(HANDLE hPrinter);
  // Asks an LPT or USB device for its serial number with an empty raw job and records
  // the driver's name and version, as the feature "KVDriverData" asks.
  void QueryDeviceSerialNumber(POEMCUIPPARAM pParam);
  void WriteDriverNameAndVersion(POEMCUIPPARAM pParam);
  // Copies "DefaultIniFile" and "ToolboxPath" between the maker's machine keys and the
  // printer's data: into the data for a local printer, out of it for a remote one.
  void GetToolboxPaths(HANDLE hPrinter);
  BOOL IsToolboxInstalled(HANDLE hPrinter);
  // The product help program of the Printing Shortcuts (tab code 9) and Paper/Quality
  // (7) tabs.
  BOOL GetProductHelpKeyPath(POEMCUIPPARAM pParam, LPWSTR pszPath);
  BOOL IsProductHelpAvailable(POEMCUIPPARAM pParam, DWORD dwTabCode);
  BOOL LaunchProductHelp(POEMCUIPPARAM pParam, DWORD dwTabCode);

  // ---- Option-item access layer ------------------------------------------------------
  // Every operation answers kOptBadArgument without a parameter block, its poemuiobj or
  // its service table. "mode" is the dwMode handed to DrvUpdateUISetting.
  DWORD GetDriverSettingW(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPWSTR* ppszSetting);
  DWORD FindDrvOptItemByKeyword(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, POPTITEM* ppItem);
  // For DMPubID 0 the (n+1)-th item whose DMPubID is 0; else the first with that id.
  DWORD FindDrvOptItemByDMPubID(POEMCUIPPARAM pParam, BYTE dmPubId, DWORD n, POPTITEM* ppItem);
  DWORD FindOemOptItem(POEMCUIPPARAM pParam, BYTE id, POPTITEM* ppItem);
  DWORD SetDrvOptItemSel(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LONG index, DWORD mode);
  DWORD SetDrvOptItemSelByDMPubID(POEMCUIPPARAM pParam, BYTE dmPubId, DWORD n, LONG index);
  DWORD SetDuplexOptItemSel(POEMCUIPPARAM pParam, LONG index);
  DWORD HideDrvOptItem(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, DWORD mode);
  DWORD HideDrvOptItemByDMPubID(POEMCUIPPARAM pParam, BYTE dmPubId, DWORD n);
  DWORD DisableDrvOptItem(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, DWORD mode);
  DWORD HideRotatedOrientationOption(POEMCUIPPARAM pParam);
  // The option keywords of a feature in option order, learnt by trial selection; a
  // feature without item gives its one current setting.
  DWORD GetOptionNameList(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPWSTR** pppNames, LPDWORD pcCount, DWORD mode);
  // Copies of the options' display texts; options named by a resource id are left out.
  DWORD GetOptionDisplayNameList(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPWSTR** pppNames, LPDWORD pcCount);
  DWORD GetFormNameList(POEMCUIPPARAM pParam, LPWSTR** pppNames, LPDWORD pcCount);
  // Display text to option keyword.
  DWORD GetOptionDisplayName(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPCWSTR pszDisplay, LPWSTR* ppszOption);
  // Option keyword to display text.
  DWORD GetOptionDisplayNameEx(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPCWSTR pszOption, LPWSTR* ppszDisplay);
  // The option whose display text equals that of the current setting; *pIndex is left
  // as it is when the item is missing.
  DWORD GetSelectedOptionIndex(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPLONG pIndex);
  DWORD SelectDrvOptionByName(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPCWSTR pszOption, DWORD mode);
  // The index of the option whose setting is pszOption, the selection restored; the
  // option count when none matches, -1 without option keyword or item.
  LONG FindDrvOptionIndexByName(POEMCUIPPARAM pParam, LPCWSTR pszOption, LPCWSTR pszKeyword,
                                POPTITEM pItem = nullptr);
  DWORD SelectOptItemByDisplayName(POEMCUIPPARAM pParam, POPTITEM pItem, LPCWSTR pszDisplay, DWORD mode);
  DWORD GetSelectedOptionNameByDMPubID(POEMCUIPPARAM pParam, BYTE dmPubId, LPWSTR* ppszDisplay);
  DWORD GetAllDriverSettings(POEMCUIPPARAM pParam, LPWSTR** pppKeywords, LPWSTR** pppSettings, LPDWORD pcCount);
  // "Copies", "PageOrder" and, without a duplex item, "Duplex" = "NONE".
  DWORD GetPublicFeatureSettings(POEMCUIPPARAM pParam, LPWSTR** pppNames, LPWSTR** pppValues, LPDWORD pcCount);
  // The option of pItem whose display text equals the text of combo entry iEntry.
  LONG FindOptionIndexOfComboItem(LONG iEntry, HWND hCombo, POPTITEM pItem);
  LONG FindComboItemByText(HWND hCombo, LPCWSTR pszText);

  HMODULE m_hResourceModule = nullptr;  // not owned
  LPVOID m_pScratch = nullptr;          // local heap, freed by the destructor
  LPWSTR m_pszEnvironmentName = nullptr;  // printing environment of driver-key paths; freed by the destructor
  CAppCompatInfo* m_pAppCompat = nullptr;
  DWORD m_adwRows[2][5] = {};           // pen-type flags of the device status
  DWORD m_dwPdlKind = 0;                // 3 selects the PostScript keyword family

  // The stand-ins the helpers call (core/seams.h); the plug-in object hands in its own.
  const ModuleSeams& Seams() const { return *m_pSeams; }
  // Null goes back to the module's table; a table handed in outlives the calls.
  void UseSeams(const ModuleSeams* pSeams) { m_pSeams = pSeams ? pSeams : &kStandInSeams; }

 private:
  const ModuleSeams* m_pSeams = &kStandInSeams;

  // Selects option `index` of the item and tells the core driver, with the option's
  // warning overlay lifted for the call; with `always` also when already selected.
  void NotifySelection(POEMCUIPPARAM pParam, POPTITEM pItem, LONG index, DWORD mode, bool always);
  // Copies of the display texts of an item's options.
  DWORD DisplayNamesOfItem(POPTITEM pItem, LPWSTR** pppNames, LPDWORD pcCount);
};

// Whether the parameter block can reach the core driver's services.
bool HasDriverServices(POEMCUIPPARAM pParam);
