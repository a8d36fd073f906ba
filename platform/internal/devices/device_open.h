// Opening a device by name, for CreateFileW.
#pragma once
#ifndef KV_IMPORTS_DEVICES
#error "internals of the platform module devices: for the modules that import it"
#endif
#include "platform/base.h"

namespace kv::devices {

// A handle of the device that `name` names ("\\.\" and a port's name or a printer's
// network address, or a device interface path), when a simulated printer answers to it;
// INVALID_HANDLE_VALUE when the name names no device, so that CreateFileW goes on to
// take it as a path.
HANDLE OpenDevice(LPCWSTR name);

}  // namespace kv::devices
