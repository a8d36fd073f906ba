/*
 * Reads files with plain Win32 calls and describes their state by last write time and size.
 * ReadDriverFile and StampOf build the same FileStamp, one from an open handle and the other from
 * the path alone, so a stamp kept from a read can be compared with a later one. FindDriverFile
 * turns a folder and a name into the path that the other two take.
 */
#include "driver_files.h"

#include "platform/fileapi.h"
#include "platform/threads.h"

namespace kv::printcore {

namespace {

// Joins the two halves of a FILETIME into one count: high 1 and low 5 give 4294967301.
uint64_t Ticks(const FILETIME& t) { return (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; }

}  // namespace

bool ReadDriverFile(std::u16string_view path, std::string& bytes, FileStamp* stamp) {
  const std::u16string name(path);
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  if (stamp != nullptr) {
    // Taken before the bytes: a change while they are read shows as a changed stamp later.
    FILETIME written{};
    LARGE_INTEGER size{};
    // When either call fails the read loop is not entered and the caller gets false, with bytes
    // empty.
    ok = GetFileTime(file, nullptr, nullptr, &written) && GetFileSizeEx(file, &size);
    *stamp = {Ticks(written), static_cast<uint64_t>(size.QuadPart)};
  }
  bytes.clear();
  char chunk[64 * 1024];
  while (ok) {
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

bool StampOf(std::u16string_view path, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(std::u16string(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  stamp = {Ticks(data.ftLastWriteTime), (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
  return true;
}

bool FindDriverFile(std::u16string_view folder, std::u16string_view name, std::u16string& path) {
  // FindFirstFileW would take * and ? as a pattern and return whatever file matches first.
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
      // The name comes from the directory entry, so the path carries the spelling on disk and not
      // the caller's.
      path = std::u16string(folder) + separator + found.cFileName;
      ok = true;
    }
  } while (!ok && FindNextFileW(search, &found));
  FindClose(search);
  return ok;
}

}  // namespace kv::printcore
