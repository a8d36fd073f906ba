// In-process servers named in the registry.
#include "inproc_servers.h"

namespace kv::com {

HRESULT GetInprocServerClassObject(REFCLSID, REFIID, void** ppv) {
  *ppv = nullptr;
  return REGDB_E_CLASSNOTREG;
}

}  // namespace kv::com

void CoFreeUnusedLibraries(void) {}
