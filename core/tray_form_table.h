// Readers of the printer data written at installation that the device capabilities
// report from: the core driver's tray-form assignments ("TrayFormTable"), the tray and
// media tables, and the combined media that double as paper sources.
//
// "TrayFormTable" is a run of entries {tray name, form name (UTF-16, zero-terminated),
// 4 bytes}; under the PostScript core driver it begins with one 16-bit unit. Every
// reader stays inside the data it read, whatever the stored counts say.
#pragma once
#include <string>
#include <vector>

#include "core/driver_utility.h"

class COemUIPlugin;

inline constexpr DWORD kMediaBinIdBase = 1000;

struct TrayRecord {
  WCHAR szName[kCchBinName];  // at most 23 characters
  DWORD dwId;
};
struct MediaRecord {
  WCHAR szName[kCchMediaTypeName];  // a single blank: a placeholder for a user-defined medium
  DWORD dwId;
};

// Printer data "InstallationComplete" can be read and is 0.
BOOL IsInstallationComplete(HANDLE hPrinter);

// The tray names of "TrayFormTable" in table order; FALSE when it cannot be read.
BOOL ReadTrayFormEntries(HANDLE hPrinter, BOOL bPostScript, std::vector<std::u16string>* pNames);
// The records of "KVTRAYINFOREGDATA" (at most "KVTrayCount" of them).
BOOL ReadTrayRecords(CDriverUtility* pUtility, HANDLE hPrinter, std::vector<TrayRecord>* pRecords);
// The records of "KVMEDIAINFOREGDATA"; FALSE while "CombinedMediaStatus" is 0 or a value is missing.
BOOL ReadMediaRecords(CDriverUtility* pUtility, HANDLE hPrinter, std::vector<MediaRecord>* pRecords);

// The number of "TrayFormTable" entries; the leading unit is skipped when the stored
// private device mode's dwPdlType is 3. 0 for an empty value.
BOOL CountTrayFormTable(COemUIPlugin* pPlugin, HANDLE hPrinter, const void* pStoredDevMode, LPDWORD pcCount);
// The bin ids of DC_BINS: the first tray record's id, then the id of the tray record
// named like each entry (its shown name when the input-slot map has one), then the
// combined-media bins after the entries. At most as many ids as the entries and media
// bins that the count reports are written.
BOOL LoadTrayFormTable(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWORD pBins, LPDWORD pcCount);
// The combined-media bins (record id + 1000) from slot iFirst on.
BOOL LoadMediaBins(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWORD pBins, DWORD iFirst, LPDWORD pcAdded);
BOOL CountMediaBins(COemUIPlugin* pPlugin, HANDLE hPrinter, LPDWORD pcCount);
// The combined-media names into kCchBinName-character slots from slot iFirst on.
BOOL LoadMediaTable(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWSTR pNames, DWORD iFirst, LPDWORD pcAdded);
// Replaces single-blank kCchMediaTypeName-character slots by the user-defined media names.
void FillUserDefinedMediaNames(COemUIPlugin* pPlugin, HANDLE hPrinter, DWORD cSlots, LPWSTR pNames);
