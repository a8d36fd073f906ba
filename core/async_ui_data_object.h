// The data object that carries an asynchronous user-interface request on the spooler's
// notification channel.
#pragma once
#include "platform/prnasnot.h"

class CAsyncUIDataObject final : public IPrintAsyncNotifyDataObject {
 public:
  // Copies the request (none for an empty one) and the type to the local heap; the
  // status stays E_FAIL when a copy cannot be made.
  CAsyncUIDataObject(const void* pRequest, ULONG cbRequest, const PrintAsyncNotificationType& type);

  HRESULT Status() const { return m_hrStatus; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // Lends the copies until ReleaseData, holding a reference meanwhile.
  HRESULT STDMETHODCALLTYPE AcquireData(BYTE** ppData, ULONG* pSize, PrintAsyncNotificationType** ppType) override;
  HRESULT STDMETHODCALLTYPE ReleaseData() override;

 private:
  ~CAsyncUIDataObject();

  HRESULT m_hrStatus = E_FAIL;
  BYTE* m_pData = nullptr;
  ULONG m_cbData = 0;
  PrintAsyncNotificationType* m_pType = nullptr;
  LONG m_cRef = 1;
};
