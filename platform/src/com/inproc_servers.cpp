// In-process servers named in the registry: HKLM\SOFTWARE\Classes\CLSID\{clsid}\InprocServer32
// holds the module's path as its default value. A server stays loaded, with one reference
// of this table, until CoFreeUnusedLibraries finds that it can unload.
#include "inproc_servers.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/modules.h"
#include "platform/registry.h"

namespace {

struct Server {
  HMODULE module;
  LPFNCANUNLOADNOW can_unload_now;  // null: the server is kept for the life of the process
};

struct ServerTable {
  std::mutex mutex;
  std::vector<Server> servers;
};

ServerTable& Servers() {
  static ServerTable* table = new ServerTable;
  return *table;
}

// The default value of the class's InprocServer32 key; empty when the class has none.
std::u16string ServerPath(REFCLSID clsid) {
  WCHAR guid[39];
  StringFromGUID2(clsid, guid, 39);
  const std::u16string key = std::u16string(u"SOFTWARE\\Classes\\CLSID\\") + guid + u"\\InprocServer32";
  HKEY hkey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return {};
  std::u16string path;
  DWORD type = 0;
  DWORD bytes = 0;
  LSTATUS status = RegQueryValueExW(hkey, nullptr, nullptr, &type, nullptr, &bytes);
  // The value may change between the two reads; read again until the buffer suffices.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) break;
    std::u16string buffer(bytes / sizeof(WCHAR) + 1, u'\0');
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(WCHAR));
    status = RegQueryValueExW(hkey, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size);
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
      buffer.resize(std::min<size_t>(buffer.size(), size / sizeof(WCHAR)));
      while (!buffer.empty() && buffer.back() == u'\0') buffer.pop_back();
      path = std::move(buffer);
      break;
    }
    bytes = size;
  }
  RegCloseKey(hkey);
  return path;
}

}  // namespace

namespace kv::com {

HRESULT GetInprocServerClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  *ppv = nullptr;
  const std::u16string path = ServerPath(clsid);
  if (path.empty()) return REGDB_E_CLASSNOTREG;
  // This call's own reference keeps the module loaded while its entry point runs, even if
  // CoFreeUnusedLibraries drops the table's reference meanwhile.
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) return CO_E_DLLNOTFOUND;
  auto get_class_object = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  if (get_class_object == nullptr) {
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  const HRESULT hr = get_class_object(clsid, riid, ppv);
  if (FAILED(hr)) *ppv = nullptr;
  bool kept = false;
  {
    ServerTable& t = Servers();
    std::lock_guard<std::mutex> lock(t.mutex);
    bool known = false;
    for (const Server& s : t.servers) known = known || s.module == module;
    if (!known) {
      t.servers.push_back(
          {module, reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"))});
      kept = true;
    }
  }
  if (!kept) FreeLibrary(module);
  return hr;
}

}  // namespace kv::com

void CoFreeUnusedLibraries(void) {
  ServerTable& t = Servers();
  // The servers that can be asked leave the table before the question, which runs outside
  // the lock because a server may use COM while it answers. A lookup meanwhile finds its
  // server missing and keeps its own reference for the table, so a module is never freed
  // under an object handed out after the server answered.
  std::vector<Server> asked;
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    std::erase_if(t.servers, [&](const Server& s) {
      if (s.can_unload_now == nullptr) return false;
      asked.push_back(s);
      return true;
    });
  }
  for (const Server& s : asked) {
    if (s.can_unload_now() != S_OK) {
      std::lock_guard<std::mutex> lock(t.mutex);
      bool back = false;
      for (const Server& k : t.servers) back = back || k.module == s.module;
      if (!back) {
        t.servers.push_back(s);
        continue;
      }
    }
    FreeLibrary(s.module);
  }
}
