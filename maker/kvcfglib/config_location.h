// Where the library keeps a printer's configuration, and the files it reads and writes.
//
// A printer's configuration is the file named by the machine value "ConfigFile" (the
// path in the system's ANSI code page, REG_BINARY, or a REG_SZ) under
// HKLM\SYSTEM\CurrentControlSet\Control\Print\Printers\<printer>, else under the same key
// named after the printer's driver, else the first ".cfg" file among the driver's
// dependent files. Exports go to the printer data "ExportTicketLocation" when the printer
// has it (a ticket conversion), else to the recorded file; without one the library makes
// "KVCFG-<printer>.cfg" beside the driver's configuration and records it for the printer.
#pragma once

#include <string>

#include "platform/base.h"

namespace kvcfg {

// The printer's own name: what follows the last backslash.
std::u16string PrinterKeyName(const std::u16string& printer);

// The configuration file of a printer; false when the printer has none (or cannot be
// opened). *recorded tells whether a "ConfigFile" value named it.
bool FindPrinterConfiguration(const std::u16string& printer, std::u16string& path, bool* recorded);
// Where an export of the printer goes; false when nowhere. *record is set when the path
// must be recorded as the printer's "ConfigFile" once it is written.
bool FindExportDestination(const std::u16string& printer, const std::u16string& configuration, std::u16string& path,
                           bool* record);
// Records the path as the printer's "ConfigFile".
bool RecordPrinterConfiguration(const std::u16string& printer, const std::u16string& path);

// The whole file (at most limit bytes); false when it cannot be read or is larger.
bool ReadWholeFile(const std::u16string& path, size_t limit, std::string& out);
// Writes the file through a temporary one beside it that then takes its place.
bool WriteWholeFile(const std::u16string& path, const std::string& text);

}  // namespace kvcfg
