// Assembly manifests as activation contexts read them (internal to the platform).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base.h"
#include "platform/host/actctx.h"

namespace kv::actctx {

struct Manifest {
  host::AssemblyIdentity identity;
  std::vector<host::AssemblyIdentity> dependencies;
};

// Parses manifest bytes (UTF-8 or UTF-16 with its byte-order mark). No DTD, no
// entities, no network. Answers 0 or the Win32 error: ERROR_SXS_MANIFEST_PARSE_ERROR
// for text that is no well-formed XML, ERROR_SXS_MANIFEST_FORMAT_ERROR for XML that is
// no assembly manifest.
DWORD ParseManifest(const void* bytes, size_t size, Manifest& out);

}  // namespace kv::actctx
