// The process facts behind the host controls and the process-information functions.
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>

#include "platform/codepage.h"
#include "platform/host/process.h"
#include "platform/procinfo.h"
#include "process_facts.h"
#include "unicode_tables.h"

namespace kv::base {
namespace {

struct Facts {
  std::u16string image_path = u"C:\\Windows\\System32\\kvhost.exe";
  DWORD pid = static_cast<DWORD>(getpid());
  std::u16string user_name = u"User";
  std::u16string computer_name = u"KVHOST";
  DWORD os_major = 10;
  DWORD os_minor = 0;
  DWORD os_build = 19045;
  DWORD os_platform = VER_PLATFORM_WIN32_NT;
  std::u16string csd_version;
  WORD sp_major = 0;
  WORD sp_minor = 0;
  LANGID ui_language = 0x0409;
  LCID user_locale = 0x0409;
  LANGID system_ui_language = 0;  // 0: as the user's
  LCID system_locale = 0;
  UINT ansi_code_page = 1252;
  UINT oem_code_page = 437;
  std::map<std::u16string, std::pair<std::u16string, std::u16string>> environment;  // by upper-cased name
};

std::mutex g_mutex;
std::atomic<unsigned> g_generation{0};
Facts& TheFacts() {
  static auto* facts = new Facts;  // never destroyed: asked while the process exits, too
  return *facts;
}

}  // namespace

unsigned FactsGeneration() { return g_generation.load(); }

UINT AnsiCodePage() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return TheFacts().ansi_code_page;
}
UINT OemCodePage() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return TheFacts().oem_code_page;
}
LCID UserLocale() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return TheFacts().user_locale;
}
LCID SystemLocale() {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Facts& f = TheFacts();
  return f.system_locale ? f.system_locale : f.user_locale;
}
LANGID UiLanguage() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return TheFacts().ui_language;
}

LANGID SystemUiLanguage() {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Facts& f = TheFacts();
  return f.system_ui_language ? f.system_ui_language : f.ui_language;
}

OsVersion CurrentOsVersion() {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Facts& f = TheFacts();
  return OsVersion{f.os_major, f.os_minor, f.os_build, f.os_platform, f.csd_version, f.sp_major, f.sp_minor};
}

std::u16string UserName() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return TheFacts().user_name;
}
std::u16string ComputerName() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return TheFacts().computer_name;
}
DWORD ProcessId() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return TheFacts().pid;
}

static std::u16string UpperName(const std::u16string& name) {
  std::u16string key = name;
  for (auto& c : key) c = kv::unicode::ToUpper(c);
  return key;
}

bool EnvironmentValue(const std::u16string& name, std::u16string* value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto& env = TheFacts().environment;
  auto it = env.find(UpperName(name));
  if (it == env.end()) return false;
  *value = it->second.second;
  return true;
}

void SetEnvironment(const std::u16string& name, const std::u16string* value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& env = TheFacts().environment;
  if (value) {
    env[UpperName(name)] = {name, *value};
  } else {
    env.erase(UpperName(name));
  }
}

}  // namespace kv::base

namespace kv::host {

using kv::base::g_mutex;
using kv::base::TheFacts;
using kv::base::g_generation;

void SetImagePath(const std::u16string& windows_path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().image_path = windows_path;
}
std::u16string ImagePath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return TheFacts().image_path;
}
void SetProcessId(DWORD pid) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().pid = pid;
}
void SetUserName(const std::u16string& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().user_name = name;
}
void SetComputerName(const std::u16string& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().computer_name = name;
}
void SetOsVersion(DWORD major, DWORD minor, DWORD build) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& f = TheFacts();
  f.os_major = major;
  f.os_minor = minor;
  f.os_build = build;
}
void SetOsPlatformId(DWORD platform_id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().os_platform = platform_id;
}
void SetOsServicePack(const std::u16string& csd_version, WORD major, WORD minor) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& f = TheFacts();
  f.csd_version = csd_version.substr(0, 127);
  f.sp_major = major;
  f.sp_minor = minor;
}
void SetUiLanguage(LANGID language) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().ui_language = language;
}
void SetUserLocale(LCID locale) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().user_locale = locale;
}
void SetSystemUiLanguage(LANGID language) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().system_ui_language = language;
}
void SetSystemLocale(LCID locale) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().system_locale = locale;
}
void SetAnsiCodePage(UINT code_page) {
  // Validated outside the lock: looking a code page up reads the current settings.
  if (!IsValidCodePage(code_page)) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().ansi_code_page = code_page;
}
void SetOemCodePage(UINT code_page) {
  if (!IsValidCodePage(code_page)) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts().oem_code_page = code_page;
}
void SetEnvironmentValue(const std::u16string& name, const std::u16string& value) {
  kv::base::SetEnvironment(name, value.empty() ? nullptr : &value);
}
void ResetProcessFacts() {
  std::lock_guard<std::mutex> lock(g_mutex);
  TheFacts() = kv::base::Facts{};
  ++g_generation;
}

}  // namespace kv::host
