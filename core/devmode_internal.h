// What the device-mode operations and their fix-ups share inside the plug-in.
#pragma once
#include "core/private_devmode.h"

// A copy of an incoming block: at most as many bytes as its header says it holds (and
// never more than the layout), the rest zero. Fields a short block lacks read as 0.
void SnapshotPrivateDevMode(const void* pBlock, PrivateDevMode* pSnapshot);

// The public device mode that defaults are taken from: pPublicDMIn, else pPublicDMOut.
const DEVMODEW* PublicDefaultsOf(const OEMDMPARAM* pParam);

// Whether an operation can run: the block, pOEMDMOut, a public device mode and, when
// asked, pOEMDMIn. Sets ERROR_INVALID_DATA when not.
bool CheckOperationBlock(const OEMDMPARAM* pParam, bool bNeedSource);

// Convert (with the header) or merge (without) from a snapshot of pOEMDMIn.
BOOL ConvertFromSnapshot(CDriverUtility* pUtility, POEMDMPARAM pParam, const PrivateDevMode& source, bool bWriteHeader);
