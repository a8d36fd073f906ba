// The font installer: the dialog of the core driver's font-installer method, in which a
// user adds PCL soft fonts of a folder to the printer's font file and removes installed
// ones, and the writer of that file (font_file_writer.h).
#pragma once
#include "platform/base.h"
#include "platform/printoem.h"
#include "platform/winuser.h"

class CFeatureUIHandler;
struct PrinterInfoBlock;

// Template ids of the dialog.
inline constexpr WORD kIdDlgFontInstall = 141;
inline constexpr WORD kIdDlgFontInstallRtl = 167;

// FontInstallRow::dwFlags.
inline constexpr DWORD kFontFromPfm = 0x00000001;      // a single-font metric file
inline constexpr DWORD kFontFromPcm = 0x00000002;      // a cartridge file
inline constexpr DWORD kFontToAdd = 0x00010000;
inline constexpr DWORD kFontToRemove = 0x00020000;
inline constexpr DWORD kFontInFolder = 0x00040000;     // found in a folder
inline constexpr DWORD kFontInFile = 0x00080000;       // already in the font file
inline constexpr DWORD kFontInLeftList = 0x01000000;   // "Font(s) to be Added:"
inline constexpr DWORD kFontInRightList = 0x02000000;  // "Installed Font(s):"

// One font of the dialog. Every string is the row's own (local heap).
struct FontInstallRow {
  LPWSTR pszFolder;     // null for a font already in the file
  LPWSTR pszFile;       // null for a font already in the file
  LPWSTR pszName;       // the display name, unique in the list without regard to case
  LPWSTR pszCartridge;  // the cartridge of a font from a cartridge file; else null
  DWORD dwFlags;
  FontInstallRow* pNext;
};

// The dialog's parameter, owned by its caller for the dialog's lifetime.
struct FontInstallerContext {
  POEMFONTINSTPARAM pFontInstParam;  // its printer handle serves all printer data
  CFeatureUIHandler* pHandler;       // carries the page-description language and the resource module
  PrinterInfoBlock* pPrinterInfo;
  WCHAR szFontFile[MAX_PATH];        // printer data "ExternalFontFile"; empty until a file exists
  WCHAR szFolder[MAX_PATH];          // the folder whose fonts are listed
  FontInstallRow* pRows;             // in the order they were listed
  BOOL bReadOnly;                    // not a local printer: nothing can be added or removed
  HWND hDialog;
  HWND hFolderEdit;
  HWND hBrowseButton;
  HWND hAddButton;
  HWND hRemoveButton;
  HWND hFontList;       // the fonts that can be added
  HWND hInstalledList;  // the installed fonts
};

// The dialog procedure; the creation parameter is the FontInstallerContext. OK writes the
// font file and ends the dialog with 1, Cancel ends it with 2.
INT_PTR CALLBACK FontInstallDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The dialog's routines, each on the context of an open dialog.
void CacheFontInstallControls(FontInstallerContext* pContext, HWND hDlg);
void SetFontInstallerLabels(FontInstallerContext* pContext);
// Lists the fonts of the printer's font file; FALSE when the file named cannot be read.
BOOL LoadInstalledFonts(FontInstallerContext* pContext);
void FillFontLists(FontInstallerContext* pContext);
void SetFontFolder(FontInstallerContext* pContext, LPCWSTR pszFolder);
// Lists the fonts of the current folder; the number of fonts added to the list.
DWORD ScanFontFolder(FontInstallerContext* pContext);
// The fonts of one file of the current folder (kind 1 a metric file, 2 a cartridge file);
// the number of fonts added to the list.
DWORD AddFontFile(FontInstallerContext* pContext, LPCWSTR pszFile, DWORD dwKind);
// A new row at the list's end; FALSE when the name is already listed or memory runs out.
// The row takes pszName; the other strings are copied.
BOOL AddFontRow(FontInstallerContext* pContext, LPCWSTR pszFolder, LPCWSTR pszFile, LPWSTR pszName,
                LPCWSTR pszCartridge, DWORD dwFlags);
void RemoveFontRow(FontInstallerContext* pContext, FontInstallRow* pRow);
void RemoveFontSelection(FontInstallerContext* pContext);
void BrowseFontFolder(FontInstallerContext* pContext);
void FreeFontRows(FontInstallerContext* pContext);
void FreeFontRow(FontInstallRow* pRow);
// The row of that display name (compared exactly); null when none.
FontInstallRow* FindFontRow(FontInstallerContext* pContext, LPCWSTR pszName);
