// In-process servers named in the registry, loaded on demand and kept until
// CoFreeUnusedLibraries finds them unused.
#pragma once
#include "platform/com.h"

namespace kv::com {

// Asks the server registered for `clsid` under InprocServer32 for its class object.
HRESULT GetInprocServerClassObject(REFCLSID clsid, REFIID riid, void** ppv);

}  // namespace kv::com
