// What the process wrote to the debugger output.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_DEBUG)
#error "the host's hands on debug: for host/, tests and the platform modules that import debug"
#endif
#include <string>

namespace kv::host {

// The text written since the last call (OutputDebugStringA through the ANSI code page,
// OutputDebugStringW as UTF-16, both kept as UTF-8), and forgets it. Only the most
// recent 1 MiB is kept.
std::string TakeDebugOutput();

}  // namespace kv::host
