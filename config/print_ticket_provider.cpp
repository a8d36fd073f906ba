/*
 * Implements a reference-counted COM object for the core driver's print-ticket interface.
 * Construction and destruction keep g_cLiveObjects in step with the objects that exist, while
 * AddRef and Release move the object's own m_cRef, and the Release that brings it to 0 destroys
 * the object. The ticket methods return E_NOTIMPL without touching their arguments, so a caller
 * must not read their outputs.
 */
#include "config/print_ticket_provider.h"

#include "core/class_factory.h"
#include "platform/threads.h"

CPrintTicketProvider::CPrintTicketProvider() { InterlockedIncrement(&g_cLiveObjects); }

CPrintTicketProvider::~CPrintTicketProvider() {
  if (m_pCoreHelper) {
    m_pCoreHelper->Release();
    m_pCoreHelper = nullptr;
  }
  // Comes after the helper's release, so the object still counts as live while it calls out to the
  // helper.
  InterlockedDecrement(&g_cLiveObjects);
}

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemPrintTicketProvider)) {
    *ppv = static_cast<IPrintOemPrintTicketProvider*>(this);
    // The pointer handed out carries its own reference, which the caller must match with one
    // Release.
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CPrintTicketProvider::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG STDMETHODCALLTYPE CPrintTicketProvider::Release() {
  // The result is kept in a local because m_cRef no longer exists once the delete below has run.
  LONG cRef = InterlockedDecrement(&m_cRef);
  if (cRef == 0) delete this;
  return static_cast<ULONG>(cRef);
}

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::GetSupportedVersions(HANDLE, INT*[], INT*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::BindPrinter(HANDLE, INT, POEMPTOPTS, INT*, BSTR**) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::PublishPrintTicketHelperInterface(IUnknown*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::QueryDeviceDefaultNamespace(BSTR*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::ConvertPrintTicketToDevMode(IXMLDOMDocument2*, ULONG, PDEVMODE,
                                                                            ULONG, PVOID) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::ConvertDevModeToPrintTicket(ULONG, PDEVMODE, ULONG, PVOID,
                                                                            IXMLDOMDocument2*) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::CompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2*) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::ExpandIntentOptions(IXMLDOMDocument2*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CPrintTicketProvider::ValidatePrintTicket(IXMLDOMDocument2*) { return E_NOTIMPL; }
