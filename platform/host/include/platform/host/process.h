// Process facts that the host (kvhost) and tests set: what the platform answers for the
// image path, process id, user and computer names, system version, languages and code
// pages. All setters are thread-safe.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_BASE)
#error "the host's hands on base: for host/, tests and the platform modules that import base"
#endif
#include <string>

#include "platform/base.h"

namespace kv::host {

// What GetModuleFileNameW(NULL) answers; default u"C:\\Windows\\System32\\kvhost.exe".
void SetImagePath(const std::u16string& windows_path);
std::u16string ImagePath();
// Default: the real getpid().
void SetProcessId(DWORD pid);
// Defaults: u"User" and u"KVHOST".
void SetUserName(const std::u16string&);
void SetComputerName(const std::u16string&);
// Default 10.0.19045, platform VER_PLATFORM_WIN32_NT.
void SetOsVersion(DWORD major, DWORD minor, DWORD build);
void SetOsPlatformId(DWORD platform_id);
void SetOsServicePack(const std::u16string& csd_version, WORD major, WORD minor);
// Default 0x0409 each; the system languages follow the user's unless set apart.
void SetUiLanguage(LANGID);
void SetUserLocale(LCID);
void SetSystemUiLanguage(LANGID);
void SetSystemLocale(LCID);
// CP_ACP, default 1252; CP_OEMCP, default 437. A code page that is not valid is ignored.
void SetAnsiCodePage(UINT);
void SetOemCodePage(UINT);
// Environment variables as GetEnvironmentVariableW answers them (none by default:
// nothing is taken from the host's environment). An empty value removes the variable.
void SetEnvironmentValue(const std::u16string& name, const std::u16string& value);
void ResetProcessFacts();  // back to all defaults

}  // namespace kv::host
