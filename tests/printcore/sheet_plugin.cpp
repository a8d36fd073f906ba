#include "printcore/sheet_plugin.h"

#include <cstring>
#include <map>

#include "platform/host/modules.h"
#include "printcore/test_plugin_support.h"

namespace kvtest {
namespace {

SheetPluginConfig g_config;
std::vector<std::string> g_log;
HMODULE g_module = nullptr;
pstest::TestPage g_pages[3] = {pstest::TestPage("One"), pstest::TestPage("Two"), pstest::TestPage("About")};

LONG APIENTRY ItemCallback(PCPSUICBPARAM p, POEMCUIPPARAM) {
  g_log.push_back("callback " + std::to_string(p->Reason));
  return CPSUICB_ACTION_NONE;
}

LPWSTR HeapText(HANDLE heap, std::u16string_view text) {
  auto* p = static_cast<LPWSTR>(HeapAlloc(heap, HEAP_ZERO_MEMORY, (text.size() + 1) * sizeof(WCHAR)));
  std::copy(text.begin(), text.end(), p);
  return p;
}

// The items: a header and a two-state item of the document tree; one item of the device tree.
void FillItems(POEMCUIPPARAM param, DWORD mode) {
  HANDLE heap = param->hOEMHeap;
  auto* type = static_cast<POPTTYPE>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(OPTTYPE)));
  auto* options = static_cast<POPTPARAM>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 2 * sizeof(OPTPARAM)));
  options[0] = {sizeof(OPTPARAM), 0, 0, HeapText(heap, u"No"), 0, 0, {}};
  options[1] = {sizeof(OPTPARAM), 0, 0, HeapText(heap, u"Yes"), 0, 0, {}};
  *type = {sizeof(OPTTYPE), TVOT_2STATES, 0, 2, 0, options, 0, {}, {}};
  POPTITEM items = param->pOEMOptItems;
  for (DWORD i = 0; i < param->cOEMOptItems; ++i) items[i].cbSize = sizeof(OPTITEM);
  if (mode == OEMCUIP_DOCPROP) {
    items[0].Level = 1;
    items[0].pName = HeapText(heap, u"Layout Options");
    items[1].Level = 2;
    items[1].pName = HeapText(heap, u"Pages Facing");
    items[1].pOptType = type;
    items[1].Flags = OPTIF_CALLBACK;
    items[1].DMPubID = DMPUB_USER;
  } else {
    items[0].Level = 1;
    items[0].pName = HeapText(heap, u"Roll Feeder");
    items[0].pOptType = type;
    items[0].Flags = OPTIF_CALLBACK;
  }
  param->OEMCUIPCallback = ItemCallback;
}

class Object final : public UnimplementedOemUI2 {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemUI) || IsEqualIID(riid, IID_IPrintOemUI2)) {
      *ppv = static_cast<IPrintOemUI2*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --refs_;
    if (n == 0) {
      for (IUnknown* u : published_) u->Release();
      delete this;
    }
    return n;
  }

  HRESULT STDMETHODCALLTYPE GetInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) override {
    DWORD value = 0;
    switch (mode) {
      case OEMGI_GETSIGNATURE:
        value = kSheetPluginSignature;
        break;
      case OEMGI_GETINTERFACEVERSION:
        value = PRINTER_OEMINTF_VERSION;
        break;
      case OEMGI_GETVERSION:
        value = 1;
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
    auto* out = static_cast<SheetPluginPart*>(p->pOEMDMOut);
    const auto* in = static_cast<const SheetPluginPart*>(p->pOEMDMIn);
    switch (mode) {
      case OEMDM_SIZE:
        p->cbBufSize = sizeof(SheetPluginPart);
        return S_OK;
      case OEMDM_DEFAULT:
        *out = {{sizeof(SheetPluginPart), kSheetPluginSignature, 1}, 0x11, 0};
        return S_OK;
      case OEMDM_MERGE:
      case OEMDM_CONVERT:
        *out = {{sizeof(SheetPluginPart), kSheetPluginSignature, 1}, in->mark, in->applies};
        return S_OK;
      default:
        return E_FAIL;
    }
  }

  HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* unknown) override {
    unknown->AddRef();
    published_.push_back(unknown);
    return published_.size() == 1 ? S_OK : E_FAIL;
  }

  HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND window, UINT, WPARAM, LPARAM lParam) override {
    auto* p = reinterpret_cast<POEMFONTINSTPARAM>(lParam);
    g_log.push_back("font installer " + std::to_string(p->cbSize) + " " + std::to_string(p->dwFlags) +
                    (p->hPrinter ? " printer" : "") + (p->hHeap ? " heap" : "") + (window ? " window" : ""));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD mode, POEMCUIPPARAM param) override {
    g_log.push_back("CommonUIProp " + std::to_string(mode) + " " + std::to_string(param->cOEMOptItems));
    if (param->pOEMOptItems == nullptr) {
      param->cOEMOptItems = mode == OEMCUIP_DOCPROP ? 2 : 1;
      return S_OK;
    }
    FillItems(param, mode);
    return S_OK;
  }

  HRESULT Sheets(const char* kind, PPROPSHEETUI_INFO info, LPARAM lParam, std::vector<int> pages) {
    switch (info->Reason) {
      case PROPSHEETUI_REASON_INIT: {
        g_log.push_back(std::string(kind) + " init");
        if (!g_config.addsPages) return E_NOTIMPL;
        auto* ps = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
        std::vector<HANDLE> handles;
        for (int i : pages) {
          pstest::TestPage& page = g_pages[i];
          page.hwnd = nullptr;
          PROPSHEETPAGEW psp = pstest::PageRecord(page);
          HANDLE h = reinterpret_cast<HANDLE>(
              info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&psp), 0));
          handles.push_back(h);
          page.on_apply = [info, ps, h](HWND) {
            auto* part = static_cast<SheetPluginPart*>(ps->pOEMDM);
            if (part != nullptr) {
              part->mark = kAppliedMark;
              ++part->applies;
            }
            ps->pPublicDM->dmCopies = g_config.copiesOnApply;
            info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(h), CPSUI_OK);
          };
        }
        if (g_config.startOnTree)
          info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, SSP_TVPAGE, 0);
        else
          info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, reinterpret_cast<LPARAM>(handles.back()), 0);
        return S_OK;
      }
      case PROPSHEETUI_REASON_SET_RESULT: {
        const auto* r = reinterpret_cast<const SETRESULT_INFO*>(lParam);
        g_log.push_back(std::string(kind) + " result " + std::to_string(r->Result));
        info->Result = static_cast<ULONG_PTR>(r->Result);
        return S_OK;
      }
      case PROPSHEETUI_REASON_DESTROY:
        g_log.push_back(std::string(kind) + " destroy");
        return S_OK;
      default:
        return E_NOTIMPL;
    }
  }
  HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) override {
    return Sheets("document", info, lParam, {0, 1});
  }
  HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) override {
    return Sheets("device", info, lParam, {2});
  }

 private:
  ULONG refs_ = 1;
  std::vector<IUnknown*> published_;
};

StaticClassFactory<Object> g_factory;

HRESULT STDMETHODCALLTYPE SheetDllGetClassObject(REFCLSID, REFIID riid, void** ppv) {
  return g_factory.QueryInterface(riid, ppv);
}

}  // namespace

HMODULE SheetPlugin::Install(const std::u16string& windowsPath, const SheetPluginConfig& config) {
  Uninstall();
  g_config = config;
  g_log.clear();
  std::map<std::string, void*> exports{{"DllGetClassObject", reinterpret_cast<void*>(&SheetDllGetClassObject)}};
  g_module = kv::host::RegisterInProcessModule(windowsPath, exports, {});
  return g_module;
}

void SheetPlugin::Uninstall() {
  if (g_module != nullptr) kv::host::UnregisterInProcessModule(g_module);
  g_module = nullptr;
}

std::vector<std::string>& SheetPlugin::Log() { return g_log; }
pstest::TestPage& SheetPlugin::Page(int index) { return g_pages[index]; }

}  // namespace kvtest
