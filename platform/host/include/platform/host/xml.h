// Controls of the XML objects for tests and kvhost.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_XML)
#error "the host's hands on xml: for host/, tests and the platform modules that import xml"
#endif
#include "platform/msxml.h"

namespace kv::host {

// Creates one of the platform's XML classes (CLSID_DOMDocument, CLSID_DOMDocument30,
// CLSID_DOMDocument40, CLSID_DOMDocument60, CLSID_MXNamespaceManager40 and 60) the way
// CoCreateInstance would, without going through the COM run time. No aggregation:
// CLASS_E_NOAGGREGATION for an outer object; CLASS_E_CLASSNOTAVAILABLE for another class.
KV_API HRESULT CreateXmlObject(REFCLSID clsid, IUnknown* outer, REFIID riid, void** object);

// Answers a class factory for one of those classes (DllGetClassObject's contract).
KV_API HRESULT GetXmlClassObject(REFCLSID clsid, REFIID riid, void** factory);

}  // namespace kv::host
