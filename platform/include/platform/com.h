// COM run time: GUIDs, IUnknown, IClassFactory, apartments, the class table behind
// CoCreateInstance, task memory and GUID helpers.
#pragma once
#include "platform/base.h"

typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID;
static_assert(sizeof(GUID) == 16, "GUID is 16 bytes");
typedef GUID IID;
typedef GUID CLSID;
typedef GUID* LPGUID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

// Defines a GUID constant with internal linkage in the including translation unit.
#define KV_DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

KV_DEFINE_GUID(GUID_NULL, 0x00000000, 0x0000, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0);
KV_DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
KV_DEFINE_GUID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
KV_DEFINE_GUID(IID_IDispatch, 0x00020400, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);

// Interfaces are abstract classes whose virtual functions are the slots in order;
// no virtual destructor, so the table holds exactly the declared methods.
struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) = 0;
};
typedef IClassFactory* LPCLASSFACTORY;

// CoInitializeEx apartment flags.
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

// Class contexts.
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

// The exported entry points of an in-process server.
typedef HRESULT(STDMETHODCALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID, REFIID, void**);
typedef HRESULT(STDMETHODCALLTYPE* LPFNCANUNLOADNOW)(void);
// Declared here so that a server's definitions are exported under these names.
KV_EXTERN_C KV_API HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
KV_EXTERN_C KV_API HRESULT STDMETHODCALLTYPE DllCanUnloadNow(void);

KV_EXTERN_C KV_API HRESULT CoInitialize(LPVOID pvReserved);
KV_EXTERN_C KV_API HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
KV_EXTERN_C KV_API void CoUninitialize(void);
KV_EXTERN_C KV_API HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                            LPVOID* ppv);
KV_EXTERN_C KV_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid,
                                            LPVOID* ppv);
KV_EXTERN_C KV_API HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                                                 LPDWORD lpdwRegister);
KV_EXTERN_C KV_API HRESULT CoRevokeClassObject(DWORD dwRegister);
KV_EXTERN_C KV_API void CoFreeUnusedLibraries(void);
KV_EXTERN_C KV_API LPVOID CoTaskMemAlloc(SIZE_T cb);
KV_EXTERN_C KV_API LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
KV_EXTERN_C KV_API void CoTaskMemFree(LPVOID pv);
KV_EXTERN_C KV_API HRESULT CoCreateGuid(GUID* pguid);
KV_EXTERN_C KV_API int StringFromGUID2(REFGUID rguid, LPWSTR lpsz, int cchMax);
KV_EXTERN_C KV_API HRESULT CLSIDFromString(LPCWSTR lpsz, LPCLSID pclsid);
KV_EXTERN_C KV_API HRESULT IIDFromString(LPCWSTR lpsz, LPIID lpiid);

// CoRegisterClassObject flags.
#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1
#define REGCLS_MULTI_SEPARATE 2

// Results of the run time beyond the common ones in base.h.
#define CO_E_CLASSSTRING KV_HR(0x800401F3)
#define CO_E_DLLNOTFOUND KV_HR(0x800401F8)
#define CO_E_ERRORINDLL KV_HR(0x800401F9)
#define CO_E_OBJNOTREG KV_HR(0x800401FB)
