/*
 * The two queries first ask the spooler for the size, then fetch into a buffer of that size, and a
 * failure at either step reads as FALSE. Write access is found out by really writing a value.
 */
#include "core/printer_access.h"

#include <vector>

namespace {

bool AcceptsPrinterData(HANDLE hPrinter) {
  DWORD zero = 0;
  return SetPrinterDataW(hPrinter, u"KVDUMMY", REG_DWORD, reinterpret_cast<LPBYTE>(&zero), sizeof(zero)) ==
         ERROR_SUCCESS;
}

}  // namespace

BOOL IsLocalPrinter(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  GetPrinterW(hPrinter, 2, nullptr, 0, &cbNeeded);
  // The size stays 0 when the first call fails, so this also stops on a bad handle.
  if (cbNeeded < sizeof(PRINTER_INFO_2W)) return FALSE;
  std::vector<BYTE> buffer(cbNeeded);
  if (!GetPrinterW(hPrinter, 2, buffer.data(), cbNeeded, &cbNeeded)) return FALSE;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  // A null server name and an empty one both mean local.
  return !info->pServerName || !info->pServerName[0];
}

BOOL GetPrintProcCapsEmf(HANDLE hPrinter) {
  if (!hPrinter) return FALSE;
  DWORD type = 0, cbNeeded = 0;
  GetPrinterDataW(hPrinter, u"PrintProcCaps_EMF", &type, nullptr, 0, &cbNeeded);
  if (cbNeeded < sizeof(PRINTPROCESSOR_CAPS_1)) return FALSE;
  std::vector<BYTE> buffer(cbNeeded);
  if (GetPrinterDataW(hPrinter, u"PrintProcCaps_EMF", &type, buffer.data(), cbNeeded, &cbNeeded) != ERROR_SUCCESS)
    return FALSE;
  const auto* caps = reinterpret_cast<const PRINTPROCESSOR_CAPS_1*>(buffer.data());
  return (caps->dwPageOrderFlags & REVERSE_PRINT) != 0;
}

DWORD GetWritablePrinterHandle(HANDLE hPrinter, LPCWSTR pszPrinterName, LPDEVMODEW pDevMode, HANDLE* phOut,
                               DWORD* pbOpened) {
  if (!phOut || !pbOpened) return 1;
  *phOut = hPrinter;
  *pbOpened = 0;
  if (hPrinter && AcceptsPrinterData(hPrinter)) return 0;
  PRINTER_DEFAULTSW defaults{nullptr, pDevMode, PRINTER_ALL_ACCESS};
  HANDLE hOpened = nullptr;
  if (!pszPrinterName || !OpenPrinterW(pszPrinterName, &hOpened, &defaults) || !hOpened) return 1;
  *phOut = hOpened;
  *pbOpened = 1;
  // Even when this answers 1, the opened handle is the caller's to close: *pbOpened decides that,
  // not the result.
  return AcceptsPrinterData(hOpened) ? 0 : 1;
}
