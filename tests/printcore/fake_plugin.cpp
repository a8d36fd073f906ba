/*
 * Plays the plug-in's side of the conversation with the core driver and records it. Install stores
 * the configuration, empties the records and registers a module whose one export leads to a class
 * factory for Object. The object's methods look up the configuration when they are called and
 * append to the shared records, so a test can change an answer between two calls through Config().
 * All of this state is global to the process, so one configuration and one module are current at a
 * time. Uninstall leaves the records readable until the next Install.
 */
#include "printcore/fake_plugin.h"

#include <cstring>
#include <map>

#include "platform/host/modules.h"
#include "printcore/test_plugin_support.h"

namespace kvtest {

namespace {

FakePluginConfig g_config;
std::vector<std::string> g_log;
std::vector<OEMDMPARAM> g_calls;
// The blocks in g_calls are shallow copies whose pointers may no longer be valid after the call,
// so source bytes are kept here separately.
std::vector<std::vector<uint8_t>> g_sources;
// Install does not reset this count, so an object leaked by an earlier test still shows.
int g_live = 0;
HMODULE g_module = nullptr;

class Object final : public UnimplementedOemUI2 {
 public:
  Object() { ++g_live; }

  // The accepted ids share one pointer, as IPrintOemUI2 extends IPrintOemUI. With answersUI2 off,
  // a request for the newer interface gets a null pointer and E_NOINTERFACE.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemUI) ||
        (g_config.answersUI2 && IsEqualIID(riid, IID_IPrintOemUI2))) {
      *ppv = static_cast<IPrintOemUI2*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    ULONG n = --refs_;
    if (n == 0) {
      g_log.push_back("Release");
      if (driverUI_ != nullptr) driverUI_->Release();
      if (helper_ != nullptr) helper_->Release();
      --g_live;
      delete this;
    }
    return n;
  }

  // A known mode reports the size before it looks at the buffer, so a call with a null buffer
  // fails but still learns that 4 bytes are needed. An unknown mode leaves both outputs alone.
  HRESULT STDMETHODCALLTYPE GetInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) override {
    g_log.push_back("GetInfo " + std::to_string(mode));
    DWORD value = 0;
    switch (mode) {
      case OEMGI_GETSIGNATURE:
        value = g_config.signature;
        break;
      case OEMGI_GETINTERFACEVERSION:
        value = g_config.interfaceVersion;
        break;
      case OEMGI_GETVERSION:
        value = 0x00010002;
        break;
      case OEMGI_GETREQUESTEDHELPERINTERFACES:
        value = g_config.requestedHelpers;
        break;
      default:
        return E_FAIL;
    }
    if (needed != nullptr) *needed = sizeof(DWORD);
    if (buffer == nullptr || size < sizeof(DWORD)) return E_FAIL;
    std::memcpy(buffer, &value, sizeof(value));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE DevMode(DWORD mode, POEMDMPARAM p) override {
    g_log.push_back("DevMode " + std::to_string(mode));
    // Copied before the switch, so for OEMDM_SIZE the record keeps the cbBufSize that came in, not
    // the 64 written as the answer.
    g_calls.push_back(*p);
    auto* out = static_cast<FakePart*>(p->pOEMDMOut);
    auto* in = static_cast<const FakePart*>(p->pOEMDMIn);
    switch (mode) {
      case OEMDM_SIZE:
        if (g_config.devmodeSize == 0) return E_NOTIMPL;
        p->cbBufSize = g_config.devmodeSize;
        return S_OK;
      case OEMDM_DEFAULT:
        out->header = {g_config.devmodeSize, g_config.signature, g_config.devmodeVersion};
        out->lastMode = mode;
        out->mark = 0x11;
        return S_OK;
      case OEMDM_CONVERT:
      case OEMDM_MERGE:
        g_sources.emplace_back(static_cast<const uint8_t*>(p->pOEMDMIn),
                               static_cast<const uint8_t*>(p->pOEMDMIn) + p->cbBufSize);
        // Convert writes a new header, while merge relies on the one already in the output.
        if (mode == OEMDM_CONVERT) out->header = {g_config.devmodeSize, g_config.signature, g_config.devmodeVersion};
        out->lastMode = mode;
        out->mark = mode == OEMDM_CONVERT ? 0x33 : in->mark;
        // Both parts of the output are spoiled before the failure, so a caller that keeps the
        // result of a failed call is found by mark 0xEE or 77 copies.
        if (g_config.failMerge) {
          out->mark = 0xEE;
          p->pPublicDMOut->dmCopies = 77;
          return E_FAIL;
        }
        return S_OK;
      default:
        return E_FAIL;
    }
  }

  // Takes at most one interface per call, and each kind once. An object offering both is taken as
  // the driver interface first and as the helper on a second call; a third is refused. The
  // references gained here are held until the final Release.
  HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* unknown) override {
    void* pv = nullptr;
    if (driverUI_ == nullptr && SUCCEEDED(unknown->QueryInterface(IID_IPrintOemDriverUI, &pv))) {
      g_log.push_back("Publish IPrintOemDriverUI");
      driverUI_ = static_cast<IUnknown*>(pv);
      return S_OK;
    }
    if (helper_ == nullptr && SUCCEEDED(unknown->QueryInterface(IID_IPrintCoreHelper, &pv))) {
      g_log.push_back("Publish IPrintCoreHelper");
      helper_ = static_cast<IUnknown*>(pv);
      return S_OK;
    }
    g_log.push_back("Publish refused");
    return E_FAIL;
  }

  HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD capability, PVOID, PDEVMODEW, PVOID,
                                               DWORD old, DWORD* result) override {
    g_log.push_back("DeviceCapabilities " + std::to_string(capability) + " old=" + std::to_string(old));
    if (capability == DC_BINS && g_config.bins != 0) {
      *result = g_config.bins;
      return S_OK;
    }
    return E_NOTIMPL;
  }

 private:
  ULONG refs_ = 1;
  IUnknown* driverUI_ = nullptr;
  IUnknown* helper_ = nullptr;
};

StaticClassFactory<Object> g_factory;

// The class id is ignored: any id reaches the same factory.
HRESULT STDMETHODCALLTYPE FakeDllGetClassObject(REFCLSID, REFIID riid, void** ppv) {
  return g_factory.QueryInterface(riid, ppv);
}

}  // namespace

HMODULE FakePlugin::Install(const std::u16string& windowsPath, const FakePluginConfig& config) {
  // Must come first, since g_module is overwritten below and the old module could then no longer
  // be unregistered.
  Uninstall();
  g_config = config;
  g_log.clear();
  g_calls.clear();
  g_sources.clear();
  std::map<std::string, void*> exports{{"DllGetClassObject", reinterpret_cast<void*>(&FakeDllGetClassObject)}};
  g_module = kv::host::RegisterInProcessModule(windowsPath, exports, {});
  return g_module;
}

void FakePlugin::Uninstall() {
  if (g_module != nullptr) kv::host::UnregisterInProcessModule(g_module);
  // Clearing the handle makes a repeated call do nothing.
  g_module = nullptr;
}

FakePluginConfig& FakePlugin::Config() { return g_config; }
std::vector<std::string>& FakePlugin::Log() { return g_log; }
int FakePlugin::LiveObjects() { return g_live; }
std::vector<OEMDMPARAM>& FakePlugin::DevModeCalls() { return g_calls; }
std::vector<std::vector<uint8_t>>& FakePlugin::Sources() { return g_sources; }

}  // namespace kvtest
