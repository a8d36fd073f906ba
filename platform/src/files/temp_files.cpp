// The user's temporary folder and unique temporary file names.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "file_internal.h"
#include "platform/host/paths.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/procinfo.h"
#include "platform/systime.h"

using namespace kv::files;

namespace {

// TMP, else TEMP, else the user's own temporary folder (where they point on Windows).
std::u16string TempFolder() {
  // A variable that is unset, empty or too long for the buffer is passed over, and the next one is
  // tried. GetEnvironmentVariableW returns the size it needs when the value doesn't fit, hence the
  // n < MAX_PATH test.
  for (const char16_t* name : {u"TMP", u"TEMP"}) {
    WCHAR value[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
    if (n && n < MAX_PATH) {
      WCHAR full[MAX_PATH];
      const DWORD m = GetFullPathNameW(value, MAX_PATH, full, nullptr);
      if (m && m < MAX_PATH) {
        std::u16string path(full, m);
        // m is not zero here, so back() has a character to read. GetTempPathW relies on the
        // closing backslash.
        if (path.back() != u'\\') path += u'\\';
        return path;
      }
    }
  }
  return u"C:\\Users\\" + CurrentUserName() + u"\\AppData\\Local\\Temp\\";
}

}  // namespace

DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  const std::u16string path = TempFolder();
  // The folder always exists on Windows; here it is made on first use.
  std::error_code ec;
  // A failure stays in ec and is ignored: the path is still returned.
  std::filesystem::create_directories(kv::host::ToHostPath(path), ec);
  // A short buffer gets the size with the terminator, success the length without it: a path of 10
  // characters needs a buffer of 11 and returns 10.
  if (!lpBuffer || nBufferLength <= path.size()) return static_cast<DWORD>(path.size() + 1);
  std::memcpy(lpBuffer, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
  return static_cast<DWORD>(path.size());
}

UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) return SetLastError(ERROR_INVALID_PARAMETER), 0;
  std::u16string base(lpPathName, WLen(lpPathName));
  // Leaves room for what is added: 246 + 1 separator + 3 prefix + 4 digits + 4 for ".TMP" + the
  // terminator is 259, within MAX_PATH.
  if (base.size() > MAX_PATH - 14) return SetLastError(ERROR_BUFFER_OVERFLOW), 0;
  DWORD error;
  const std::string dir = HostPath(lpPathName, error);
  struct stat st;
  if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return SetLastError(ERROR_DIRECTORY), 0;
  if (!base.empty() && base.back() != u'\\' && base.back() != u'/') base += u'\\';
  if (lpPrefixString) base.append(lpPrefixString, std::min<size_t>(3, WLen(lpPrefixString)));

  auto name_for = [&](UINT number) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string hex;
    // Digits come out lowest first and go in at the front, without padding: 0x1A3 gives "1A3".
    do {
      hex.insert(hex.begin(), kDigits[number & 15]);
      number >>= 4;
    } while (number);
    return base + hex + u".TMP";
  };
  auto hand_out = [&](const std::u16string& name) {
    std::memcpy(lpTempFileName, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  };

  if (uUnique) {  // only the name: the caller makes the file
    uUnique &= 0xFFFF;
    hand_out(name_for(uUnique));
    return uUnique;
  }
  // Setting the low bit keeps the number from 0, which is the failure result.
  UINT number = (GetTickCount() & 0xFFFF) | 1;
  // After 0xFFFF the number wraps to 1, so the loop tries each of the 65535 nonzero values once.
  for (UINT tries = 0; tries < 0xFFFF; ++tries, number = number == 0xFFFF ? 1 : number + 1) {
    const std::u16string name = name_for(number);
    // CREATE_NEW tests and creates in one step, so two callers can't be given the same new file.
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      hand_out(name);
      SetLastError(ERROR_SUCCESS);
      return number;
    }
    // Only a name already taken is worth another try; with any other error the loop ends and
    // CreateFileW's error stays for the caller.
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
