// Showing a rule pop-up by its kind: an asynchronous message-box request on the printer's
// notification channel (Windows Vista and later), a message box, or a dialog of KVEVTLIB.
#include "core/async_ui_request.h"
#include "core/driver_utility.h"
#include "platform/heap.h"
#include "platform/modules.h"
#include "platform/procinfo.h"
#include "platform/winuser.h"
#include "platform/winspool.h"
#include "rules/xml_helper.h"
#include "rules/xml_node_text.h"
#include "rules/xml_popup_request.h"

namespace {

constexpr WCHAR kEventLibraryName[] = u"KVEVTLIB.DLL";
constexpr WCHAR kResourceModuleName[] = u"KVDLGLIB.DLL";
constexpr int kTitleChars = 256;

bool IsVistaOrLater() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  return GetVersionExW(&version) && version.dwMajorVersion >= 6;
}

// The printer's name (PRINTER_INFO_4W) in a local-heap buffer the caller frees; null
// when the spooler does not give it.
PRINTER_INFO_4W* ReadPrinterInfo4(HANDLE hPrinter) {
  DWORD needed = 0;
  GetPrinterW(hPrinter, 4, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_4W)) return nullptr;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, needed));
  if (!buffer) return nullptr;
  if (!GetPrinterW(hPrinter, 4, buffer, needed, &needed) ||
      !reinterpret_cast<PRINTER_INFO_4W*>(buffer)->pPrinterName) {
    LocalFree(buffer);
    return nullptr;
  }
  return reinterpret_cast<PRINTER_INFO_4W*>(buffer);
}

}  // namespace

void CHelperXml::ShowWarning(HANDLE hPrinter) {
  WarningDialogInfo& info = m_WarningInfo;
  if (info.dwShow != 1) return;
  WCHAR title[kTitleChars];
  LoadPopupString(hPrinter, info.dwTitleId, title, kTitleChars);

  switch (info.dwKind) {
    case WARNING_KIND_MESSAGE_BOX:
      if (IsVistaOrLater()) {
        // Shown on the user's desktop by the print system, also when this process has none.
        PRINTER_INFO_4W* printer = ReadPrinterInfo4(hPrinter);
        auto* document = static_cast<LPWSTR>(LocalAlloc(LPTR, (kPopupRequestChars + 1) * sizeof(WCHAR)));
        if (printer && document) {
          size_t length = BuildPopupRequestDocument(title, info.szMessage, info.dwButtonFlags, document);
          BOOL accepted = SendAsyncUIRequest(printer->pPrinterName, u"bidi", document,
                                             static_cast<DWORD>((length + 1) * sizeof(WCHAR)));
          m_dwLastPopupAnswer = accepted ? kPopupAnswerOk : kPopupAnswerCancel;
        }
        if (document) LocalFree(document);
        if (printer) LocalFree(printer);
      } else {
        m_dwLastPopupAnswer = static_cast<DWORD>(
            MessageBoxW(GetForegroundWindow(), info.szMessage, title, info.dwButtonFlags | info.dwIconFlags));
      }
      break;
    case WARNING_KIND_MODAL_DIALOG:
    case WARNING_KIND_MODELESS_DIALOG: {
      CDriverUtility utility;
      LPWSTR pszPath = nullptr;
      if (!utility.GetDriverDirFilePath(hPrinter, &pszPath, kEventLibraryName)) break;
      HMODULE hLibrary = LoadLibraryW(pszPath);
      LocalFree(pszPath);
      if (!hLibrary) break;
      CallShowWarningDialog(hPrinter, &info, hLibrary);
      FreeLibrary(hLibrary);
      break;
    }
    default:
      break;
  }
}

void CHelperXml::CallShowWarningDialog(HANDLE hPrinter, WarningDialogInfo* pInfo, HMODULE hEventLibrary) {
  if (!pInfo || !hEventLibrary) return;
  CDriverUtility utility;
  LPWSTR pszPath = nullptr;
  if (utility.GetDriverDirFilePath(hPrinter, &pszPath, kResourceModuleName)) {
    CopyTextCut(pInfo->szModule, kWarningModuleChars, pszPath);
    LocalFree(pszPath);
  }
  auto pfnShow = reinterpret_cast<PFN_IShowWarningDialog>(GetProcAddress(hEventLibrary, "IShowWarningDialog"));
  if (!pfnShow) return;
  m_dwLastPopupAnswer = pfnShow(hPrinter, *pInfo);
}
