// The XML classes the platform serves, and their class factories.
#include <atomic>
#include <utility>

#include "dom_document.h"
#include "dom_internal.h"
#include "namespace_manager.h"
#include "platform/host/com.h"
#include "platform/host/xml.h"

namespace kv::host {

namespace {

enum class XmlClass { None, LegacyDocument, ModernDocument, NamespaceManager };

// Reduces the CLSIDs to the few kinds that Create tells apart. The table of registered classes
// below repeats this mapping, so a new CLSID has to go into both.
XmlClass ClassOf(REFCLSID clsid) {
  if (clsid == CLSID_DOMDocument || clsid == CLSID_DOMDocument30) return XmlClass::LegacyDocument;
  if (clsid == CLSID_DOMDocument40 || clsid == CLSID_DOMDocument60) return XmlClass::ModernDocument;
  if (clsid == CLSID_MXNamespaceManager40 || clsid == CLSID_MXNamespaceManager60) return XmlClass::NamespaceManager;
  return XmlClass::None;
}

// Shared by CreateXmlObject and the factories. The result is set to null before any later check
// can fail, so a caller never reads a stale pointer. XmlClass::None ends in the default case.
HRESULT Create(XmlClass kind, IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  switch (kind) {
    // The two document kinds differ here only in the flag passed to Document::Create.
    case XmlClass::LegacyDocument: return kv::xml::Document::Create(false, riid, object);
    case XmlClass::ModernDocument: return kv::xml::Document::Create(true, riid, object);
    case XmlClass::NamespaceManager: return kv::xml::CreateNamespaceManager(riid, object);
    default: return CLASS_E_CLASSNOTAVAILABLE;
  }
}

// Keeps nothing but the kind to create, so one factory can serve any number of CreateInstance
// calls.
class XmlClassFactory final : public kv::xml::RefCounted<IClassFactory> {
 public:
  explicit XmlClassFactory(XmlClass kind) : kind_(kind) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    return Create(kind_, outer, riid, object);
  }
  // No lock count is kept; both values succeed and change nothing.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  XmlClass kind_;
};

// The XML classes belong to the platform: CoCreateInstance finds them from the moment
// the library is loaded, with nothing to register.
const bool kClassesRegistered = [] {
  // Runs while the static objects of this source are initialised. The table holds addresses of the
  // CLSIDs, which are read only when each class is registered.
  const std::pair<const CLSID*, XmlClass> classes[] = {
      {&CLSID_DOMDocument, XmlClass::LegacyDocument},       {&CLSID_DOMDocument30, XmlClass::LegacyDocument},
      {&CLSID_DOMDocument40, XmlClass::ModernDocument},     {&CLSID_DOMDocument60, XmlClass::ModernDocument},
      {&CLSID_MXNamespaceManager40, XmlClass::NamespaceManager},
      {&CLSID_MXNamespaceManager60, XmlClass::NamespaceManager},
  };
  for (const auto& [clsid, kind] : classes) {
    auto* factory = new XmlClassFactory(kind);
    RegisterClassFactory(*clsid, factory);
    // Gives up the reference that came with new; from here on the registration keeps the factory
    // alive.
    factory->Release();
  }
  // The value has no meaning of its own; it only gives the constant an initialiser, whose side
  // effect is the registration.
  return true;
}();

}  // namespace

HRESULT CreateXmlObject(REFCLSID clsid, IUnknown* outer, REFIID riid, void** object) {
  return Create(ClassOf(clsid), outer, riid, object);
}

// Makes a fresh factory on each call instead of looking up the registered one. The class is
// checked first, so an unknown CLSID fails without creating anything.
HRESULT GetXmlClassObject(REFCLSID clsid, REFIID riid, void** factory) {
  if (!factory) return E_POINTER;
  *factory = nullptr;
  const XmlClass kind = ClassOf(clsid);
  if (kind == XmlClass::None) return CLASS_E_CLASSNOTAVAILABLE;
  auto* f = new XmlClassFactory(kind);
  const HRESULT hr = f->QueryInterface(riid, factory);
  f->Release();
  return hr;
}

}  // namespace kv::host
