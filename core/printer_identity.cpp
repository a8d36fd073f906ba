// The facts about the printer that the sheets gather when they are set up.
#include <initializer_list>

#include "core/oem_ui_plugin.h"
#include "core/resource_module.h"
#include "core/property_sheets.h"
#include "platform/heap.h"
#include "platform/version.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

void CopyField(LPWSTR pszField, LPCWSTR pszValue) {
  pszField[0] = 0;
  if (pszValue) StringCchCopyNW(pszField, 256, pszValue, 255);
}

// The file version of the resource module in the driver's directory; 0, 0 unreadable.
void ReadDialogLibraryVersion(CDriverUtility* pUtility, HANDLE hPrinter, PrinterInfoBlock* pInfo) {
  pInfo->dwDialogLibraryVersionMS = pInfo->dwDialogLibraryVersionLS = 0;
  LPWSTR path = nullptr;
  if (!pUtility->GetDriverDirFilePath(hPrinter, &path, u"KVDLGLIB.DLL") || !path) return;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  LPVOID block = size ? LocalAlloc(LPTR, size) : nullptr;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT cbFixed = 0;
  if (block && GetFileVersionInfoW(path, handle, size, block) &&
      VerQueryValueW(block, u"\\", reinterpret_cast<LPVOID*>(&fixed), &cbFixed) && fixed &&
      cbFixed >= sizeof(VS_FIXEDFILEINFO)) {
    pInfo->dwDialogLibraryVersionMS = fixed->dwFileVersionMS;
    pInfo->dwDialogLibraryVersionLS = fixed->dwFileVersionLS;
  }
  if (block) LocalFree(block);
  LocalFree(path);
}

}  // namespace

void CollectPrinterIdentity(COemUIPlugin* pPlugin, HANDLE hPrinter) {
  if (!pPlugin) return;
  PrinterInfoBlock* info = pPlugin->PrinterInfo();
  for (LPWSTR field : {info->szPort, info->szPrintProcessorFile, info->szReserved, info->szHelpFile,
                       info->szPrintProcessor, info->szServerName})
    field[0] = 0;
  CDriverUtility* utility = pPlugin->Utility();
  LPBYTE buffer = nullptr;
  if (hPrinter && utility->GetPrinterInfo2(hPrinter, &buffer)) {
    const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(buffer);
    CopyField(info->szPort, p2->pPortName);
    CopyField(info->szPrintProcessor, p2->pPrintProcessor);
    CopyField(info->szPrintProcessorFile, p2->pPrintProcessor);
    if (info->szPrintProcessorFile[0]) StringCchCatW(info->szPrintProcessorFile, 256, u".dll");
    info->dwAttributes = p2->Attributes;
    CopyField(info->szServerName, p2->pServerName);
    LocalFree(buffer);
  }
  LPWSTR help = nullptr;
  if (GetHelpFileName(utility, hPrinter, &help) && help) {
    CopyField(info->szHelpFile, help);
    LocalFree(help);
  }
  ReadDialogLibraryVersion(utility, hPrinter, info);
}
