/*
 * Hands out the module's COM objects. DllGetClassObject makes a factory for either class
 * identifier, and the factory's CreateInstance lets the requested interface decide which object is
 * built. DllCanUnloadNow permits unloading once the live objects and the server locks are both at
 * zero.
 */
#include "core/class_factory.h"

#include <new>

#include "config/print_ticket_provider.h"
#include "core/oem_ui_plugin.h"
#include "platform/threads.h"

LONG g_cLiveObjects;
LONG g_cServerLocks;

HRESULT STDMETHODCALLTYPE CPluginClassFactory::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CPluginClassFactory::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG STDMETHODCALLTYPE CPluginClassFactory::Release() {
  LONG cRef = InterlockedDecrement(&m_cRef);
  if (cRef == 0) delete this;
  return static_cast<ULONG>(cRef);
}

HRESULT STDMETHODCALLTYPE CPluginClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;

  COemUIPlugin* pPlugin = new (std::nothrow) COemUIPlugin();
  if (!pPlugin) return E_OUTOFMEMORY;
  HRESULT hr = pPlugin->QueryInterface(riid, ppv);
  // On a refused interface this release destroys the plug-in object.
  pPlugin->Release();
  // A success ends the search; after a refusal the caller sees the provider's result instead of
  // the plug-in's.
  if (SUCCEEDED(hr)) return hr;

  CPrintTicketProvider* pProvider = new (std::nothrow) CPrintTicketProvider();
  if (!pProvider) return E_OUTOFMEMORY;
  hr = pProvider->QueryInterface(riid, ppv);
  pProvider->Release();
  return hr;
}

HRESULT STDMETHODCALLTYPE CPluginClassFactory::LockServer(BOOL fLock) {
  if (fLock)
    InterlockedIncrement(&g_cServerLocks);
  else
    InterlockedDecrement(&g_cServerLocks);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  // The identifier is checked but not passed on, so both classes get the same kind of factory.
  if (!IsEqualCLSID(rclsid, CLSID_OEMUI) && !IsEqualCLSID(rclsid, CLSID_OEMPTPROVIDER))
    return CLASS_E_CLASSNOTAVAILABLE;
  CPluginClassFactory* pFactory = new (std::nothrow) CPluginClassFactory();
  if (!pFactory) return E_OUTOFMEMORY;
  HRESULT hr = pFactory->QueryInterface(riid, ppv);
  // Drops the construction reference. With a granted interface the count goes 1, 2, 1 and the
  // caller owns the factory; with a refused one it reaches 0 and the factory is deleted.
  pFactory->Release();
  return hr;
}

HRESULT STDMETHODCALLTYPE DllCanUnloadNow(void) {
  // Exchanging 0 for 0 changes nothing; it reads each count atomically.
  if (InterlockedCompareExchange(&g_cLiveObjects, 0, 0) != 0 || InterlockedCompareExchange(&g_cServerLocks, 0, 0) != 0)
    return S_FALSE;
  return S_OK;
}
