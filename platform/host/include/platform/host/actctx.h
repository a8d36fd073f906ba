// Host side of activation contexts: what a context's manifest says, for the window
// part of the platform and for tests.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_ACTCTX)
#error "the host's hands on actctx: for host/, tests and the platform modules that import actctx"
#endif
#include <string>
#include <vector>

#include "platform/base.h"

namespace kv::host {

struct AssemblyIdentity {
  std::u16string type;
  std::u16string name;
  std::u16string version;
  std::u16string processor_architecture;
  std::u16string public_key_token;
};

// The manifest's own identity and the assemblies it depends on; false for a handle that
// is no live context.
bool DescribeActCtx(HANDLE context, AssemblyIdentity* identity, std::vector<AssemblyIdentity>* dependencies);
// The reference count of a live context, 0 for any other handle.
long ActCtxRefCount(HANDLE context);
// True when the calling thread's active context (or, with none active, the process
// default) depends on Microsoft.Windows.Common-Controls of version 6 or later.
bool CommonControlsV6Active();
// Forgets the process default context (for tests).
void ResetProcessDefaultActCtx();

}  // namespace kv::host
