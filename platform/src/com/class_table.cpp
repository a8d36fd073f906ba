// The process-wide class table behind CoGetClassObject and CoCreateInstance: class objects
// registered in the process, stand-ins registered by the host, and in-process servers
// named in the registry.
#include <algorithm>
#include <mutex>
#include <vector>

#include "apartment.h"
#include "inproc_servers.h"
#include "platform/com.h"
#include "platform/host/com.h"

namespace {

struct Registration {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;
  DWORD context;
  DWORD flags;
  bool used;  // a single-use class object leaves public view once handed out
};

struct StandIn {
  CLSID clsid;
  IClassFactory* factory;
};

struct ClassTable {
  std::mutex mutex;
  std::vector<Registration> registrations;
  std::vector<StandIn> stand_ins;
  DWORD next_cookie = 1;
};

ClassTable& Table() {
  // Never destroyed: class objects may still be revoked or asked for while the process ends.
  static ClassTable* table = new ClassTable;
  return *table;
}

// The class object registered in the process or by the host for `clsid`, with a reference
// the caller releases; null when there is none for `context`.
IUnknown* FindRegistered(REFCLSID clsid, DWORD context) {
  ClassTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  // The latest registration of a class is the one in view.
  for (auto it = t.registrations.rbegin(); it != t.registrations.rend(); ++it) {
    if (it->used || !(it->context & context) || !IsEqualCLSID(it->clsid, clsid)) continue;
    if (it->flags == REGCLS_SINGLEUSE) it->used = true;
    it->object->AddRef();
    return it->object;
  }
  for (const StandIn& s : t.stand_ins) {
    if (IsEqualCLSID(s.clsid, clsid)) {
      s.factory->AddRef();
      return s.factory;
    }
  }
  return nullptr;
}

}  // namespace

namespace kv::host {

bool RegisterClassFactory(REFCLSID clsid, IClassFactory* factory) {
  if (factory == nullptr) return false;
  factory->AddRef();
  IClassFactory* replaced = nullptr;
  {
    ClassTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = std::find_if(t.stand_ins.begin(), t.stand_ins.end(),
                           [&](const StandIn& s) { return IsEqualCLSID(s.clsid, clsid); });
    if (it != t.stand_ins.end()) {
      replaced = it->factory;
      it->factory = factory;
    } else {
      t.stand_ins.push_back({clsid, factory});
    }
  }
  // Released outside the lock: a factory's last release may call back into the table.
  if (replaced) replaced->Release();
  return true;
}

bool UnregisterClassFactory(REFCLSID clsid) {
  IClassFactory* removed = nullptr;
  {
    ClassTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = std::find_if(t.stand_ins.begin(), t.stand_ins.end(),
                           [&](const StandIn& s) { return IsEqualCLSID(s.clsid, clsid); });
    if (it == t.stand_ins.end()) return false;
    removed = it->factory;
    t.stand_ins.erase(it);
  }
  removed->Release();
  return true;
}

}  // namespace kv::host

HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                              LPDWORD lpdwRegister) {
  if (lpdwRegister != nullptr) *lpdwRegister = 0;
  if (pUnk == nullptr || lpdwRegister == nullptr) return E_INVALIDARG;
  if (flags > REGCLS_MULTI_SEPARATE) return E_INVALIDARG;
  if (!kv::com::ThreadInitialized()) return CO_E_NOTINITIALIZED;
  pUnk->AddRef();
  ClassTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  const DWORD cookie = t.next_cookie++;
  t.registrations.push_back({cookie, rclsid, pUnk, dwClsContext, flags, false});
  *lpdwRegister = cookie;
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD dwRegister) {
  if (!kv::com::ThreadInitialized()) return CO_E_NOTINITIALIZED;
  IUnknown* object = nullptr;
  {
    ClassTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = std::find_if(t.registrations.begin(), t.registrations.end(),
                           [&](const Registration& r) { return r.cookie == dwRegister; });
    if (it == t.registrations.end()) return CO_E_OBJNOTREG;
    object = it->object;
    t.registrations.erase(it);
  }
  object->Release();
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv) {
  (void)pvReserved;  // names a remote machine; only this one is served
  if (ppv == nullptr) return E_INVALIDARG;
  *ppv = nullptr;
  if (!kv::com::ThreadInitialized()) return CO_E_NOTINITIALIZED;
  if (IUnknown* object = FindRegistered(rclsid, dwClsContext)) {
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    if (FAILED(hr)) *ppv = nullptr;
    return hr;
  }
  if (dwClsContext & CLSCTX_INPROC_SERVER) return kv::com::GetInprocServerClassObject(rclsid, riid, ppv);
  return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  factory->Release();
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}
