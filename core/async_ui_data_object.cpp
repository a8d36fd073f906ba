/*
 * Keeps private copies of a request and its notification type and lends them to the receiver. The
 * constructor's outcome is held as a status, which AcquireData checks before it hands out
 * pointers. Each successful AcquireData adds a reference that ReleaseData drops, so the copies
 * outlast the creator's own release.
 */
#include "core/async_ui_data_object.h"

#include "platform/heap.h"
#include "platform/threads.h"

// The status turns to S_OK only in the last step, so an early return leaves an object that refuses
// AcquireData but can still be released normally.
CAsyncUIDataObject::CAsyncUIDataObject(const void* pRequest, ULONG cbRequest,
                                       const PrintAsyncNotificationType& type) {
  if (pRequest && cbRequest) {
    m_pData = static_cast<BYTE*>(LocalAlloc(LPTR, cbRequest));
    if (!m_pData) return;
    CopyMemory(m_pData, pRequest, cbRequest);
    m_cbData = cbRequest;
  }
  m_pType = static_cast<PrintAsyncNotificationType*>(LocalAlloc(LPTR, sizeof(PrintAsyncNotificationType)));
  if (!m_pType) return;
  *m_pType = type;
  m_hrStatus = S_OK;
}

CAsyncUIDataObject::~CAsyncUIDataObject() {
  if (m_pData) LocalFree(m_pData);
  if (m_pType) LocalFree(m_pType);
}

HRESULT STDMETHODCALLTYPE CAsyncUIDataObject::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintAsyncNotifyDataObject)) {
    *ppv = static_cast<IPrintAsyncNotifyDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CAsyncUIDataObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG STDMETHODCALLTYPE CAsyncUIDataObject::Release() {
  LONG cRef = InterlockedDecrement(&m_cRef);
  if (cRef == 0) delete this;
  return static_cast<ULONG>(cRef);
}

HRESULT STDMETHODCALLTYPE CAsyncUIDataObject::AcquireData(BYTE** ppData, ULONG* pSize,
                                                          PrintAsyncNotificationType** ppType) {
  // A failed call takes no reference, so ReleaseData must not follow it.
  if (FAILED(m_hrStatus)) return m_hrStatus;
  if (!ppData || !pSize || !ppType) return E_INVALIDARG;
  *ppData = m_pData;
  *pSize = m_cbData;
  *ppType = m_pType;
  AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CAsyncUIDataObject::ReleaseData() {
  // The release may free the object: the status is read first.
  HRESULT hr = m_hrStatus;
  Release();
  return hr;
}
