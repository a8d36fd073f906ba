/*
 * Passes printer, driver, upgrade and document events on to the plug-ins of a driver. Each
 * exported function wraps a body in a catch-all; the body opens or creates the driver for that one
 * call, asks its plug-ins in turn and combines their answers into one result. No state is kept
 * here between calls. The query for a document event filter is handled apart, because the
 * plug-ins' lists must be merged into the caller's buffer.
 */
#include "printcore/driver_events.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/lasterror.h"
#include "platform/winspool.h"
#include "printcore/printer_driver.h"

namespace kv::printcore {

namespace {

// Closes the handle on every way out, including an exception.
struct OpenedPrinter {
  HANDLE h = nullptr;
  ~OpenedPrinter() {
    if (h != nullptr) ClosePrinter(h);
  }
};

// The handle belongs to the caller's OpenedPrinter. Callers declare that before the driver, so the
// driver is destroyed first and the handle closed after it.
std::unique_ptr<PrinterDriver> DriverOfPrinter(LPCWSTR name, OpenedPrinter& printer) {
  if (name == nullptr || !OpenPrinterW(name, &printer.h, nullptr)) return nullptr;
  return PrinterDriver::Open(printer.h, name, nullptr);
}

template <typename Call>
BOOL EachPlugin(PrinterDriver& driver, Call call) {
  // A failure is remembered but doesn't keep later plug-ins from being called. E_NOTIMPL counts as
  // success, and so does having no plug-ins.
  BOOL ok = TRUE;
  for (const auto& plugin : driver.plugins()) {
    const HRESULT hr = call(*plugin);
    if (FAILED(hr) && hr != E_NOTIMPL) ok = FALSE;
  }
  return ok;
}

BOOL PrinterEventBody(LPWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) {
  OpenedPrinter printer;
  auto driver = DriverOfPrinter(pPrinterName, printer);
  if (!driver) return FALSE;
  return EachPlugin(*driver, [&](Plugin& p) { return p.ui()->PrinterEvent(pPrinterName, iDriverEvent, dwFlags, lParam); });
}

BOOL DriverEventBody(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  // Another level, or a driver without these file names, gives nothing to load plug-ins from, so
  // the event is passed over as a success.
  if (dwLevel != 3 || pDriverInfo == nullptr) return TRUE;
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(pDriverInfo);
  if (info->pConfigFile == nullptr || info->pDataFile == nullptr) return TRUE;
  DriverFiles files;
  files.configFile = info->pConfigFile;
  files.dataFile = info->pDataFile;
  // The names lie end to end, each with its own terminator, and an empty name closes the list.
  for (LPCWSTR p = info->pDependentFiles; p != nullptr && *p != 0; p += std::char_traits<char16_t>::length(p) + 1)
    files.dependentFiles.emplace_back(p);
  // No printer: the driver itself is installed or removed.
  auto driver = PrinterDriver::Create(nullptr, u"", files, nullptr);
  if (!driver) return FALSE;
  return EachPlugin(*driver, [&](Plugin& p) { return p.ui()->DriverEvent(dwDriverEvent, dwLevel, pDriverInfo, lParam); });
}

BOOL UpgradePrinterBody(DWORD dwLevel, LPBYTE pDriverUpgradeInfo) {
  if (pDriverUpgradeInfo == nullptr) return FALSE;
  LPCWSTR name = reinterpret_cast<const DRIVER_UPGRADE_INFO_1W*>(pDriverUpgradeInfo)->pPrinterName;
  OpenedPrinter printer;
  auto driver = DriverOfPrinter(name, printer);
  if (!driver) return FALSE;
  return EachPlugin(*driver, [&](Plugin& p) { return p.ui()->UpgradePrinter(dwLevel, pDriverUpgradeInfo); });
}

INT DocumentEventBody(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  if (hPrinter == nullptr) return DOCUMENTEVENT_FAILURE;
  auto driver = PrinterDriver::Open(hPrinter, u"", nullptr);
  if (!driver) return DOCUMENTEVENT_FAILURE;
  if (iEsc == DOCUMENTEVENT_QUERYFILTER) {
    auto* filter = static_cast<PDOCEVENT_FILTER>(pvOut);
    // Also keeps the subtraction below from wrapping around.
    if (filter == nullptr || cbOut < offsetof(DOCEVENT_FILTER, aDocEventCall)) return DOCUMENTEVENT_UNSUPPORTED;
    // The smaller of what the caller claims and what its bytes can hold: 16 claimed elements with
    // bytes for 10 give 10.
    const UINT room = std::min<UINT>(filter->cElementsAllocated,
                                     static_cast<UINT>((cbOut - offsetof(DOCEVENT_FILTER, aDocEventCall)) / sizeof(DWORD)));
    std::vector<DWORD> wanted;
    bool answered = false;
    UINT needed = 0;
    for (const auto& plugin : driver->plugins()) {
      if (plugin->ui2() == nullptr) return DOCUMENTEVENT_UNSUPPORTED;  // it would miss events
      // Each plug-in gets a zeroed block of its own, so no answer overwrites another and the merge
      // can drop duplicates.
      std::vector<BYTE> block(offsetof(DOCEVENT_FILTER, aDocEventCall) + room * sizeof(DWORD), 0);
      auto* own = reinterpret_cast<PDOCEVENT_FILTER>(block.data());
      own->cbSize = static_cast<UINT>(block.size());
      own->cElementsAllocated = room;
      INT result = 0;
      if (plugin->ui2()->DocumentEvent(hPrinter, hdc, iEsc, cbIn, pvIn, static_cast<ULONG>(block.size()), own,
                                       &result) != S_OK ||
          result != DOCUMENTEVENT_SUCCESS)
        return DOCUMENTEVENT_UNSUPPORTED;
      answered = true;
      needed = std::max(needed, own->cElementsNeeded);
      for (UINT i = 0; i < own->cElementsReturned && i < room; ++i)
        if (std::find(wanted.begin(), wanted.end(), own->aDocEventCall[i]) == wanted.end())
          wanted.push_back(own->aDocEventCall[i]);
    }
    // Without plug-ins there is no filter to report.
    if (!answered) return DOCUMENTEVENT_UNSUPPORTED;
    const UINT written = std::min<UINT>(room, static_cast<UINT>(wanted.size()));
    std::copy_n(wanted.begin(), written, filter->aDocEventCall);
    // Lets the caller see that its array was too small. With room for 4, answers of 1, 2, 3 and 3,
    // 4, 5 merge to five events: 4 are written and 5 reported as needed.
    filter->cElementsNeeded = std::max<UINT>(needed, static_cast<UINT>(wanted.size()));
    filter->cElementsReturned = written;
    return DOCUMENTEVENT_SUCCESS;
  }
  // Every plug-in that has the second interface sees the event, even after another failed, and all
  // share the caller's output buffer. One failure makes the whole answer a failure.
  INT answer = DOCUMENTEVENT_SUCCESS;
  for (const auto& plugin : driver->plugins()) {
    if (plugin->ui2() == nullptr) continue;
    INT result = DOCUMENTEVENT_SUCCESS;
    const HRESULT hr = plugin->ui2()->DocumentEvent(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, &result);
    if ((FAILED(hr) && hr != E_NOTIMPL) || result == DOCUMENTEVENT_FAILURE) answer = DOCUMENTEVENT_FAILURE;
  }
  return answer;
}

}  // namespace

// The entry points: nothing thrown may leave them.
BOOL PrinterEvent(LPWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) {
  try {
    return PrinterEventBody(pPrinterName, iDriverEvent, dwFlags, lParam);
  } catch (...) {
    // Whatever was thrown, the caller sees this one error code.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
}

BOOL DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  try {
    return DriverEventBody(dwDriverEvent, dwLevel, pDriverInfo, lParam);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
}

BOOL UpgradePrinter(DWORD dwLevel, LPBYTE pDriverUpgradeInfo) {
  try {
    return UpgradePrinterBody(dwLevel, pDriverUpgradeInfo);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
}

INT DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  try {
    return DocumentEventBody(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return DOCUMENTEVENT_FAILURE;
  }
}

}  // namespace kv::printcore
