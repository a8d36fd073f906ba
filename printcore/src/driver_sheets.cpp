/*
 * Runs a printer driver's property sheets as a function that is called again for each reason. INIT
 * builds a Sheet with the driver, a device mode and an option tree, registers the tree's page and
 * a page function for each plug-in, and leaves the Sheet in UserData, where the later calls find
 * it. While the pages are open, TreeCallback passes item changes to the tree and to the plug-in
 * callback. A positive SET_RESULT goes to Applied, and DESTROY hands the last applied device mode
 * to the caller and frees the Sheet.
 */
#include "printcore/driver_sheets.h"

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/debugapi.h"
#include "platform/devmode.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/oemdata.h"
#include "platform/printoem.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "printcore/driver_devmode.h"
#include "printcore/printer_driver.h"

namespace kv::printcore {
namespace {

// One sheet of the driver, from INIT to DESTROY (PROPSHEETUI_INFO.UserData).
struct Sheet {
  TreeKind kind = TreeKind::Document;
  // The caller's header, held as a pointer from INIT to DESTROY, so it has to outlive the sheet.
  // It stays null for a device sheet, and Destroy then writes nothing back.
  PDOCUMENTPROPERTYHEADER document = nullptr;
  // Cleared for a device sheet opened with DPS_NOPERMISSION; a document sheet leaves it true.
  bool mayChange = true;
  HANDLE printer = nullptr;
  std::u16string name;
  std::u16string caption;
  HINSTANCE module = nullptr;
  std::unique_ptr<PrinterDriver> driver;
  // The device mode the sheet edits, written from the tree's selections (which are the
  // sheet's) when something is applied; plug-ins write into it.
  std::vector<uint8_t> dm;
  std::unique_ptr<OptionTree> tree;
  COMPROPSHEETUI cps{};
  std::deque<OEMUIPSPARAM> params;  // one per plug-in, at addresses that stay
  // The public part as the tree's selections were last written into it: a field that
  // differs from it now was written by a plug-in.
  DEVMODEW written{};
  bool applied = false;
  std::vector<uint8_t> out;  // the device mode as it stood at the last apply

  ~Sheet() {
    // The tree's items and heap go before the plug-ins that filled them.
    tree.reset();
    driver.reset();
  }
};

// The return value tells the caller to look at the thread's last error, so nothing may change that
// error between the two lines.
LONG Fail(DWORD error) {
  SetLastError(error);
  return ERR_CPSUI_GETLASTERROR;
}

// Asks for the size first and then for the record. An empty vector stands for failure, and callers
// compare its size with the structure before they cast. The strings of a record lie in the same
// buffer, so they have to be copied or used while the vector lives.
std::vector<uint8_t> Record(HANDLE printer, DWORD level, bool driver) {
  DWORD needed = 0;
  if (driver)
    GetPrinterDriverW(printer, nullptr, level, nullptr, 0, &needed);
  else
    GetPrinterW(printer, level, nullptr, 0, &needed);
  std::vector<uint8_t> buffer(needed);
  const BOOL ok = needed != 0 && (driver ? GetPrinterDriverW(printer, nullptr, level, buffer.data(), needed, &needed)
                                         : GetPrinterW(printer, level, buffer.data(), needed, &needed));
  if (!ok) buffer.clear();
  return buffer;
}

std::u16string PrinterName(HANDLE printer, LPCWSTR given) {
  // A name given by the caller wins, and the printer is asked only when it is null or empty.
  if (given != nullptr && *given != 0) return given;
  std::vector<uint8_t> info = Record(printer, 4, false);
  if (info.size() < sizeof(PRINTER_INFO_4W)) return {};
  LPCWSTR name = reinterpret_cast<const PRINTER_INFO_4W*>(info.data())->pPrinterName;
  return name != nullptr ? name : u"";
}

// The driver's user-interface module, whose strings the tree's texts name.
HINSTANCE DriverModule(HANDLE printer) {
  std::vector<uint8_t> info = Record(printer, 2, true);
  HMODULE module = nullptr;
  if (info.size() >= sizeof(DRIVER_INFO_2W)) {
    LPCWSTR config = reinterpret_cast<const DRIVER_INFO_2W*>(info.data())->pConfigFile;
    // GetModuleHandleW finds a module that is already loaded and loads nothing. When the
    // configuration file is not in the process, the process's own module is returned instead.
    if (config != nullptr) module = GetModuleHandleW(config);
  }
  return module != nullptr ? module : GetModuleHandleW(nullptr);
}

// Pages are processed on the host unless the printer prints to a file.
bool HostProcessing(HANDLE printer) {
  std::vector<uint8_t> info = Record(printer, 2, false);
  // A printer whose record cannot be read counts as processed on the host, the same answer as for
  // a port other than FILE:.
  if (info.size() < sizeof(PRINTER_INFO_2W)) return true;
  LPCWSTR port = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPortName;
  return port == nullptr || std::u16string_view(port) != u"FILE:";
}

// Null until INIT has succeeded and again after DESTROY, so callers test the result.
Sheet* Of(PPROPSHEETUI_INFO info) { return reinterpret_cast<Sheet*>(info->UserData); }

// The font installer's button: the first plug-in's font installer runs over the sheet
// for the printer, and may change the fonts when the user may change the printer.
void RunFontInstaller(Sheet& sheet, HWND owner) {
  const std::vector<std::unique_ptr<Plugin>>& plugins = sheet.driver->plugins();
  if (plugins.empty()) return;
  Plugin& plugin = *plugins.front();
  OEMFONTINSTPARAM param{};
  param.cbSize = sizeof(OEMFONTINSTPARAM);
  param.hPrinter = sheet.printer;
  param.hModule = plugin.module();
  param.hHeap = sheet.tree->heap().handle();
  param.dwFlags = sheet.mayChange ? FG_CANCHANGE : 0;
  // E_NOTIMPL is the one answer that is acted on, and it only leaves a line in the debug output.
  if (plugin.ui()->FontInstallerDlgProc(owner, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&param)) == E_NOTIMPL)
    OutputDebugStringW(u"UNIDRVUI: the plug-in leaves the soft fonts to the core driver, which installs none\n");
}

// The item callback of the driver's tree page.
LONG CALLBACK TreeCallback(PCPSUICBPARAM p) {
  auto* sheet = reinterpret_cast<Sheet*>(p->UserData);
  if (sheet == nullptr || !sheet->tree) return CPSUICB_ACTION_NONE;
  OptionTree& tree = *sheet->tree;
  // The button is handled completely here, and the plug-in's item callback does not hear of it.
  if (p->Reason == CPSUICB_REASON_PUSHBUTTON && p->pCurItem != nullptr && p->pCurItem == tree.SoftFontsItem()) {
    RunFontInstaller(*sheet, p->hDlg);
    return CPSUICB_ACTION_NONE;
  }
  LONG own = CPSUICB_ACTION_NONE;
  if ((p->Reason == CPSUICB_REASON_SEL_CHANGED || p->Reason == CPSUICB_REASON_ECB_CHANGED) &&
      tree.IndexOf(p->pCurItem) >= 0) {
    // Accepted or put back, the items' marks may have changed.
    tree.TakeSheetChange(p->pCurItem);
    own = CPSUICB_ACTION_OPTIF_CHANGED;
  }
  POEMCUIPPARAM param = tree.param();
  // Called after TakeSheetChange, so the plug-in sees a tree that has already taken the user's
  // change.
  const LONG plugin = param->OEMCUIPCallback != nullptr ? param->OEMCUIPCallback(p, param) : CPSUICB_ACTION_NONE;
  // The plug-in's answer replaces the tree's own. After a selection change own is OPTIF_CHANGED,
  // and it is returned only when the plug-in answers NONE or has no callback.
  return plugin != CPSUICB_ACTION_NONE ? plugin : own;
}

// Page function registered once for each plug-in. The Plugin is found through pOemEntry of the
// OEMUIPSPARAM that Init passed as lParamInit, and kDocument picks which of its two sheet methods
// runs. A success code becomes 1 and a failure -1.
template <bool kDocument>
LONG CALLBACK PluginSheets(PPROPSHEETUI_INFO info, LPARAM lParam) {
  auto* param = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
  auto* plugin = param != nullptr ? static_cast<Plugin*>(param->pOemEntry) : nullptr;
  if (plugin == nullptr) return -1;
  const HRESULT hr = kDocument ? plugin->ui()->DocumentPropertySheets(info, lParam)
                               : plugin->ui()->DevicePropertySheets(info, lParam);
  return SUCCEEDED(hr) ? 1 : -1;
}

// Builds the whole sheet under a unique_ptr, so an early return frees everything made so far and
// leaves UserData untouched. The order matters: the driver comes first, then the device mode from
// it, then the tree over that device mode, and last the pages that point into all three.
LONG Init(PPROPSHEETUI_INFO info, TreeKind kind) {
  auto sheet = std::make_unique<Sheet>();
  sheet->kind = kind;
  if (kind == TreeKind::Document) {
    auto* dph = reinterpret_cast<PDOCUMENTPROPERTYHEADER>(info->lParamInit);
    // The size is checked before the other fields are read, because a shorter header may not
    // contain them.
    if (dph == nullptr || dph->cbSize < sizeof(DOCUMENTPROPERTYHEADER)) return Fail(ERROR_INVALID_PARAMETER);
    sheet->document = dph;
    sheet->printer = dph->hPrinter;
    sheet->name = PrinterName(dph->hPrinter, dph->pszPrinterName);
  } else {
    auto* dph = reinterpret_cast<PDEVICEPROPERTYHEADER>(info->lParamInit);
    if (dph == nullptr || dph->cbSize < sizeof(DEVICEPROPERTYHEADER)) return Fail(ERROR_INVALID_PARAMETER);
    sheet->printer = dph->hPrinter;
    sheet->name = PrinterName(dph->hPrinter, dph->pszPrinterName);
    sheet->mayChange = (dph->Flags & DPS_NOPERMISSION) == 0;
  }
  if (sheet->printer == nullptr) return Fail(ERROR_INVALID_HANDLE);
  sheet->driver = PrinterDriver::Open(sheet->printer, sheet->name, nullptr);
  if (!sheet->driver) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
  PrinterDriver& driver = *sheet->driver;
  // The printer's device mode is the base, and the caller's input, when there is one, is merged
  // over it.
  if (!driver.PrinterDevmode(sheet->dm)) return Fail(ERROR_GEN_FAILURE);
  if (sheet->document != nullptr && (sheet->document->fMode & DM_IN_BUFFER) != 0 && sheet->document->pdmIn != nullptr &&
      !driver.MergeDevmode(sheet->dm, sheet->document->pdmIn, SIZE_MAX))
    return Fail(ERROR_INVALID_PARAMETER);

  const std::vector<std::unique_ptr<Plugin>>& plugins = driver.plugins();
  TreeOptions options;
  options.printer = sheet->printer;
  options.printerName = sheet->name;
  // From here on the tree options, and later the plug-in parameters, point into the storage of dm.
  // The vector must not be resized or replaced until the sheet is destroyed, so later writes go
  // into it in place.
  options.publicDevmode = reinterpret_cast<PDEVMODEW>(sheet->dm.data());
  options.flags = sheet->document != nullptr ? sheet->document->fMode : 0;
  options.hostProcessing = HostProcessing(sheet->printer);
  if (!plugins.empty()) {
    options.pluginModule = plugins.front()->module();
    // A plug-in without private device mode data leaves pluginDevmode at its default; offset 0 is
    // the first plug-in's part.
    if (plugins.front()->devmodeSize() != 0) options.pluginDevmode = sheet->dm.data() + driver.PluginOffset(0);
  }
  sheet->tree = driver.core().OpenTree(kind, options, driver.SettingsOf(sheet->dm));
  // The baseline starts as the device mode the tree was opened from, so the first apply sees what
  // plug-ins have written since.
  std::memcpy(&sheet->written, sheet->dm.data(), sizeof(DEVMODEW));
  // The tree has room for one plug-in's items: the first one's.
  if (!plugins.empty()) {
    Plugin* first = plugins.front().get();
    // The lambda keeps a plain pointer. It stays valid because the driver owns the plug-in and
    // ~Sheet drops the tree before the driver.
    sheet->tree->AddPluginItems([first](DWORD mode, POEMCUIPPARAM param) { return first->ui()->CommonUIProp(mode, param); });
  }

  sheet->module = DriverModule(sheet->printer);
  sheet->caption = sheet->name + (kind == TreeKind::Document ? u" Printing Preferences" : u" Properties");
  OptionTree& tree = *sheet->tree;
  COMPROPSHEETUI& cps = sheet->cps;
  cps.cbSize = sizeof(COMPROPSHEETUI);
  // Without this flag the page is shown for reading and its values cannot be changed.
  cps.Flags = sheet->mayChange ? CPSUIF_UPDATE_PERMISSION : 0;
  cps.hInstCaller = sheet->module;
  // The strings handed to the interface are copied to the tree's heap, so they last as long as the
  // items they are shown with.
  cps.pCallerName = tree.heap().Copy(sheet->name);
  // TreeCallback gets the Sheet back from this field, since it is not given the PROPSHEETUI_INFO.
  cps.UserData = reinterpret_cast<ULONG_PTR>(sheet.get());
  const std::u16string& help = driver.core().description().helpFile;
  cps.pHelpFile = help.empty() ? nullptr : tree.heap().Copy(help);
  cps.pfnCallBack = TreeCallback;
  cps.pOptItem = tree.items();
  // Counted after AddPluginItems, so the plug-in's items are part of the page.
  cps.cOptItem = static_cast<WORD>(tree.driverItemCount() + tree.pluginItemCount());
  cps.pDlgPage = kind == TreeKind::Document ? CPSUI_PDLGPAGE_DOCPROP : CPSUI_PDLGPAGE_PRINTERPROP;
  cps.pOptItemName = tree.heap().Copy(kind == TreeKind::Document ? u"Document Options" : u"Device Options");
  LONG added = 0;
  // Zero means that the page was not added. The Sheet is then freed on return, as UserData has not
  // been set yet.
  if (info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&cps),
                            reinterpret_cast<LPARAM>(&added)) == 0)
    return Fail(ERROR_INVALID_DATA);

  for (size_t i = 0; i < plugins.size(); ++i) {
    OEMUIPSPARAM& p = sheet->params.emplace_back();
    p.cbSize = sizeof(OEMUIPSPARAM);
    p.poemuiobj = tree.uiObject();
    p.hPrinter = sheet->printer;
    p.pPrinterName = sheet->name.data();
    p.hModule = plugins[i]->module();
    p.hOEMHeap = tree.heap().handle();
    p.pPublicDM = reinterpret_cast<PDEVMODEW>(sheet->dm.data());
    p.pOEMDM = plugins[i]->devmodeSize() != 0 ? sheet->dm.data() + driver.PluginOffset(i) : nullptr;
    // The same mode flags as the tree got: fMode for a document sheet and 0 for a device sheet.
    p.dwFlags = options.flags;
    p.pOemEntry = plugins[i].get();
    // A plug-in whose sheets answer that they add nothing is left out by the interface.
    auto fn = kind == TreeKind::Document ? PluginSheets<true> : PluginSheets<false>;
    info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PFNPROPSHEETUIW, reinterpret_cast<LPARAM>(fn),
                          reinterpret_cast<LPARAM>(&p));
  }
  // The answer is cancel until a SET_RESULT call applies something.
  info->Result = CPSUI_CANCEL;
  // Ownership passes to UserData as the last step, and Destroy takes it back. A failing return
  // added after this line would leak the Sheet or leave it registered.
  info->UserData = reinterpret_cast<ULONG_PTR>(sheet.release());
  return 1;
}

// A plug-in may write public fields of the device mode itself: the tree's selections
// follow what it wrote.
void TakePluginWrites(Sheet& sheet) {
  // Compares the public part as last written with the one in dm now and puts the differences into
  // the tree's settings. The items are synchronised only when something differed.
  if (TakePublicChanges(sheet.driver->core().description(), sheet.written,
                        *reinterpret_cast<const DEVMODEW*>(sheet.dm.data()), sheet.tree->settings()))
    sheet.tree->SyncItemsFromSettings();
}

// Something was applied: the document sheet keeps the device mode as it now stands, the
// device sheet hands its settings to the printer.
void Applied(Sheet& sheet) {
  sheet.applied = true;
  if (sheet.kind == TreeKind::Device) {
    // A device sheet leaves out empty, so Destroy has no device mode to copy for it.
    sheet.tree->Commit();
    return;
  }
  // This has to come before the store. If a plug-in changed a public field from 1 to 3, written
  // still says 1 and dm says 3; storing first would put the tree's old 1 back over the 3.
  TakePluginWrites(sheet);
  StoreSettingsInDevmode(sheet.driver->core().description(), sheet.tree->settings(),
                         reinterpret_cast<DEVMODEW*>(sheet.dm.data()), sheet.dm.size());
  // Moves the baseline forward. Without it the next apply would take the values just stored for
  // writes of a plug-in.
  std::memcpy(&sheet.written, sheet.dm.data(), sizeof(DEVMODEW));
  // A copy, so that what plug-ins write into dm after this apply is not handed out unless it is
  // applied too.
  sheet.out = sheet.dm;
}

LONG Destroy(PPROPSHEETUI_INFO info) {
  // Takes the Sheet back from UserData, so every return below frees it. UserData is cleared at
  // once, and a second DESTROY finds null and returns 1.
  std::unique_ptr<Sheet> sheet(Of(info));
  info->UserData = 0;
  if (!sheet) return 1;
  PDOCUMENTPROPERTYHEADER dph = sheet->document;
  if (sheet->applied && dph != nullptr && !sheet->out.empty()) {
    if ((dph->fMode & DM_OUT_BUFFER) != 0 && dph->pdmOut != nullptr) {
      // A buffer that is too small is left untouched. The result turns to cancel, and the
      // DM_OUT_DEFAULT step below is skipped as well.
      if (dph->cbOut >= sheet->out.size()) {
        std::memcpy(dph->pdmOut, sheet->out.data(), sheet->out.size());
      } else {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        info->Result = CPSUI_CANCEL;
        return 1;
      }
    }
    if ((dph->fMode & DM_OUT_DEFAULT) != 0) {
      // Level 9 is the user's own default device mode for the printer, not the one shared by all
      // users.
      PRINTER_INFO_9W user{reinterpret_cast<LPDEVMODEW>(sheet->out.data())};
      SetPrinterW(sheet->printer, 9, reinterpret_cast<LPBYTE>(&user), 0);
    }
  }
  // Depends on applied and not on the last button: Apply followed by Cancel still ends as
  // CPSUI_OK, with the device mode of that Apply.
  info->Result = sheet->applied ? CPSUI_OK : CPSUI_CANCEL;
  return 1;
}

// Dispatches one call of the interface by its reason. INIT creates the Sheet; the header and
// result calls answer -1 without one, as do unknown reasons, while DESTROY accepts its absence.
LONG Sheets(PPROPSHEETUI_INFO info, LPARAM lParam, TreeKind kind) {
  if (info == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  Sheet* sheet = Of(info);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      return Init(info, kind);
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam);
      if (sheet == nullptr || header == nullptr) return -1;
      // The title is used exactly as given, since caption already ends in its own suffix.
      header->Flags = PSUIHDRF_EXACT_PTITLE;
      // Points into the Sheet's own string, which does not change after INIT and lives until
      // DESTROY.
      header->pTitle = sheet->caption.data();
      header->hInst = sheet->module;
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT: {
      auto* result = reinterpret_cast<PSETRESULT_INFO>(lParam);
      if (sheet == nullptr || result == nullptr) return -1;
      // CPSUI_CANCEL is 0, so a cancelled sheet passes without an apply and keeps whatever result
      // an earlier apply set.
      if (result->Result > 0) {
        Applied(*sheet);
        info->Result = CPSUI_OK;
      }
      return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
      return Destroy(info);
    default:
      return -1;
  }
}

}  // namespace

LONG DocumentSheet(PPROPSHEETUI_INFO info, LPARAM lParam) { return Sheets(info, lParam, TreeKind::Document); }
LONG DeviceSheet(PPROPSHEETUI_INFO info, LPARAM lParam) { return Sheets(info, lParam, TreeKind::Device); }

}  // namespace kv::printcore
