#include "printcore/ui_object.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/lasterror.h"

namespace kv::printcore {

namespace {

std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}
std::unordered_map<const void*, UIObjectHost*>& Registry() {
  static std::unordered_map<const void*, UIObjectHost*> r;
  return r;
}

BOOL APIENTRY DrvGetDriverSettingProc(PVOID object, PCSTR feature, PVOID output, DWORD size, PDWORD needed,
                                      PDWORD optionsReturned) {
  UIObjectHost* host = UIObjectHost::FromUIObject(object);
  if (host == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return host->GetDriverSetting(feature, output, size, needed, optionsReturned);
}

BOOL APIENTRY DrvUpdateUISettingProc(PVOID object, PVOID optItem, DWORD previousSelection, DWORD mode) {
  UIObjectHost* host = UIObjectHost::FromUIObject(object);
  if (host == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return host->UpdateUISetting(optItem, previousSelection, mode);
}

OEMUIPROCS g_procs = {DrvGetDriverSettingProc, DrvUpdateUISettingProc};

}  // namespace

POEMUIPROCS CoreUIProcs() { return &g_procs; }

UIObjectHost::UIObjectHost() {
  object_.cbSize = sizeof(OEMUIOBJ);
  object_.pOemUIProcs = &g_procs;
  std::lock_guard<std::mutex> lock(RegistryLock());
  Registry()[&object_] = this;
}

UIObjectHost::~UIObjectHost() {
  std::lock_guard<std::mutex> lock(RegistryLock());
  Registry().erase(&object_);
}

UIObjectHost* UIObjectHost::FromUIObject(const void* object) {
  if (object == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto it = Registry().find(object);
  return it == Registry().end() ? nullptr : it->second;
}

BOOL AnswerDriverSetting(const PrinterDescription& desc, const Settings& settings, PCSTR feature, PVOID output,
                         DWORD size, PDWORD needed, PDWORD optionsReturned) {
  // Small values are the predefined setting indexes of the PostScript driver.
  if (feature == nullptr || reinterpret_cast<ULONG_PTR>(feature) < 0x10000 || needed == nullptr) {
    if (needed != nullptr) *needed = 0;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int f = desc.FindFeature(feature);
  if (f < 0) {
    *needed = 0;
    if (optionsReturned != nullptr) *optionsReturned = 0;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string& option =
      desc.features[static_cast<size_t>(f)].options[static_cast<size_t>(settings.Get(f))].keyword;
  DWORD want = static_cast<DWORD>(option.size() + 1);
  *needed = want;
  if (output == nullptr || size < want) {
    if (optionsReturned != nullptr) *optionsReturned = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(output, option.c_str(), want);
  if (optionsReturned != nullptr) *optionsReturned = 1;
  return TRUE;
}

}  // namespace kv::printcore
