// The kernel object table as the host sees it: how many handles are open, for leak
// checks.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_THREADS)
#error "the host's hands on threads: for host/, tests and the platform modules that import threads"
#endif

#include <cstddef>

namespace kv::host {

size_t OpenHandleCount();

}  // namespace kv::host
