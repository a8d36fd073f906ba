/*
 * Asks the system for its version at each call and compares it; a failed query answers FALSE.
 */
#include "core/system_version.h"

#include "platform/procinfo.h"

namespace {

bool Version(OSVERSIONINFOW& v) {
  v = OSVERSIONINFOW{};
  // GetVersionExW fails unless the structure's size is set beforehand.
  v.dwOSVersionInfoSize = sizeof(v);
  return GetVersionExW(&v) != FALSE;
}

}  // namespace

BOOL IsWindowsXPOrLater() {
  OSVERSIONINFOW v;
  if (!Version(v)) return FALSE;
  if (v.dwPlatformId > VER_PLATFORM_WIN32_NT) return TRUE;
  // Versions 5.1 and 6.0 pass, 5.0 does not.
  return v.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                 (v.dwMajorVersion > 5 || (v.dwMajorVersion == 5 && v.dwMinorVersion >= 1))
             ? TRUE
             : FALSE;
}

BOOL IsWindowsVistaOrLater() {
  OSVERSIONINFOW v;
  return Version(v) && v.dwMajorVersion >= 6 ? TRUE : FALSE;
}
