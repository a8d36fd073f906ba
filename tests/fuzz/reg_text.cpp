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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::host::UseInMemoryRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::host::ResetRegistry();
  if (!kv::host::ImportRegistry(kSeed)) kvfuzz::Fail("the seed does not import");
  const std::string before = ExportAll();
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (!kv::host::ImportRegistry(input)) {
    if (ExportAll() != before) kvfuzz::Fail("a refused import changed the registry");
    return 0;
  }
  const std::string first = ExportAll();
  kv::host::ResetRegistry();
  std::string error;
  if (!kv::host::ImportRegistry(first, &error)) kvfuzz::Fail(("an export does not import: " + error).c_str());
  if (ExportAll() != first) kvfuzz::Fail("export, import, export changed the text");
  return 0;
}
