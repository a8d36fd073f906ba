// Process facts read by the other base functions (set through kv::host).
#pragma once
#include <string>

#include "platform/base.h"

namespace kv::base {

struct OsVersion {
  DWORD major;
  DWORD minor;
  DWORD build;
  DWORD platform;
  std::u16string csd_version;
  WORD sp_major;
  WORD sp_minor;
};

UINT AnsiCodePage();
UINT OemCodePage();
LCID UserLocale();
LCID SystemLocale();
LANGID UiLanguage();
LANGID SystemUiLanguage();
OsVersion CurrentOsVersion();
std::u16string UserName();
std::u16string ComputerName();
DWORD ProcessId();
bool EnvironmentValue(const std::u16string& name, std::u16string* value);
void SetEnvironment(const std::u16string& name, const std::u16string* value);
// Changes with every reset of the facts, so that per-thread settings made before a
// reset are forgotten.
unsigned FactsGeneration();

}  // namespace kv::base
