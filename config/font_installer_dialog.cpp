// The font installer dialog: the folder of soft fonts, the fonts found there that can be
// added, the fonts installed, and OK, which writes the printer's font file.
#include <cstring>
#include <vector>

#include "config/font_file.h"
#include "config/font_file_writer.h"
#include "config/font_installer.h"
#include "config/mapped_file.h"
#include "config/soft_font_reader.h"
#include "config/ufm_builder.h"
#include "core/printer_access.h"
#include "core/resource_strings.h"
#include "platform/codepage.h"
#include "platform/fileapi.h"
#include "platform/heap.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/shlobj.h"
#include "platform/wformat.h"
#include "platform/winspool.h"
#include "platform/wstr.h"
#include "resource.h"
#include "rules/feature_ui_handler.h"

namespace {

constexpr WCHAR kExternalFontFileValue[] = u"ExternalFontFile";
constexpr DWORD kCchFontFileValueMost = 256;
constexpr DWORD kCchFolderEdit = 260;

LPWSTR Copy(LPCWSTR text) {
  if (!text) return nullptr;
  const size_t bytes = (kv_wcslen(text) + 1) * sizeof(WCHAR);
  auto* copy = static_cast<LPWSTR>(LocalAlloc(LPTR, bytes));
  if (copy) std::memcpy(copy, text, bytes);
  return copy;
}

CUIUtility* Utility(FontInstallerContext* pContext) {
  return pContext->pHandler ? &pContext->pHandler->m_Utility : nullptr;
}

DWORD Pdl(const FontInstallerContext* pContext) { return pContext->pHandler ? pContext->pHandler->m_dwPdl : 0; }

// A text of the resource module, else the English one.
void LoadText(FontInstallerContext* pContext, UINT id, LPCWSTR english, LPWSTR text) {
  CUIUtility* utility = Utility(pContext);
  if (!utility || LoadResString(utility, id, text) == 0) StringCchCopyW(text, kResStringChars, english);
}

void ShowMessage(FontInstallerContext* pContext, LPCWSTR text, UINT icon) {
  WCHAR caption[kResStringChars];
  LoadText(pContext, IDS_FONT_INSTALLER, u"DIMM Font Installer", caption);
  MessageBoxW(nullptr, text, caption, MB_OK | icon);
}

bool HasName(FontInstallerContext* pContext, LPCWSTR pszName) {
  for (FontInstallRow* row = pContext->pRows; row; row = row->pNext)
    if (kv_wcsicmp(row->pszName, pszName) == 0) return true;
  return false;
}

// The texts of the selected entries of a list box.
std::vector<std::u16string> SelectedTexts(HWND list) {
  std::vector<std::u16string> texts;
  const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return texts;
  std::vector<int> items(static_cast<size_t>(count));
  const LRESULT got = SendMessageW(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items.data()));
  for (LRESULT i = 0; i < got; ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(items[static_cast<size_t>(i)]), 0);
    if (length < 0) continue;
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(items[static_cast<size_t>(i)]), reinterpret_cast<LPARAM>(text.data()));
    text.resize(kv_wcslen(text.c_str()));
    texts.push_back(std::move(text));
  }
  return texts;
}

void UnlinkRow(FontInstallerContext* pContext, FontInstallRow* pRow) {
  for (FontInstallRow** link = &pContext->pRows; *link; link = &(*link)->pNext) {
    if (*link == pRow) {
      *link = pRow->pNext;
      FreeFontRow(pRow);
      return;
    }
  }
}

void AddSelection(FontInstallerContext* pContext) {
  for (const std::u16string& name : SelectedTexts(pContext->hFontList)) {
    FontInstallRow* row = FindFontRow(pContext, name.c_str());
    if (!row) continue;
    // A font of the file that was to go simply stays.
    if ((row->dwFlags & kFontInFile) && (row->dwFlags & kFontToRemove)) {
      row->dwFlags &= ~kFontToRemove;
    } else {
      row->dwFlags |= kFontToAdd;
    }
    row->dwFlags = (row->dwFlags & ~kFontInLeftList) | kFontInRightList;
  }
  FillFontLists(pContext);
  SetFocus(pContext->hFontList);
}

// The folder typed into the edit, taken when OK is pressed there.
void TakeTypedFolder(FontInstallerContext* pContext) {
  WCHAR folder[kCchFolderEdit] = {};
  GetWindowTextW(pContext->hFolderEdit, folder, kCchFolderEdit);
  CUIUtility* utility = Utility(pContext);
  if (utility && utility->DirectoryExists(folder)) {
    SetFontFolder(pContext, folder);
    ScanFontFolder(pContext);
    FillFontLists(pContext);
    return;
  }
  // The folder in the message as the text's one "%s" says; the text is not a format.
  WCHAR text[kResStringChars];
  LoadText(pContext, IDS_FONT_FOLDER_MISSING, u"The folder %s cannot be found.", text);
  std::u16string message(text);
  const size_t at = message.find(u"%s");
  if (at != std::u16string::npos) message.replace(at, 2, folder);
  ShowMessage(pContext, message.c_str(), MB_ICONSTOP);
  SetWindowTextW(pContext->hFolderEdit, pContext->szFolder);
}

void EndFontInstaller(FontInstallerContext* pContext, HWND hDlg, INT_PTR result) {
  if (result == IDOK) InstallFonts(pContext);
  FreeFontRows(pContext);
  EndDialog(hDlg, result);
}

}  // namespace

void FreeFontRow(FontInstallRow* pRow) {
  if (!pRow) return;
  LocalFree(pRow->pszFolder);
  LocalFree(pRow->pszFile);
  LocalFree(pRow->pszName);
  LocalFree(pRow->pszCartridge);
  LocalFree(pRow);
}

void FreeFontRows(FontInstallerContext* pContext) {
  if (!pContext) return;
  while (FontInstallRow* row = pContext->pRows) {
    pContext->pRows = row->pNext;
    FreeFontRow(row);
  }
}

FontInstallRow* FindFontRow(FontInstallerContext* pContext, LPCWSTR pszName) {
  for (FontInstallRow* row = pContext->pRows; row; row = row->pNext)
    if (kv_wcscmp(row->pszName, pszName) == 0) return row;
  return nullptr;
}

BOOL AddFontRow(FontInstallerContext* pContext, LPCWSTR pszFolder, LPCWSTR pszFile, LPWSTR pszName,
                LPCWSTR pszCartridge, DWORD dwFlags) {
  if (!pszName || !*pszName || HasName(pContext, pszName)) {
    LocalFree(pszName);
    return FALSE;
  }
  auto* row = static_cast<FontInstallRow*>(LocalAlloc(LPTR, sizeof(FontInstallRow)));
  if (!row) {
    LocalFree(pszName);
    return FALSE;
  }
  row->pszName = pszName;
  row->pszFolder = Copy(pszFolder);
  row->pszFile = Copy(pszFile);
  row->pszCartridge = Copy(pszCartridge);
  row->dwFlags = dwFlags;
  if ((pszFolder && !row->pszFolder) || (pszFile && !row->pszFile) || (pszCartridge && !row->pszCartridge)) {
    FreeFontRow(row);
    return FALSE;
  }
  FontInstallRow** link = &pContext->pRows;
  while (*link) link = &(*link)->pNext;
  *link = row;
  return TRUE;
}

void CacheFontInstallControls(FontInstallerContext* pContext, HWND hDlg) {
  pContext->hDialog = hDlg;
  pContext->hFolderEdit = GetDlgItem(hDlg, IDC_EDIT1);
  pContext->hBrowseButton = GetDlgItem(hDlg, IDC_BUTTON_BROWSE);
  pContext->hAddButton = GetDlgItem(hDlg, IDC_BUTTON_ADD);
  pContext->hRemoveButton = GetDlgItem(hDlg, IDC_BUTTON_REMOVE);
  pContext->hFontList = GetDlgItem(hDlg, IDC_LIST1);
  pContext->hInstalledList = GetDlgItem(hDlg, IDC_LIST2);
}

void SetFontInstallerLabels(FontInstallerContext* pContext) {
  CUIUtility* utility = Utility(pContext);
  if (!utility) return;
  HWND dlg = pContext->hDialog;
  utility->SetWindowTextFromId(IDS_FONT_INSTALLER, dlg, u"DIMM Font Installer");
  utility->SetWindowTextFromId(IDS_BROWSE, pContext->hBrowseButton, u"&Browse...");
  utility->SetWindowTextFromId(IDS_FONT_ADD, pContext->hAddButton, u"&Add >>");
  utility->SetWindowTextFromId(IDS_FONT_REMOVE, pContext->hRemoveButton, u"<< &Remove");
  utility->SetWindowTextFromId(IDS_FONT_FILE_LOCATION, GetDlgItem(dlg, IDC_STA_FONT_FILE_LOCATION),
                               u"Printer Font File &Location:");
  utility->SetWindowTextFromId(IDS_FONTS_TO_ADD, GetDlgItem(dlg, IDC_STA_ADD_FONT), u"Font(s) to be Added:");
  utility->SetWindowTextFromId(IDS_INSTALLED_FONTS, GetDlgItem(dlg, IDC_STA_INSTALLED_FONTS), u"Installed Font(s):");
  utility->SetWindowTextFromId(IDS_OK, GetDlgItem(dlg, IDOK), u"OK");
  utility->SetWindowTextFromId(IDS_CANCEL, GetDlgItem(dlg, IDCANCEL), u"Cancel");
}

BOOL LoadInstalledFonts(FontInstallerContext* pContext) {
  pContext->szFontFile[0] = 0;
  WCHAR path[kCchFontFileValueMost + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(pContext->pFontInstParam->hPrinter, const_cast<LPWSTR>(kExternalFontFileValue), &type,
                      reinterpret_cast<LPBYTE>(path), kCchFontFileValueMost * sizeof(WCHAR), &needed) != ERROR_SUCCESS ||
      type != REG_SZ || !path[0])
    return TRUE;  // no font file yet
  StringCchCopyW(pContext->szFontFile, MAX_PATH, path);

  CMappedFile mapped;
  UffFile file;
  if (!mapped.Open(path)) return FALSE;
  // A file that is not a font file, or whose directory does not hold, lists nothing.
  if (!ReadUffFile(mapped.Data(), mapped.Size(), &file)) return TRUE;
  for (DWORD i = 0; i < file.header.nFonts; ++i) {
    WCHAR name[kCchFontNameMost + 1];
    if (!ReadUffString(file, ReadUffEntry(file, i).offFontName, name, kCchFontNameMost + 1)) continue;
    AddFontRow(pContext, nullptr, nullptr, Copy(name), nullptr, kFontInFile | kFontInRightList);
  }
  return TRUE;
}

void FillFontLists(FontInstallerContext* pContext) {
  SendMessageW(pContext->hFontList, LB_RESETCONTENT, 0, 0);
  SendMessageW(pContext->hInstalledList, LB_RESETCONTENT, 0, 0);
  for (FontInstallRow* row = pContext->pRows; row; row = row->pNext) {
    if (row->dwFlags & kFontInLeftList)
      SendMessageW(pContext->hFontList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row->pszName));
    if (row->dwFlags & kFontInRightList)
      SendMessageW(pContext->hInstalledList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row->pszName));
  }
  EnableWindow(pContext->hAddButton, FALSE);
  EnableWindow(pContext->hRemoveButton, FALSE);
}

void SetFontFolder(FontInstallerContext* pContext, LPCWSTR pszFolder) {
  StringCchCopyW(pContext->szFolder, MAX_PATH, pszFolder ? pszFolder : u"");
  for (FontInstallRow* row = pContext->pRows; row;) {
    FontInstallRow* next = row->pNext;
    // Fonts of the file have no folder and stay where they are.
    if (row->pszFolder && kv_wcsicmp(row->pszFolder, pContext->szFolder) != 0) {
      if (row->dwFlags & (kFontToAdd | kFontInRightList)) {
        row->dwFlags &= ~kFontInLeftList;
      } else {
        UnlinkRow(pContext, row);
      }
    }
    row = next;
  }
}

DWORD ScanFontFolder(FontInstallerContext* pContext) {
  WCHAR previous[MAX_PATH] = {};
  const DWORD cchPrevious = GetCurrentDirectoryW(MAX_PATH, previous);
  DWORD added = 0;
  if (SetCurrentDirectoryW(pContext->szFolder)) {
    const struct {
      LPCWSTR pattern;
      DWORD kind;
    } searches[] = {{u"*.PFM", 1}, {u"*.PCM", 2}};
    for (const auto& search : searches) {
      WIN32_FIND_DATAW found;
      HANDLE find = FindFirstFileW(search.pattern, &found);
      if (find == INVALID_HANDLE_VALUE) continue;
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          added += AddFontFile(pContext, found.cFileName, search.kind);
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
  }
  if (cchPrevious > 0 && cchPrevious < MAX_PATH) SetCurrentDirectoryW(previous);
  if (added == 0) {
    WCHAR text[kResStringChars];
    LoadText(pContext, IDS_FONT_NONE_FOUND, u"No printer fonts were found in this folder.", text);
    ShowMessage(pContext, text, MB_ICONINFORMATION);
  }
  return added;
}

DWORD AddFontFile(FontInstallerContext* pContext, LPCWSTR pszFile, DWORD dwKind) {
  WCHAR path[MAX_PATH];
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s\\%s", pContext->szFolder, pszFile))) return 0;
  CMappedFile file;
  if (!file.Open(path)) return 0;
  const DWORD listed = kFontInFolder | kFontInLeftList;
  DWORD added = 0;
  if (dwKind == 1) {
    PfmFont font;
    if (ReadPfmFont(file.Data(), file.Size(), &font) &&
        AddFontRow(pContext, pContext->szFolder, pszFile, GetPfmFontName(font, Pdl(pContext)), nullptr,
                   kFontFromPfm | listed))
      ++added;
    return added;
  }
  PcmCartridge cartridge;
  if (dwKind != 2 || !ReadPcmCartridge(file.Data(), file.Size(), &cartridge)) return 0;
  WCHAR name[kCchFontNameMost + 1] = {};
  MultiByteToWideChar(CP_ACP, 0, cartridge.pszName, -1, name, kCchFontNameMost + 1);
  name[kCchFontNameMost] = 0;
  DWORD at = cartridge.dwFirstFont;
  PfmFont font;
  while (NextPcmFont(cartridge, &at, &font))
    if (AddFontRow(pContext, pContext->szFolder, pszFile, GetPfmFontName(font, Pdl(pContext)), name,
                   kFontFromPcm | listed))
      ++added;
  return added;
}

void RemoveFontRow(FontInstallerContext* pContext, FontInstallRow* pRow) {
  pRow->dwFlags &= ~kFontInRightList;
  if (pRow->dwFlags & kFontInFile) {
    pRow->dwFlags |= kFontToRemove | kFontInLeftList;
    return;
  }
  pRow->dwFlags &= ~kFontToAdd;
  if (pRow->pszFolder && kv_wcscmp(pRow->pszFolder, pContext->szFolder) == 0) {
    pRow->dwFlags |= kFontInLeftList;
  } else {
    UnlinkRow(pContext, pRow);
  }
}

void RemoveFontSelection(FontInstallerContext* pContext) {
  for (const std::u16string& name : SelectedTexts(pContext->hInstalledList))
    if (FontInstallRow* row = FindFontRow(pContext, name.c_str())) RemoveFontRow(pContext, row);
  FillFontLists(pContext);
  SetFocus(pContext->hInstalledList);
}

void BrowseFontFolder(FontInstallerContext* pContext) {
  WCHAR title[kResStringChars];
  LoadText(pContext, IDS_CHOOSE_FOLDER, u"Choose a Folder:", title);
  WCHAR display[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = pContext->hDialog;
  info.pszDisplayName = display;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return;
  WCHAR folder[MAX_PATH] = {};
  const BOOL got = SHGetPathFromIDListW(chosen, folder);
  ILFree(chosen);
  if (!got) return;
  SetWindowTextW(pContext->hFolderEdit, folder);
  SetFontFolder(pContext, folder);
  ScanFontFolder(pContext);
  FillFontLists(pContext);
}

INT_PTR CALLBACK FontInstallDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    auto* context = reinterpret_cast<FontInstallerContext*>(lParam);
    if (!context || !context->pFontInstParam) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
    CacheFontInstallControls(context, hDlg);
    SetFontInstallerLabels(context);
    context->pRows = nullptr;
    context->szFolder[0] = 0;
    SendMessageW(context->hFolderEdit, EM_LIMITTEXT, kCchFolderEdit, 0);
    if (LoadInstalledFonts(context)) FillFontLists(context);
    context->bReadOnly = !IsLocalPrinter(context->pFontInstParam->hPrinter);
    EnableWindow(context->hAddButton, FALSE);
    EnableWindow(context->hRemoveButton, FALSE);
    return TRUE;
  }
  auto* context = reinterpret_cast<FontInstallerContext*>(GetWindowLongPtrW(hDlg, DWLP_USER));
  if (!context) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (uMsg != WM_COMMAND) return FALSE;
  const WORD id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  switch (id) {
    case IDC_LIST1:
    case IDC_LIST2:
      if (code == LBN_SELCHANGE && !context->bReadOnly) {
        const bool left = id == IDC_LIST1;
        HWND list = left ? context->hFontList : context->hInstalledList;
        EnableWindow(left ? context->hAddButton : context->hRemoveButton, SendMessageW(list, LB_GETSELCOUNT, 0, 0) > 0);
      }
      return TRUE;
    case IDC_BUTTON_ADD:
      if (code == BN_CLICKED && !context->bReadOnly) AddSelection(context);
      return TRUE;
    case IDC_BUTTON_REMOVE:
      if (code == BN_CLICKED && !context->bReadOnly) RemoveFontSelection(context);
      return TRUE;
    case IDC_BUTTON_BROWSE:
      if (code == BN_CLICKED) BrowseFontFolder(context);
      return TRUE;
    case IDOK:
      if (GetFocus() == context->hFolderEdit) {
        TakeTypedFolder(context);
      } else {
        EndFontInstaller(context, hDlg, IDOK);
      }
      return TRUE;
    case IDCANCEL:
      EndFontInstaller(context, hDlg, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}
