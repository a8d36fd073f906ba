#include "core/sheet_seams.h"

namespace {

// Without the port discovery every port is taken as local.
DWORD NoPortKind(LPCWSTR, LPWSTR pszAddress) {
  if (pszAddress) pszAddress[0] = 0;
  return kPortLocal;
}
// The platform starts no programs yet.
BOOL NoProgram(LPWSTR) { return FALSE; }

constexpr SheetSeams kDefaultSheetSeams = {
    .GetPortKind = NoPortKind,
    .StartProgram = NoProgram,
};

}  // namespace

SheetSeams DefaultSheetSeams() { return kDefaultSheetSeams; }

constinit SheetSeams g_SheetSeams = kDefaultSheetSeams;
