// Work that must wait until a thread has completely ended.
#pragma once
#ifndef KV_IMPORTS_THREADS
#error "internals of the platform module threads: for the modules that import it"
#endif

#include <functional>

#include "platform/threads.h"

namespace kv::host {
// Runs fn on a platform-owned thread (whose code never unloads) once the calling
// thread has completely ended (joined). Works for threads made by CreateThread; for any
// other thread, fn runs when that thread exits (thread_local destructor) or, failing that, at once.
void AfterCurrentThreadExits(std::function<void()> fn);
// What ExitProcess does before the process exits: the work pending after ended threads
// is finished and the service threads stop. Runs at exit as well, for programs that
// return from main.
void StopPlatformServices();
}  // namespace kv::host
