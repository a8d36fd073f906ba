// .reg text: an import either applies or is refused with nothing changed; what an import
// leaves exports as text that imports again to the same registry (export, import, export
// gives the same text).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/host/registry.h"

namespace {

constexpr char kSeed[] =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Seed]\n\"Text\"=\"kept\"\n\"Bytes\"=hex:01,02\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Seed\\Child]\n@=dword:00000007\n";

std::string ExportAll() {
  std::string text, error;
  if (!kv::host::ExportRegistry(u"", text, kv::host::RegTextEncoding::kUtf8, &error)) kvfuzz::Fail(error.c_str());
  return text;
}

}  // namespace

// The seed as it exports, and whether the registry holds just the seed now.
std::string g_seeded;
bool g_clean = false;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::host::UseInMemoryRegistry();
  kv::host::ResetRegistry();
  if (!kv::host::ImportRegistry(kSeed)) kvfuzz::Fail("the seed does not import");
  g_seeded = ExportAll();
  g_clean = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_clean) {
    kv::host::ResetRegistry();
    if (!kv::host::ImportRegistry(kSeed)) kvfuzz::Fail("the seed does not import");
  }
  g_clean = false;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (!kv::host::ImportRegistry(input)) {
    if (ExportAll() != g_seeded) kvfuzz::Fail("a refused import changed the registry");
    g_clean = true;
    return 0;
  }
  const std::string first = ExportAll();
  kv::host::ResetRegistry();
  std::string error;
  if (!kv::host::ImportRegistry(first, &error)) kvfuzz::Fail(("an export does not import: " + error).c_str());
  if (ExportAll() != first) kvfuzz::Fail("export, import, export changed the text");
  return 0;
}
