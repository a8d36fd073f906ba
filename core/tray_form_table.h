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
// The same for the printer's own table: whether it begins with the leading unit is the
// core driver's format, which the language of a device mode (from any printer) never
// decides. Every reader of the table that the device capabilities use goes through here,
// so that a count and the fill it sized agree.
BOOL ReadTrayFormNames(COemUIPlugin* pPlugin, HANDLE hPrinter, std::vector<std::u16string>* pNames);
// The records of "KVTRAYINFOREGDATA" (at most "KVTrayCount" of them).
BOOL ReadTrayRecords(CDriverUtility* pUtility, HANDLE hPrinter, std::vector<TrayRecord>* pRecords);
// The records of "KVMEDIAINFOREGDATA"; FALSE while "CombinedMediaStatus" is 0 or a value is missing.
BOOL ReadMediaRecords(CDriverUtility* pUtility, HANDLE hPrinter, std::vector<MediaRecord>* pRecords);

// The number of entries of the printer's "TrayFormTable"; 0 for an empty value.
BOOL CountTrayFormTable(COemUIPlugin* pPlugin, HANDLE hPrinter, LPDWORD pcCount);
// The bin ids of DC_BINS into cSlots slots (what the caller's buffer holds): the first
// tray record's id, then the id of the tray record named like each entry (its shown name
// when the input-slot map has one), as many as there are entries; then the combined-media
// bins after the entries. Without combined media the slots left up to "KVTrayCount" are
// zeroed. Nothing is written beyond cSlots.
BOOL LoadTrayFormTable(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWORD pBins, DWORD cSlots, LPDWORD pcCount);
// The combined-media bins (record id + 1000) from slot iFirst on, below slot cSlots.
BOOL LoadMediaBins(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWORD pBins, DWORD iFirst, DWORD cSlots,
                   LPDWORD pcAdded);
BOOL CountMediaBins(COemUIPlugin* pPlugin, HANDLE hPrinter, LPDWORD pcCount);
// The combined-media names into kCchBinName-character slots from slot iFirst on, below
// slot cSlots.
BOOL LoadMediaTable(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWSTR pNames, DWORD iFirst, DWORD cSlots,
                    LPDWORD pcAdded);
// Replaces single-blank kCchMediaTypeName-character slots by the user-defined media names.
void FillUserDefinedMediaNames(COemUIPlugin* pPlugin, HANDLE hPrinter, DWORD cSlots, LPWSTR pNames);
