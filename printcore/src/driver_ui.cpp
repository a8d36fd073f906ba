/*
 * Implements the user-interface entry points of a printer driver: property sheets, device
 * capabilities and device mode conversion. The work is done in Body functions, or in the sheet
 * code when there is a page to show, and the exported functions around them turn exceptions into
 * error codes. Calls without a sheet open a PrinterDriver of their own, build a device mode in a
 * local vector and copy it out only when it is complete, so no state is kept between calls.
 */
#include "printcore/driver_ui.h"

#include <cstring>

#include "platform/devmode.h"
#include "platform/lasterror.h"
#include "platform/winspool.h"
#include "printcore/driver_sheets.h"
#include "printcore/printer_driver.h"

namespace kv::printcore {

namespace {

LONG Fail(DWORD error) {
  SetLastError(error);
  return ERR_CPSUI_GETLASTERROR;
}

// The printer's name from its handle when the caller gave none.
std::u16string PrinterName(HANDLE printer, LPCWSTR given) {
  if (given != nullptr && *given != 0) return given;
  DWORD needed = 0;
  GetPrinterW(printer, 4, nullptr, 0, &needed);
  // Also covers a failed size query, which leaves needed at 0.
  if (needed < sizeof(PRINTER_INFO_4W)) return {};
  std::vector<uint8_t> buffer(needed);
  if (!GetPrinterW(printer, 4, buffer.data(), needed, &needed)) return {};
  LPCWSTR name = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())->pPrinterName;
  return name != nullptr ? name : u"";
}

// Closes a printer opened for one call.
struct OpenedPrinter {
  HANDLE h = nullptr;
  // Closes the handle on every way out; a handle that was never opened is null and is left alone.
  ~OpenedPrinter() {
    if (h != nullptr) ClosePrinter(h);
  }
};

}  // namespace

static LONG DocumentPropertySheetsBody(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  // With a PROPSHEETUI_INFO this is a call about pages. Without one it shows nothing and only
  // works on device modes, with the header in lParam.
  if (pPSUIInfo != nullptr) return DocumentSheet(pPSUIInfo, lParam);
  auto* dph = reinterpret_cast<PDOCUMENTPROPERTYHEADER>(lParam);
  if (dph == nullptr || dph->cbSize < sizeof(DOCUMENTPROPERTYHEADER)) return Fail(ERROR_INVALID_PARAMETER);
  if (dph->hPrinter == nullptr) return Fail(ERROR_INVALID_HANDLE);
  std::string why;
  auto driver = PrinterDriver::Open(dph->hPrinter, PrinterName(dph->hPrinter, dph->pszPrinterName), &why);
  if (!driver) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
  // Mode 0 asks how many bytes a device mode needs, and the size itself is the return value.
  if (dph->fMode == 0) return static_cast<LONG>(driver->DevmodeSize());

  std::vector<uint8_t> dm;
  // The printer's settings are the base. DM_IN_BUFFER then lays the caller's device mode over them
  // before anything goes out.
  if (!driver->PrinterDevmode(dm)) return Fail(ERROR_GEN_FAILURE);
  if ((dph->fMode & DM_IN_BUFFER) != 0 && dph->pdmIn != nullptr &&
      !driver->MergeDevmode(dm, dph->pdmIn, SIZE_MAX))
    return Fail(ERROR_INVALID_PARAMETER);
  if ((dph->fMode & DM_OUT_BUFFER) != 0) {
    if (dph->pdmOut == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    // Checked before the copy, so a buffer that is too small is not partly filled.
    if (dph->cbOut < dm.size()) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(dph->pdmOut, dm.data(), dm.size());
  }
  if ((dph->fMode & DM_OUT_DEFAULT) != 0) {
    PRINTER_INFO_9W info{reinterpret_cast<LPDEVMODEW>(dm.data())};
    // SetPrinterW has already set the last error; going through Fail would replace it with another
    // one.
    if (!SetPrinterW(dph->hPrinter, 9, reinterpret_cast<LPBYTE>(&info), 0)) return ERR_CPSUI_GETLASTERROR;
  }
  return CPSUI_OK;
}

LONG DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  try {
    return DeviceSheet(pPSUIInfo, lParam);
  } catch (...) {
    // Whatever was thrown is reported as lack of memory, and no exception crosses into the caller.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return ERR_CPSUI_GETLASTERROR;
  }
}

static DWORD DeviceCapabilitiesBody(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, VOID* pvOutput, PDEVMODEW pDevMode) {
  if (hPrinter == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    // GDI_ERROR is the failure value of this call, because 0 can be a proper answer.
    return GDI_ERROR;
  }
  auto driver = PrinterDriver::Open(hPrinter, PrinterName(hPrinter, pDeviceName), nullptr);
  if (!driver) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return GDI_ERROR;
  }
  return driver->DeviceCapabilities(iDevCap, pvOutput, pDevMode);
}

static BOOL ConvertDevModeBody(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded, DWORD fMode) {
  if (pcbNeeded == nullptr || (fMode != CDM_DRIVER_DEFAULT && fMode != CDM_CONVERT) ||
      (fMode == CDM_CONVERT && pdmIn == nullptr)) {
    // CDM_CONVERT351 is turned away here with an error of its own; the other bad arguments share
    // one.
    SetLastError(fMode == CDM_CONVERT351 ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Declared before driver, so it is destroyed after it and the handle stays open for as long as
  // the driver may use it.
  OpenedPrinter printer;
  if (!OpenPrinterW(pPrinterName, &printer.h, nullptr)) return FALSE;
  auto driver = PrinterDriver::Open(printer.h, PrinterName(printer.h, pPrinterName), nullptr);
  if (!driver) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return FALSE;
  }
  LONG size = static_cast<LONG>(driver->DevmodeSize());
  // A null or short buffer is answered with the needed size. The caller allocates that many bytes
  // and calls again, and nothing is converted the first time.
  if (pdmOut == nullptr || *pcbNeeded < size) {
    *pcbNeeded = size;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::vector<uint8_t> dm;
  // Starts from the driver's defaults and not from the printer's settings. CDM_DRIVER_DEFAULT
  // returns them as they are, and CDM_CONVERT merges the input over them.
  if (!driver->DefaultDevmode(dm)) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  if (fMode == CDM_CONVERT && !driver->MergeDevmode(dm, pdmIn, SIZE_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The buffer was checked against DevmodeSize(), so the copy relies on dm having exactly that
  // many bytes.
  std::memcpy(pdmOut, dm.data(), dm.size());
  *pcbNeeded = size;
  return TRUE;
}

// The entry points: nothing thrown may leave them (the memory of a call ran out).
LONG DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  try {
    return DocumentPropertySheetsBody(pPSUIInfo, lParam);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return ERR_CPSUI_GETLASTERROR;
  }
}

DWORD DeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, VOID* pvOutput, PDEVMODEW pDevMode) {
  try {
    return DeviceCapabilitiesBody(hPrinter, pDeviceName, iDevCap, pvOutput, pDevMode);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return GDI_ERROR;
  }
}

BOOL ConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded, DWORD fMode) {
  try {
    return ConvertDevModeBody(pPrinterName, pdmIn, pdmOut, pcbNeeded, fMode);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
}

}  // namespace kv::printcore
