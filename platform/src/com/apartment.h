// The calling thread's apartment, as the rest of the run time asks about it.
#pragma once

namespace kv::com {

// True while CoInitialize(Ex) calls on this thread outnumber its CoUninitialize calls.
bool ThreadInitialized();

}  // namespace kv::com
