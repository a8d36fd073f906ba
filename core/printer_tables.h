// The tables of trays and media that installation writes into the printer's data from
// the device capabilities, in the packed string stream format:
//   "KVTrayCount" (REG_DWORD n) and "KVTRAYINFOREGDATA" (REG_BINARY, (n + 1) x 52 bytes):
//       per bin its name, its 16-bit id and two zero bytes;
//   "KVMediaCount" (REG_DWORD n) and "KVMEDIAINFOREGDATA" (REG_BINARY, (n + 1) x 132 bytes):
//       per media type its name and its 32-bit id.
// The rest of each block stays zero.
#pragma once
#include "core/driver_utility.h"

inline constexpr DWORD kTrayRecordStride = 52;
inline constexpr DWORD kMediaRecordStride = 132;

// The blocks, in new zero-filled local-heap buffers of exactly (n + 1) strides. Names
// are read from slots of kCchBinName and kCchMediaTypeName characters. A record that
// would run past the end of the block is not written, nor any after it (the block has
// one spare stride, which long names can use up when there are many records).
BOOL BuildTrayTable(CDriverUtility* pUtility, LPCWSTR pNames, const WORD* pBins, DWORD cCount, LPBYTE* ppBlock,
                    LPDWORD pcbBlock);
BOOL BuildMediaTable(CDriverUtility* pUtility, LPCWSTR pNames, const DWORD* pTypes, DWORD cCount, LPBYTE* ppBlock,
                     LPDWORD pcbBlock);

// Ask the device capabilities of the printer (port "LPT1:", no device mode) and write
// the tables. Trays are written only when the bin ids and names agree in number; media
// only when both lists could be read, agree in number and are not empty (a last name
// containing "HelpIndex" is dropped first). FALSE when nothing was written.
BOOL WriteTrayTable(CDriverUtility* pUtility, LPCWSTR pszPrinterName);
BOOL WriteMediaTable(CDriverUtility* pUtility, LPCWSTR pszPrinterName);
