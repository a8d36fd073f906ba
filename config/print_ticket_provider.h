// The plug-in's print-ticket provider: the core driver's IPrintOemPrintTicketProvider,
// built by the module's class factory.
#pragma once
#include "platform/printoem.h"

// Lives on the heap under its reference count: the private destructor keeps outside code from
// deleting it or putting it on the stack, which leaves Release to end it. Being final, it has no
// derived part that the delete there could miss.
class CPrintTicketProvider final : public IPrintOemPrintTicketProvider {
 public:
  // Reference count 1, every other field cleared.
  CPrintTicketProvider();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  // Returns the count left; after a 0 the object is already gone and the pointer must not be used.
  ULONG STDMETHODCALLTYPE Release() override;

  // IPrintOemPrintTicketProvider
  HRESULT STDMETHODCALLTYPE GetSupportedVersions(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) override;
  HRESULT STDMETHODCALLTYPE BindPrinter(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* pcNamespaces,
                                        BSTR** ppNamespaces) override;
  HRESULT STDMETHODCALLTYPE PublishPrintTicketHelperInterface(IUnknown* pHelper) override;
  HRESULT STDMETHODCALLTYPE QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) override;
  HRESULT STDMETHODCALLTYPE ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode,
                                                        PDEVMODE pDevmode, ULONG cbDrvPrivateSize,
                                                        PVOID pPrivateDevmode) override;
  HRESULT STDMETHODCALLTYPE ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODE pDevmode, ULONG cbDrvPrivateSize,
                                                        PVOID pPrivateDevmode,
                                                        IXMLDOMDocument2* pPrintTicket) override;
  HRESULT STDMETHODCALLTYPE CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket,
                                                      IXMLDOMDocument2* pCapabilities) override;
  HRESULT STDMETHODCALLTYPE ExpandIntentOptions(IXMLDOMDocument2* pPrintTicket) override;
  HRESULT STDMETHODCALLTYPE ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) override;

 private:
  ~CPrintTicketProvider();

  // Starts at 1 for the creator: a QueryInterface makes it 2, and the creator's Release then
  // leaves the client's 1. It is changed by interlocked calls, so threads may add and release
  // references at the same time.
  LONG m_cRef = 1;
  HANDLE m_hPrinter = nullptr;  // kept by BindPrinter; not owned
  // Holds a counted reference when not null, since the destructor releases it.
  IPrintCoreHelper* m_pCoreHelper = nullptr;
};
