// The watermark pool: the watermarks the user picks from on the Effects tab and edits in
// the watermark dialog, with their storage per printer (printer data) or per restricted
// user (the user's registry key), the default pool, the unique and untitled names, and
// the removal of values left by older drivers.
//
// Every pool holds the none entry, the record named with the pool's none name, which
// stands for no watermark; it is normally the first record and is stored under index 0.
#pragma once
#include "core/ui_utility.h"
#include "core/watermark_block.h"
#include "platform/commctrl.h"
#include "platform/oemdata.h"
#include "platform/wingdi.h"
#include "preview/preview_state.h"

struct PrivateDevMode;
struct PageContext;

// Templates of the watermark dialog.
inline constexpr WORD kIdDlgWatermark = 108;
inline constexpr WORD kIdDlgWatermarkRtl = 152;
// The message edit takes at most this many characters, the size edit three.
inline constexpr DWORD kCchWatermarkMessage = 251;

// Keys and values of the stored pool.
inline constexpr WCHAR kWatermarkPoolKey[] = u"KVPresetRoot\\WatermarkPoolData";
inline constexpr WCHAR kWatermarkPoolPrefix[] = u"WatermarkPool:";
// Values of older drivers in the printer's own data, only ever deleted.
inline constexpr WCHAR kLegacyWatermarkCountValue[] = u"KVWMREGDATA";
inline constexpr WCHAR kLegacyWatermarkPrefix[] = u"KVWATERMARKDATA";

// Every stored watermark is a value of exactly this many bytes.
inline constexpr DWORD kWatermarkValueSize = 1568;
// The none entry and at most 30 watermarks.
inline constexpr DWORD kMaxWatermarkRecords = 31;
inline constexpr DWORD kMaxUserWatermarks = 30;
inline constexpr DWORD kWatermarkDefaultAngle = 52;
// The none entry, Confidential, Draft and SAMPLE.
inline constexpr DWORD kDefaultWatermarkCount = 4;
inline constexpr DWORD kWatermarkReservedColor = 0x00C0C0C0;  // the two further colour words
inline constexpr DWORD kCchWatermarkNoneName = 20;
inline constexpr DWORD kUntitledWatermarkSlots = 30;
inline constexpr DWORD kCchUntitledName = 20;

// Flags of a record.
inline constexpr DWORD kWatermarkUserOwned = 0x10000;     // written back at save
inline constexpr DWORD kWatermarkPrinterOwned = 0x20000;  // read-only for a restricted user
inline constexpr DWORD kWatermarkHidden = 0x40000;        // a user's value repeating a printer-owned name

// Offsets of the fixed part of a stored value, after its three strings.
inline constexpr DWORD kWatermarkTailAngle = 0;       // u16, then two zero bytes
inline constexpr DWORD kWatermarkTailSize = 4;        // u16, then two zero bytes
inline constexpr DWORD kWatermarkTailMode = 8;        // byte
inline constexpr DWORD kWatermarkTailShade = 9;       // byte
inline constexpr DWORD kWatermarkTailStyle = 10;      // byte
inline constexpr DWORD kWatermarkTailReserved1 = 11;  // C0 C0 C0 00
inline constexpr DWORD kWatermarkTailColor = 15;      // u16, then two zero bytes
inline constexpr DWORD kWatermarkTailReserved2 = 19;  // C0 C0 C0 00
inline constexpr DWORD kWatermarkTailSizeBytes = 23;

// One watermark; its block has the layout of the private device mode's watermark block
// and is copied between the two whole. Allocated zero-filled, owned by its list.
struct WatermarkRecord {
  WatermarkBlock block;
  DWORD dwFlags;
  WatermarkRecord* pNext;
  WatermarkRecord* pPrev;
};

// A name a restricted user deleted since the last save.
struct DeletedWatermarkName {
  WCHAR szName[256];
  DeletedWatermarkName* pNext;
  DeletedWatermarkName* pPrev;
};

// The working watermark of the dialog, with the layout of the preview's watermark part.
struct WatermarkEditState {
  WCHAR szText[256];
  WCHAR szName[256];
  WCHAR szFont[512];
  DWORD dwShade;
  DWORD dwFontIndex;
  DWORD dwColor;
  DWORD dwStyle;
  DWORD dwSize;
  DWORD dwAngle;
  DWORD cchText;
  DWORD dwAngleMode;
};
static_assert(sizeof(WatermarkEditState) == sizeof(PreviewWatermark) &&
                  offsetof(WatermarkEditState, dwAngleMode) == offsetof(PreviewWatermark, dwAngleMode),
              "WatermarkEditState has the preview's layout");

struct UntitledWatermarkSlot {
  DWORD bUsed;
  WCHAR szName[kCchUntitledName];
};

// The dialog's controls.
struct WatermarkDialogControls {
  HWND hList;
  HWND hNew;
  HWND hDelete;
  HWND hMessage;
  HWND hDiagonal;
  HWND hHorizontal;
  HWND hAngleButton;
  HWND hAngle;
  HWND hAngleSpin;
  HWND hPortrait;
  HWND hLandscape;
  HWND hFont;
  HWND hColor;
  HWND hShade;
  HWND hSize;
  HWND hSizeSpin;
  HWND hStyle;
  HWND hListGroup;
  HWND hMessageGroup;
  HWND hAngleGroup;
  HWND hFontGroup;
  HWND ahLabels[5];  // name, colour, shading, size, style
};

class CWatermarkPool : public CUIUtility {
 public:
  CWatermarkPool();   // InitWatermarkPool
  ~CWatermarkPool();  // FreeWatermarkPool
  CWatermarkPool(const CWatermarkPool&) = delete;
  CWatermarkPool& operator=(const CWatermarkPool&) = delete;

  // ---- Records -------------------------------------------------------------------------
  static WatermarkRecord* AppendWatermarkRecord(WatermarkRecord** ppHead, WatermarkRecord** ppTail);
  static void FreeWatermarkList(WatermarkRecord** ppHead, WatermarkRecord** ppTail);
  // Unlinks a record of the pool list and frees it.
  void RemoveWatermarkRecord(WatermarkRecord* pRecord);
  // Exact comparison, code unit by code unit.
  WatermarkRecord* FindWatermarkByName(LPCWSTR pszName) const;
  DWORD CountWatermarks() const;
  // Appends the none entry when no record carries the none name.
  void AddCurrentWatermarkToPool();
  // The first four records become the none entry and the three defaults; FALSE when the
  // pool has fewer than four (those it has are still rewritten).
  BOOL AddDefaultWatermarks();
  void InitUntitledWatermarkNames();
  // The name becomes name #2 .. name #30, the first no record carries (256 characters).
  void MakeUniqueWatermarkName(LPWSTR pszName);
  // The none name: string 874, " [none]" without it.
  void LoadWatermarkNoneName();

  // ---- Stored form -------------------------------------------------------------------------
  // The 1568-byte stored form of a watermark block.
  void BuildWatermarkValue(const WatermarkBlock* pBlock, LPBYTE pValue /*[kWatermarkValueSize]*/);
  // The value's name, text, font and attributes into the record (flags and links stay);
  // FALSE for a value this writer would not make: not 1568 bytes, or a string without its
  // zero pair inside the value.
  BOOL ParseWatermarkBlob(const BYTE* pValue, DWORD cbValue, WatermarkRecord* pRecord);
  void WriteWatermarkPoolValue(const WatermarkRecord* pRecord, BOOL bToUser, HANDLE hPrinter, DWORD dwIndex);

  // ---- Loading and saving -----------------------------------------------------------------
  BOOL LoadPrinterWatermarkPool(POEMCUIPPARAM pParam, BOOL bRestricted);
  BOOL LoadSelectedWatermark(HANDLE hPrinter, LPCWSTR pszPrinterName, PrivateDevMode* pDevMode,
                             const DEVMODEW* pPublicDM);
  BOOL SaveWatermarkPool(POEMCUIPPARAM pParam);
  BOOL CreateDefaultWatermarkPool(POEMCUIPPARAM pParam, BOOL bRestricted);
  // Merges the stored printer pool into the pool: the records whose names it lacks.
  void CopyWatermarkPool(BOOL bRestricted, POEMCUIPPARAM pParam);
  void UpdatePoolFromDevModeWatermark(PrivateDevMode* pDevMode);
  void MigrateLegacyWatermarks(POEMCUIPPARAM pParam);
  // Records the name of a watermark a restricted user deleted.
  BOOL AddDeletedWatermarkName(LPCWSTR pszName);
  void FreeDeletedWatermarkNames();

  // ---- The watermark dialog -------------------------------------------------------------------
  void InitWatermarkDialog(PageContext* pContext);
  void CacheWatermarkDialogControls(HWND hDlg);
  void SetWatermarkDialogLabels();
  void FillWatermarkColorList(PageContext* pContext);
  static int CALLBACK EnumWatermarkFontsProc(const LOGFONTW* pFont, const TEXTMETRICW* pMetric, DWORD dwType,
                                             LPARAM lParam);
  // The selected record into the working watermark and the controls.
  void ShowSelectedWatermark();
  // The working watermark's attributes into the selected record.
  void StoreWatermarkAttributes();
  // Name and text as given, the other attributes those of the record selected so far.
  void InitNewWatermarkRecord(WatermarkRecord* pRecord, LPCWSTR pszName, LPCWSTR pszText);
  void TakeUntitledWatermarkName(LPWSTR pszName /*[kCchUntitledName]*/);
  void MarkUsedUntitledNames();
  void FreeUntitledWatermarkName(LPCWSTR pszName);
  // Cuts the text before the last occurrence of the suffix.
  static void CutUniqueSuffix(LPWSTR pszText, LPCWSTR pszSuffix);
  // The list entry of that name (exact comparison); -1 when none.
  LONG FindWatermarkListIndex(LPCWSTR pszName);
  // The list again from the pool, the selected entry kept.
  void RebuildWatermarkList();
  void UpdateWatermarkDeleteButton();
  void EnableWatermarkAttributeControls(PageContext* pContext, BOOL bEnable);
  void CompareWatermarkWithDevMode(PageContext* pContext);
  void ApplyWatermarkToDevMode(PageContext* pContext);
  void PaintWatermarkPreview(PageContext* pContext);
  void ReleaseWatermarkDialogState();
  // The dialog's events.
  void OnWatermarkMessageChange(PageContext* pContext);
  void OnWatermarkMessageKillFocus();
  void OnWatermarkNumberChange(PageContext* pContext, int iControl);
  void OnWatermarkNumberKillFocus(int iControl);
  void OnWatermarkAngleButton(int iButton);
  void OnWatermarkAttributeList(int iList);
  void OnWatermarkListSelection(PageContext* pContext);
  void OnWatermarkNew(PageContext* pContext);
  void OnWatermarkDelete(PageContext* pContext);
  void OnWatermarkPreviewButton(PageContext* pContext);
  void OnWatermarkOk(PageContext* pContext);
  void OnWatermarkCancel(BOOL bCancelButton, PageContext* pContext);
  // The angle field at most 360 and the size field at most 999; an empty field (or a size
  // of 0) takes the selected record's value when bFillEmpty is set.
  void ClampWatermarkFields(BOOL bAngle, BOOL bSize, BOOL bFillEmpty);
  void InvalidateWatermarkPreview(BOOL bErase);

  // ---- Fields, in order ----------------------------------------------------------------------
  WCHAR m_szPreviousName[256] = {};
  DWORD m_bChanged = 0;  // the dialog's values differ from the stored device mode's
  DWORD m_dwDefaultAngle = kWatermarkDefaultAngle;
  PreviewState m_PreviewState = {};
  WatermarkEditState* m_pEdit = nullptr;  // while the dialog is open
  WatermarkRecord* m_pSelected = nullptr;
  HWND m_hDlg = nullptr;
  WatermarkDialogControls m_Controls = {};
  DWORD m_bNewRecordPending = 0;
  DWORD m_bTextUpdate = 0;
  WatermarkRecord* m_pHead = nullptr;
  WatermarkRecord* m_pTail = nullptr;
  WatermarkRecord* m_pWorkHead = nullptr;
  WatermarkRecord* m_pWorkTail = nullptr;
  DeletedWatermarkName* m_pDeletedHead = nullptr;
  DeletedWatermarkName* m_pDeletedTail = nullptr;
  WCHAR m_szTextBuffer[256] = {};
  WCHAR m_szNoneName[kCchWatermarkNoneName] = {};
  DWORD m_bAutoCreate = 0;
  DWORD m_bOnNone = 0;
  DWORD m_bStaleSelection = 0;
  HIMAGELIST m_hColorImages = nullptr;
  WORD m_wPreviewOrientation = 1;
  UntitledWatermarkSlot m_aUntitled[kUntitledWatermarkSlots] = {};
  POEMCUIPPARAM m_pSheetParam = nullptr;  // gives the printer handle and the heap
  const DEVMODEW* m_pPublicDM = nullptr;

 private:
  // The font the list offers for the name: itself, the interface font, else the first.
  void ListedFont(LPWSTR pszFont /*[256]*/);
  // Switches the Finishing tab's poster printing off when it is on.
  void SwitchPosterPrintingOff(PageContext* pContext, BOOL bSelectFirstOption);
  // Fills a record as default dwWhich: the none entry, Confidential, Draft, SAMPLE.
  void FillDefaultWatermark(WatermarkRecord* pRecord, DWORD dwWhich);
  void SetDefaultRecord(WatermarkRecord* pRecord, UINT uStringId, LPCWSTR pszEnglish, DWORD dwSize, DWORD dwStyle);
  BOOL IsNoneName(LPCWSTR pszName) const;
  // Appends the printer's stored values (at most 31) to a list, flagged as loading flags
  // them; the names go to ppNames (31 entries of 256) when given. Answers the number taken.
  DWORD LoadPrinterValues(HANDLE hPrinter, BOOL bRestricted, WatermarkRecord** ppHead, WatermarkRecord** ppTail);
  // Appends every readable value of the user's key, at most cMost (0: all), to a list.
  DWORD LoadUserValues(HKEY hKey, DWORD cMost, WatermarkRecord** ppHead, WatermarkRecord** ppTail);
  // Removes every value of the pool's key whose name is not that of an index below
  // cWritten, so that only what was just written stays.
  void PruneStoredValues(BOOL bRestricted, HANDLE hPrinter, DWORD cWritten);
};

// A record in a list, by exact name.
WatermarkRecord* FindWatermarkInList(WatermarkRecord* pHead, LPCWSTR pszName);
