// The driver's extension description: any file either gives an event table or none; a
// table holds only the twenty events, each module a non-empty name of at most 255
// characters, and every entry's cursor at its first module.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/event_action_list.h"
#include "fuzz_support.h"
#include "platform/wstr.h"

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_path = (std::filesystem::temp_directory_path() / ("kvfuzz-extensions-" + std::to_string(::getpid()) + ".xml"))
               .string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::u16string path(g_path.begin(), g_path.end());
  CEventActionList list(path.c_str());
  EventActionList* table = nullptr;
  if (!list.BuildEventActionTable(&table)) {
    if (table) kvfuzz::Fail("a refused description handed out a table");
    return 0;
  }
  for (DWORD i = 0; i < kExtensionEventCount; ++i) {
    if (table[i].pCursor != table[i].pFirst) kvfuzz::Fail("a cursor does not start at its first module");
    for (const EventActionNode* node = table[i].pFirst; node; node = node->pNext) {
      const size_t length = kv_wcslen(node->szModule);
      if (length == 0 || length > kCchExtensionModuleName) kvfuzz::Fail("a module name is empty or too long");
    }
  }
  FreeEventActionTable(table);
  return 0;
}
