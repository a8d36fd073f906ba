// The operations of other parts of the module that the option-tree set-up, the property
// sheets, the settings commit and the helpers beside them call. Each entry starts as the
// answer its caller expects while that part is missing (nothing done, nothing found);
// the part that supplies the body puts its own function here, and tests replace entries
// to watch the calls.
#pragma once
#include "platform/base.h"
#include "platform/oemdata.h"

class COemUIPlugin;
class CDriverUtility;
class CFeatureUIHandler;
struct PrinterInfoBlock;
struct PrivateDevMode;

// Port kinds of GetPortKind.
inline constexpr DWORD kPortLocal = 0;    // LPTn:, COMn:, USB...: no network address
inline constexpr DWORD kPortNetwork = 1;  // the address was found
inline constexpr DWORD kPortFireWireNoAddress = 7;

struct SheetSeams {
  // ---- Device communication ----------------------------------------------------------
  // The kind of a port and, for a network device, its address (260 characters).
  DWORD (*GetPortKind)(LPCWSTR pszPort, LPWSTR pszAddress);
  // Starts a program with the command line (changed in place by the system); TRUE when
  // it started.
  BOOL (*StartProgram)(LPWSTR pszCommandLine);
};

extern SheetSeams g_SheetSeams;
// The entries as the module starts with them.
SheetSeams DefaultSheetSeams();
