// The sheet's working copy of the private device mode: how jobs are spooled, the load of
// the working copy from the block the core driver keeps, and a reader of the current
// user's registry values beside them.
#pragma once
#include "platform/base.h"

class COemUIPlugin;
class CFeatureUIHandler;

// dwPrintProcessorKind
inline constexpr DWORD kPrintProcessorKvprproc = 1;
inline constexpr DWORD kPrintProcessorWinprint = 2;
inline constexpr DWORD kPrintProcessorOther = 3;

// The calling application's quirk: no host-side page processing.
inline constexpr DWORD kQuirkNoHostProcessing = 0x20;

// Decides dwPrintProcessorKind and dwSpoolPath of the kept tree's stored block from the
// printer's print processor, port and attributes, the data types a server's print
// processor offers and the calling application. Needs the device-mode helper.
void CheckPrintProcessorDatatypes(COemUIPlugin* pPlugin);

// Loads the sheet handler's working copy from the kept tree's stored block: spooling
// decided first, then the sections, the first selection snapshot, and the duplex and
// poster rules.
void InitWorkingDevMode(COemUIPlugin* pPlugin);

// Frees the value cells the handler keeps beside its colour-adjustment records.
void FreeColorAdjustValues(CFeatureUIHandler* pHandler);

// A value of the current user's key (created when missing, opened for reading) in a new
// local-heap buffer with two zero bytes behind the data, freed by the caller; FALSE when
// it cannot be read.
BOOL ReadCurrentUserValue(COemUIPlugin* pPlugin, LPCWSTR pszSubkey, LPCWSTR pszValue, LPBYTE* ppData,
                          LPDWORD pcbData);
