#include "platform/procinfo.h"

#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/lasterror.h"
#include "process_facts.h"

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

std::string ToAnsi(const std::u16string& s) {
  if (s.empty()) return {};
  int n = WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::u16string FromAnsi(const char* s) {
  int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
  if (n <= 1) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, s, -1, out.data(), n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

// Copies name and terminator when the buffer holds them; *size becomes what the name
// needs with its terminator either way.
template <typename C>
bool CopyName(const std::basic_string<C>& name, C* buffer, LPDWORD size) {
  DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    return false;
  }
  std::memcpy(buffer, name.c_str(), needed * sizeof(C));
  *size = needed;
  return true;
}

template <typename Info>
void FillVersion(Info* info) {
  kv::base::OsVersion v = kv::base::CurrentOsVersion();
  DWORD size = info->dwOSVersionInfoSize;
  std::memset(info, 0, size);
  info->dwOSVersionInfoSize = size;
  info->dwMajorVersion = v.major;
  info->dwMinorVersion = v.minor;
  info->dwBuildNumber = v.build;
  info->dwPlatformId = v.platform;
  if constexpr (sizeof(info->szCSDVersion[0]) == sizeof(WCHAR)) {
    std::memcpy(info->szCSDVersion, v.csd_version.c_str(), v.csd_version.size() * sizeof(WCHAR));
  } else {
    std::string csd = ToAnsi(v.csd_version).substr(0, 127);
    std::memcpy(info->szCSDVersion, csd.c_str(), csd.size());
  }
}

template <typename Info, typename InfoEx>
BOOL GetVersionInfo(Info* info) {
  if (!info) return Fail(ERROR_INVALID_PARAMETER);
  bool extended = info->dwOSVersionInfoSize == sizeof(InfoEx);
  if (!extended && info->dwOSVersionInfoSize != sizeof(Info)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  FillVersion(info);
  if (extended) {
    kv::base::OsVersion v = kv::base::CurrentOsVersion();
    auto* ex = reinterpret_cast<InfoEx*>(info);
    ex->wServicePackMajor = v.sp_major;
    ex->wServicePackMinor = v.sp_minor;
    ex->wSuiteMask = VER_SUITE_SINGLEUSERTS;
    ex->wProductType = VER_NT_WORKSTATION;
  }
  return TRUE;
}

}  // namespace

DWORD WINAPI GetCurrentProcessId(void) { return kv::base::ProcessId(); }

BOOL WINAPI GetUserNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) return Fail(ERROR_INVALID_PARAMETER);
  if (!CopyName(kv::base::UserName(), buffer, size)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return TRUE;
}

BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size) {
  if (!size) return Fail(ERROR_INVALID_PARAMETER);
  if (!CopyName(ToAnsi(kv::base::UserName()), buffer, size)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return TRUE;
}

BOOL WINAPI GetComputerNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) return Fail(ERROR_INVALID_PARAMETER);
  if (!CopyName(kv::base::ComputerName(), buffer, size)) return Fail(ERROR_BUFFER_OVERFLOW);
  --*size;  // the terminator is not counted on success
  return TRUE;
}

BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size) {
  if (!size) return Fail(ERROR_INVALID_PARAMETER);
  if (!CopyName(ToAnsi(kv::base::ComputerName()), buffer, size)) return Fail(ERROR_BUFFER_OVERFLOW);
  --*size;
  return TRUE;
}

BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) { return GetVersionInfo<OSVERSIONINFOW, OSVERSIONINFOEXW>(info); }

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) { return GetVersionInfo<OSVERSIONINFOA, OSVERSIONINFOEXA>(info); }

DWORD WINAPI GetVersion(void) {
  kv::base::OsVersion v = kv::base::CurrentOsVersion();
  DWORD version = (v.major & 0xFF) | ((v.minor & 0xFF) << 8) | ((v.build & 0x7FFF) << 16);
  if (v.platform != VER_PLATFORM_WIN32_NT) version |= 0x80000000u;
  return version;
}

DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string value;
  if (!kv::base::EnvironmentValue(name, &value)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  if (!buffer || size < value.size() + 1) return static_cast<DWORD>(value.size() + 1);
  std::memcpy(buffer, value.c_str(), (value.size() + 1) * sizeof(WCHAR));
  return static_cast<DWORD>(value.size());
}

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string value;
  if (!kv::base::EnvironmentValue(FromAnsi(name), &value)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  std::string ansi = ToAnsi(value);
  if (!buffer || size < ansi.size() + 1) return static_cast<DWORD>(ansi.size() + 1);
  std::memcpy(buffer, ansi.c_str(), ansi.size() + 1);
  return static_cast<DWORD>(ansi.size());
}

BOOL WINAPI SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  if (!name || !*name || std::u16string_view(name).find(u'=') != std::u16string_view::npos) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::u16string v = value ? std::u16string(value) : std::u16string();
  kv::base::SetEnvironment(name, value ? &v : nullptr);
  return TRUE;
}
