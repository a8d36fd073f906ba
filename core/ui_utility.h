// The user-interface utility: the utility base with what the tabs and dialogs share
// (texts from string ids, languages and fonts, numbers in the user's format, paper
// sizes and the "Printed on:" label, duplex and finishing tests, layout helpers and the
// hand cursor of link-like controls). Every page object derives from it; the
// feature-UI handler and the rule engine embed it.
#pragma once
#include "core/driver_utility.h"
#include "core/watermark_block.h"
#include "platform/devmode.h"
#include "platform/winuser.h"

struct PrinterInfoBlock;
struct PrivateDevMode;
struct PreviewWatermark;

// Face names of GetUIFontName, in characters with the terminating zero.
inline constexpr DWORD kCchUIFontName = 256;
// The interface languages the module's texts come in.
inline constexpr DWORD kUILanguageCount = 25;
// Each string of LoadStringAllLanguages, in characters with the terminator.
inline constexpr DWORD kCchLanguageString = 256;
// Texts of FormatLocalNumber, in characters with the terminator.
inline constexpr DWORD kCchLocalNumber = 64;
// The buffer of MakeUniqueConfigName, in characters.
inline constexpr DWORD kCchUniqueConfigName = 277;

// The interface languages in the order of the module's language tables.
extern const LANGID kUILanguages[kUILanguageCount];

// What a page knows of the paper: the device's paper list and the two device modes that
// name the current paper.
struct PaperTable {
  const PrinterInfoBlock* pPrinterInfo;
  const DEVMODEW* pPublic;
  const PrivateDevMode* pWorking;
};

// The previous window procedure of the tabs' label subclassing; each tab's
// initialisation writes it before subclassing its labels.
extern WNDPROC g_pfnPreviousLabelProc;

class CUIUtility : public CDriverUtility {
 public:
  CUIUtility();
  ~CUIUtility();

  // ---- Texts ---------------------------------------------------------------------------
  // The window's text from the string, or the English text (at most 255 characters)
  // when the string is missing.
  void SetWindowTextFromId(UINT uStringId, HWND hWnd, LPCWSTR pszEnglish);
  // A new array of cCount strings, entry i loaded from *ppIds[i]; an entry whose id is 0
  // or cannot be loaded stays null. FreePointerArray frees it.
  BOOL LoadStringArray(const DWORD* const* ppIds, DWORD cCount, LPWSTR** pppStrings);
  // The first entry equal to the text in any letter case; -1 when none.
  LONG FindStringIndex(LPCWSTR pszText, LPWSTR* ppArray, DWORD cCount);
  // Every character a decimal digit (an empty text too).
  BOOL IsAllDigits(LPCWSTR pszText);
  // Digits with at most one "." (an empty text too).
  BOOL IsDecimalNumber(LPCWSTR pszText);
  // The value with two decimals in the user's interface language, trailing zeros and
  // a trailing separator dropped ("8.5", "11", "0,25"); kCchLocalNumber characters.
  void FormatLocalNumber(FLOAT fValue, LPWSTR pszOut);

  // ---- Languages -------------------------------------------------------------------------
  // The face name of the interface font into a buffer of kCchUIFontName characters:
  // the system's message font for Chinese, Korean and Thai users, "MS UI Gothic" for
  // Japanese users, otherwise (and when the system cannot tell) string 881 of the
  // resource module, else "Arial".
  void GetUIFontName(LPWSTR pszFaceName);
  // The watermark font size for the user's language: column 0 "Confidential", 1
  // "Draft", 2 "SAMPLE"; 80 for an unknown language or column.
  DWORD GetDefaultWatermarkFontSize(DWORD dwColumn);
  // The string in each of the 25 interface languages: a new local-heap block of
  // kUILanguageCount x kCchLanguageString characters. FALSE when a language could not
  // be loaded (the others are still filled); the interface language is the user's
  // again afterwards.
  BOOL LoadStringAllLanguages(HMODULE hModule, UINT uStringId, LPWSTR* ppStrings);
  // The text is the " [none]" marker (string 874) of any interface language.
  BOOL IsNoneInAnyLanguage(LPCWSTR pszText, HMODULE hModule);
  // A watermark name that is the built-in " [none]" marker of any language becomes the
  // marker of the current language.
  void RelocaliseNoneMarker(PrivateDevMode* pDevMode);

  // ---- Paper, duplex and finishing ---------------------------------------------------------
  // DMDUP_VERTICAL (2) or DMDUP_HORIZONTAL (3) for the layout.
  DWORD GetDuplexMode(DWORD dwPagesPerSheetCode, DWORD dwOrientation, DWORD dwFlipPagesUp, DWORD bBooklet);
  // A finishing accessory is installed and has something to offer: the Output tab.
  BOOL IsFinishingConfigured(POEMCUIPPARAM pParam);
  // Width and height, in tenths of a millimetre, of a paper of the device's list.
  BOOL FindPaperSize(WORD wPaperId, LPLONG plWidth, LPLONG plHeight, const PrinterInfoBlock* pInfo);
  // The angle of the current paper's diagonal in whole degrees; 52 for an unknown paper.
  LONG GetPageDiagonalAngle(const PaperTable* pTable);
  // The watermark of a stored block into the preview's watermark part; a diagonal
  // watermark takes the page's diagonal as its angle.
  void CopyWatermarkToPreview(PreviewWatermark* pPreview, const PaperTable* pTable, const WatermarkBlock* pBlock);
  // "Printed on: 8.5 × 11 inches" for the paper the job is printed on.
  void SetPrintedOnLabel(const PrivateDevMode* pWorking, const PaperTable* pTable, HWND hLabel);

  // ---- Bitmaps and lists ----------------------------------------------------------------------
  // Bitmap A of the module over control iControlId's area of the dialog's context,
  // through mask bitmap B (A XOR, B AND, A XOR on a copy of what is there); nothing
  // is drawn unless every object could be made.
  BOOL BlitMaskedBitmaps(HWND hDlg, HDC hdc, UINT uBitmapId, UINT uMaskId, int iControlId, HMODULE hModule);
  // The bitmap stretched over the control's client area, left and right exchanged with
  // bMirror (right-to-left layouts); from hModule, or the plug-in's own module when null.
  BOOL PaintItemBitmap(HWND hDlg, LPVOID pReserved, BOOL bMirror, UINT uBitmapId, int iControlId,
                       HMODULE hModule = nullptr);
  // The bitmap into the control, 2 pixels in from its corner, with BlitTransparent.
  BOOL DrawItemBitmapTransparent(HWND hDlg, HMODULE hModule, LPVOID pReserved, UINT uBitmapId, int iControlId);
  // The bitmap at the context's origin, with the colour of its pixel (0, 0) left out.
  BOOL BlitTransparent(HDC hdc, HBITMAP hBitmap);
  // The drop-down list as wide as the widest entry, a scroll bar and two edges.
  BOOL FitComboDropWidth(HWND hCombo);

  // ---- Layout and files -------------------------------------------------------------------
  BOOL GetChildRectInDialog(HWND hDlg, HWND hChild, LPRECT pRect, LPLONG plWidth, LPLONG plHeight);
  BOOL MoveChildWindow(HWND hWnd, POINT position, LONG lWidth, LONG lHeight);
  // The current directory can be set to the path; the previous one is restored.
  BOOL DirectoryExists(LPCWSTR pszPath);
  // "KV" and six base-32 digits of two hashes over the computer name and new GUIDs.
  BOOL MakeUniqueConfigName(LPWSTR pszName);
  // An item of a tree view below the last one inserted at the level above (level 1 at the
  // root), as the tree pickers fill their trees.
  HTREEITEM InsertTreeItem(HWND hTree, LPCWSTR pszText, int iLevel);
  // KVDLGLIB of the printer's driver as the resource module, when none is loaded.
  HMODULE LoadResourceModuleByName(LPCWSTR pszPrinterName);

  // Fields the pages use for their own purposes; cleared by the constructor.
  LPVOID m_pPageData1 = nullptr;
  LPVOID m_pPageData2 = nullptr;
  LPVOID m_pPageData3 = nullptr;
  DWORD m_dwPageValue1 = 0;
  DWORD m_dwPageValue2 = 0;
  LPVOID m_pPageData4 = nullptr;
  WCHAR m_szPageText[256] = {};
};

// Sets the hand cursor over a link-like control as the mouse moves over it or presses
// it, then hands the message to g_pfnPreviousLabelProc.
LRESULT CALLBACK HandCursorSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
