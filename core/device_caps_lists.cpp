// The device-capability lists of the utility base: the spooler's DeviceCapabilitiesW
// answers in new zero-filled arrays.
#include <cstring>

#include "core/driver_utility.h"
#include "platform/devmode.h"
#include "platform/heap.h"
#include "platform/winspool_driver.h"

constinit PFN_DeviceCapabilitiesW g_pfnDeviceCapabilitiesW = &DeviceCapabilitiesW;

namespace {

INT AskSpooler(LPCWSTR pszDevice, LPCWSTR pszPort, WORD capability, LPVOID pOutput, const DEVMODEW* pDevMode) {
  if (!g_pfnDeviceCapabilitiesW) return -1;
  return g_pfnDeviceCapabilitiesW(pszDevice, pszPort, capability, static_cast<LPWSTR>(pOutput), pDevMode);
}

// Asks for the count, then fills an array with room for one entry more than it.
template <typename Entry>
BOOL QueryList(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, WORD capability, SIZE_T cbEntry,
               LPDWORD pcCount, Entry** ppArray) {
  if (pcCount) *pcCount = 0;
  if (!ppArray) return FALSE;
  *ppArray = nullptr;
  INT count = AskSpooler(pszDevice, pszPort, capability, nullptr, pDevMode);
  if (count < 0) return FALSE;
  auto* array = static_cast<Entry*>(LocalAlloc(LPTR, (static_cast<SIZE_T>(count) + 1) * cbEntry));
  if (!array) return FALSE;
  INT filled = AskSpooler(pszDevice, pszPort, capability, array, pDevMode);
  if (filled < 0) {
    LocalFree(array);
    return FALSE;
  }
  // The array was made for the first answer; never claim more entries than that.
  if (pcCount) *pcCount = static_cast<DWORD>(filled < count ? filled : count);
  *ppArray = array;
  return TRUE;
}

// A name that uses every character of its slot has no terminator; it is cut by one
// character so that every slot reads as a terminated string.
void TerminateNames(LPWSTR pNames, DWORD cCount, DWORD cchSlot) {
  for (DWORD i = 0; i < cCount; ++i) pNames[i * cchSlot + cchSlot - 1] = 0;
}

}  // namespace

BOOL CDriverUtility::GetDevCapsPaperNames(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode,
                                          LPDWORD pcCount, LPWSTR* ppNames) {
  DWORD count = 0;
  if (!QueryList(pszDevice, pszPort, pDevMode, DC_PAPERNAMES, kCchPaperName * sizeof(WCHAR), &count, ppNames))
    return FALSE;
  TerminateNames(*ppNames, count, kCchPaperName);
  if (pcCount) *pcCount = count;
  return TRUE;
}

BOOL CDriverUtility::GetDevCapsPaperSizes(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode,
                                          LPDWORD pcCount, DevCapsPoint** ppSizes) {
  return QueryList(pszDevice, pszPort, pDevMode, DC_PAPERSIZE, sizeof(DevCapsPoint), pcCount, ppSizes);
}

BOOL CDriverUtility::GetDevCapsPapers(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, LPDWORD pcCount,
                                      LPWORD* ppPapers) {
  return QueryList(pszDevice, pszPort, pDevMode, DC_PAPERS, sizeof(WORD), pcCount, ppPapers);
}

BOOL CDriverUtility::GetDevCapsBinNames(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode,
                                        LPDWORD pcCount, LPWSTR* ppNames) {
  DWORD count = 0;
  if (!QueryList(pszDevice, pszPort, pDevMode, DC_BINNAMES, kCchBinName * sizeof(WCHAR), &count, ppNames))
    return FALSE;
  TerminateNames(*ppNames, count, kCchBinName);
  for (DWORD i = 0; i < count; ++i) {
    LPWSTR slot = *ppNames + i * kCchBinName;
    if (slot[0] == u' ') std::memmove(slot, slot + 1, (kCchBinName - 1) * sizeof(WCHAR));
  }
  if (pcCount) *pcCount = count;
  return TRUE;
}

BOOL CDriverUtility::GetDevCapsBins(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode, LPDWORD pcCount,
                                    LPWORD* ppBins) {
  return QueryList(pszDevice, pszPort, pDevMode, DC_BINS, sizeof(WORD), pcCount, ppBins);
}

BOOL CDriverUtility::GetDevCapsMediaTypeNames(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode,
                                              LPDWORD pcCount, LPWSTR* ppNames) {
  DWORD count = 0;
  if (!QueryList(pszDevice, pszPort, pDevMode, DC_MEDIATYPENAMES, kCchMediaTypeName * sizeof(WCHAR), &count,
                 ppNames))
    return FALSE;
  TerminateNames(*ppNames, count, kCchMediaTypeName);
  if (pcCount) *pcCount = count;
  return TRUE;
}

BOOL CDriverUtility::GetDevCapsMediaTypes(LPCWSTR pszDevice, LPCWSTR pszPort, const DEVMODEW* pDevMode,
                                          LPDWORD pcCount, LPDWORD* ppTypes) {
  return QueryList(pszDevice, pszPort, pDevMode, DC_MEDIATYPES, sizeof(DWORD), pcCount, ppTypes);
}
