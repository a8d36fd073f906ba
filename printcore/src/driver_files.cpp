#include "driver_files.h"

#include "platform/fileapi.h"
#include "platform/threads.h"

namespace kv::printcore {

bool ReadDriverFile(std::u16string_view path, std::string& bytes) {
  const std::u16string name(path);
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char chunk[64 * 1024];
  bool ok = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  CloseHandle(file);
  return ok;
}

bool FindDriverFile(std::u16string_view folder, std::u16string_view name, std::u16string& path) {
  if (name.empty() || name.find_first_of(u"*?") != std::u16string_view::npos) return false;
  // Host paths take no backslash; Windows paths take either separator.
  const char16_t separator = folder.find(u'\\') == std::u16string_view::npos ? u'/' : u'\\';
  std::u16string pattern(folder);
  pattern += separator;
  pattern += name;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ok = false;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      path = std::u16string(folder) + separator + found.cFileName;
      ok = true;
    }
  } while (!ok && FindNextFileW(search, &found));
  FindClose(search);
  return ok;
}

}  // namespace kv::printcore
