// CommonUIProp: the prologue of every call, the document tree's first call and the
// epilogue; the second document call and the device calls are in their own files.
#include "core/common_ui_prop.h"

#include "config/process_key.h"
#include "core/common_ui_prop_internal.h"
#include "core/extension_events.h"
#include "core/plugin_seams.h"
#include "core/private_devmode.h"
#include "core/property_sheets.h"
#include "core/resource_data_files.h"
#include "core/resource_module.h"
#include "core/sheet_seams.h"
#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace setup_detail {

// Answers -1 when the value cannot be read, which keeps a missing entry apart from a recorded 0.
LONG InstallationState(HANDLE hPrinter) {
  DWORD value = 0;
  return ReadPrinterDword(hPrinter, u"InstallationComplete", &value) ? static_cast<LONG>(value) : -1;
}

// Needs exactly four bytes: a shorter value fails the size test, and a longer one makes
// GetPrinterDataW report ERROR_MORE_DATA. On failure *pdwValue is untouched, so the caller's
// default survives.
BOOL ReadPrinterDword(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwValue) {
  DWORD type = 0, cb = 0, value = 0;
  if (!hPrinter || GetPrinterDataW(hPrinter, pszName, &type, reinterpret_cast<LPBYTE>(&value), sizeof(value), &cb) !=
                       ERROR_SUCCESS ||
      cb < sizeof(value))
    return FALSE;
  *pdwValue = value;
  return TRUE;
}

bool HasPrinterData(HANDLE hPrinter, LPCWSTR pszName) {
  DWORD type = 0, cb = 0;
  if (!hPrinter) return false;
  // Asks with an empty buffer, so a value that holds data answers ERROR_MORE_DATA and one without
  // data ERROR_SUCCESS; both mean that it exists.
  const DWORD rc = GetPrinterDataW(hPrinter, pszName, &type, nullptr, 0, &cb);
  return rc == ERROR_MORE_DATA || rc == ERROR_SUCCESS;
}

// A null pszValue asks only whether the setting can be read; otherwise its text must match,
// ignoring case. The text is a local-heap copy and is freed here on both outcomes.
bool HasSetting(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszFeature, LPCWSTR pszValue) {
  LPWSTR setting = nullptr;
  if (pUtility->GetDriverSettingW(pParam, pszFeature, &setting) != kOptOk) return false;
  const bool ok = !pszValue || kv_wcsicmp(setting, pszValue) == 0;
  LocalFree(setting);
  return ok;
}

POPTITEM FindItem(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszFeature) {
  POPTITEM item = nullptr;
  return pUtility->FindDrvOptItemByKeyword(pParam, pszFeature, &item) == kOptOk ? item : nullptr;
}

// cbBlock counts bytes: 520 bytes hold 259 characters and the zero, and longer text is cut. A null
// text gives a zeroed block, a null heap gives null. The block belongs to the given heap and is
// not freed here.
LPWSTR HeapText(HANDLE hHeap, LPCWSTR pszText, DWORD cbBlock) {
  if (!hHeap) return nullptr;
  auto* text = static_cast<LPWSTR>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, cbBlock));
  if (text && pszText) StringCchCopyNW(text, cbBlock / sizeof(WCHAR), pszText, cbBlock / sizeof(WCHAR) - 1);
  return text;
}

}  // namespace setup_detail

using namespace setup_detail;

namespace {

// Runs after every successful call, including one that only asks for the item count, so its steps
// must bear repetition: setting the flag or writing the same path again changes nothing.
void Epilogue(SetupCall& call) {
  CFeatureUIHandler* handler = call.handler;
  CDriverUtility* utility = call.utility;
  POEMCUIPPARAM tree = call.plugin->KeptOptionTree();
  // A custom page size that the tree's switch turns off is not offered as a page size.
  if (handler->m_dwPdl == kPdlPostScript && tree == call.param) {
    POPTITEM custom = FindItem(utility, tree, u"PostScriptCustomPageSize");
    POPTITEM pageSize = FindItem(utility, tree, u"PageSize");
    LPWSTR* names = nullptr;
    DWORD count = 0;
    // The option names are matched to the item's options by position. With 12 names the custom
    // size must be the last, at index 11, and the item must have at least 12 options, which keeps
    // the index inside pOptParam.
    if (custom && custom->Sel == 0 && pageSize && pageSize->pOptType && pageSize->pOptType->pOptParam &&
        utility->GetOptionNameList(tree, u"PageSize", &names, &count, OEMCUIP_DOCPROP) == kOptOk && count > 0 &&
        names[count - 1] && kv_wcsicmp(names[count - 1], u"CustomPageSize") == 0 && count <= pageSize->pOptType->Count)
      pageSize->pOptType->pOptParam[count - 1].Flags |= OPTPF_HIDE;
    utility->FreePointerArray(reinterpret_cast<LPVOID*>(names), count);
  }
  // The ticket conversion of a new printer finds the plug-in by this value.
  if (InstallationState(call.param->hPrinter) == 1 && HasSetting(utility, call.param, u"VIREOSupported")) {
    LPWSTR path = nullptr;
    if (utility->GetDriverDirFilePath(call.param->hPrinter, &path, u"KVDRVUI.DLL") && path) {
      // The size is in bytes and includes the terminator: a path of 40 characters gives 82.
      SetPrinterDataW(call.param->hPrinter, u"ConvertTicketModule", REG_SZ, reinterpret_cast<LPBYTE>(path),
                      static_cast<DWORD>((kv_wcslen(path) + 1) * sizeof(WCHAR)));
      LocalFree(path);
    }
  }
}

}  // namespace

// Prepares the shared state first, then sets up the document or the device tree and finishes with
// Epilogue. Answers 1 on success and 0 for unusable arguments or a failed setup.
LONG HandleCommonUIProp(COemUIPlugin* pPlugin, DWORD dwMode, POEMCUIPPARAM pParam) {
  if (!pPlugin || !pPlugin->DevModeHelper() || (dwMode != OEMCUIP_DOCPROP && dwMode != OEMCUIP_PRNPROP) || !pParam)
    return 0;
  SetupCall call{pPlugin, pParam, pPlugin->Handler(), pPlugin->Utility(), false, false, false};
  CFeatureUIHandler* handler = call.handler;
  CDriverUtility* utility = call.utility;

  // A value other than 0 was settled earlier and is kept. For a driver that is not PostScript it
  // stays 0 here, and the next call tests again.
  if (handler->m_dwPdl == 0 && utility->IsPostScriptDriver(pParam->hPrinter)) handler->m_dwPdl = kPdlPostScript;
  {
    WCHAR driver[MAX_PATH] = {};
    LPBYTE info = nullptr;
    if (utility->QueryDriverInfo3(pParam->hPrinter, &info)) {
      // The name lies inside the info block, so it is copied before the block is freed. If the
      // query fails, the description is still looked for with an empty name.
      if (LPCWSTR name = reinterpret_cast<DRIVER_INFO_3W*>(info)->pName) StringCchCopyW(driver, MAX_PATH, name);
      LocalFree(info);
    }
    call.described = LoadExtensionDescription(pPlugin, pParam->hPrinter, driver) != FALSE;
  }
  // The plug-in keeps the module between calls; after a failed load the handle is still null and
  // the next call tries again.
  if (!pPlugin->m_hResourceModule) {
    utility->m_hResourceModule = nullptr;
    pPlugin->m_hResourceModule = LoadResourceModule(utility, pParam->hPrinter);
  }
  // Copied on every call, also when an earlier one loaded the module, so both holders match the
  // plug-in's handle.
  utility->m_hResourceModule = pPlugin->m_hResourceModule;
  handler->m_Utility.m_hResourceModule = pPlugin->m_hResourceModule;
  call.converting = IsProcessingVireo(utility) != FALSE;
  call.convertingDevmode = IsProcessingConvertDevmode(utility) != FALSE;
  SyncResourceDataFiles(utility, dwMode, pParam);
  CollectPrinterIdentity(pPlugin, pParam->hPrinter);

  OIEXT* help = pPlugin->TreeItemHelp();
  help->cbSize = sizeof(OIEXT);
  help->Flags = 0;
  help->hInstCaller = pPlugin->m_hResourceModule;
  // Without a heap or memory the help file pointer is null, and the call goes on.
  help->pHelpFile = HeapText(pParam->hOEMHeap, pPlugin->PrinterInfo()->szHelpFile, MAX_PATH * sizeof(WCHAR));

  LONG result = 1;
  if (dwMode == OEMCUIP_DOCPROP) {
    if (!pParam->pOEMOptItems)
      pParam->cOEMOptItems = kDocumentTreeItemCount;  // the first call only asks how many
    else
      result = SetUpDocumentTree(call);
  } else {
    // The flag is true while the caller has no item array yet, so one function serves both device
    // calls.
    result = SetUpDeviceTree(call, pParam->pOEMOptItems == nullptr);
  }
  // A failed setup leaves before Epilogue, so neither the page size options nor the printer's data
  // are touched there.
  if (result == 0) return 0;
  Epilogue(call);
  return 1;
}
