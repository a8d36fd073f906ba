// Inside the simulated printers: where a printer bound to a port is kept, and how it is
// found by the names a device can be opened with.
#pragma once
#include <optional>
#include <string>

#include "platform/host/devices.h"

namespace kv::devices {

// The registry key, below HKEY_LOCAL_MACHINE, of the printer bound to a port.
std::u16string PrinterKeyPath(const std::u16string& port);

// The port of the printer that a device name opens: "\\.\" and a port's name or a
// printer's network address, or a printer's device interface path (without regard to
// case); none when no bound printer has that name.
std::optional<std::u16string> FindPrinterPort(const std::u16string& device_name);

// Writes one object's value into the bound printer, as a printer keeps what it is told.
bool StoreObject(const std::u16string& port, const std::string& id, const host::SimulatedObject& value);

bool EqualNoCase(const std::u16string& a, const std::u16string& b);

}  // namespace kv::devices
