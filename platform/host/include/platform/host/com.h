// Controls of the COM run time for tests and kvhost: stand-in classes and the GUID source.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_COM)
#error "the host's hands on com: for host/, tests and the platform modules that import com"
#endif
#include <functional>

#include "platform/com.h"

namespace kv::host {

// Makes CoCreateInstance and CoGetClassObject find `factory` for `clsid` in every class
// context, ahead of the registry; in-process registrations (CoRegisterClassObject) still
// come first. The table holds a reference; registering the class again replaces the
// earlier factory. False for a null factory.
KV_API bool RegisterClassFactory(REFCLSID clsid, IClassFactory* factory);
// Drops the stand-in of `clsid`; false when there was none.
KV_API bool UnregisterClassFactory(REFCLSID clsid);

// CoCreateGuid answers what `generator` returns; an empty function restores the random
// version-4 source.
KV_API void SetGuidGenerator(std::function<GUID()> generator);
KV_API void ResetGuidGenerator();

}  // namespace kv::host
