// The module's COM server: the two class identifiers, the one class factory that
// serves both, and the counts that DllCanUnloadNow tests.
#pragma once
#include "platform/com.h"

// {ABCE80D7-9F46-11D1-882A-00C04FB961EC}
KV_DEFINE_GUID(CLSID_OEMUI, 0xABCE80D7, 0x9F46, 0x11D1, 0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC);
// {91723892-45D2-48E2-9EC9-562379DAF992}
KV_DEFINE_GUID(CLSID_OEMPTPROVIDER, 0x91723892, 0x45D2, 0x48E2, 0x9E, 0xC9, 0x56, 0x23, 0x79, 0xDA, 0xF9, 0x92);

// Plug-in objects and print-ticket providers built by the factory and not yet released
// for the last time; kept by the objects' construction and final release.
extern LONG g_cLiveObjects;
// LockServer's count.
extern LONG g_cServerLocks;

// Builds the plug-in object first and the print-ticket provider only when the plug-in
// object refuses the interface asked for, whichever of the two classes it was made for.
class CPluginClassFactory final : public IClassFactory {
 public:
  CPluginClassFactory() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

 private:
  ~CPluginClassFactory() = default;
  LONG m_cRef = 1;
};

KV_EXTERN_C KV_API HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
KV_EXTERN_C KV_API HRESULT STDMETHODCALLTYPE DllCanUnloadNow(void);
