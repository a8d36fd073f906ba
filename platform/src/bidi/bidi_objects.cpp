// The spooler's bidi object and its requests. A bound object asks the printer at the end
// of the bound printer's port through the port's management channel, one schema path a
// request; the printer's answer becomes the request's result and output data.
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bidispl.h"
#include "platform/fileapi.h"
#include "platform/host/com.h"
#include "platform/kvdevice.h"
#include "platform/lasterror.h"
#include "platform/threads.h"
#include "platform/winspool.h"

namespace {

// How long a request waits for the printer.
constexpr DWORD kRequestTimeout = 5000;

template <typename Interface>
class Object : public Interface {
 public:
  virtual ~Object() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown && riid != iid_) return E_NOINTERFACE;
    *out = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

 protected:
  explicit Object(REFIID iid) : iid_(iid) {}

 private:
  const IID iid_;
  std::atomic<ULONG> refs_{1};
};

LPWSTR CopyText(const std::u16string& text) {
  auto* out = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
  if (out) std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return out;
}

class BidiRequest final : public Object<IBidiRequest> {
 public:
  BidiRequest() : Object(IID_IBidiRequest) {}

  HRESULT STDMETHODCALLTYPE SetSchema(LPCWSTR pszSchema) override {
    if (!pszSchema) return E_POINTER;
    schema_ = pszSchema;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetInputData(DWORD dwType, const BYTE* pData, UINT uSize) override {
    if (uSize && !pData) return E_POINTER;
    inputType_ = dwType;
    input_.assign(pData, pData + uSize);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetResult(HRESULT* phr) override {
    if (!phr) return E_POINTER;
    *phr = result_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetOutputData(DWORD dwIndex, LPWSTR* ppszSchema, DWORD* pdwType, BYTE** ppData,
                                          ULONG* uSize) override {
    if (!ppszSchema || !pdwType || !ppData || !uSize) return E_POINTER;
    *ppszSchema = nullptr;
    *ppData = nullptr;
    *uSize = 0;
    if (dwIndex >= outputs_.size()) return E_INVALIDARG;
    const Output& o = outputs_[dwIndex];
    *ppszSchema = CopyText(schema_);
    *ppData = static_cast<BYTE*>(CoTaskMemAlloc(o.data.empty() ? 1 : o.data.size()));
    if (!*ppszSchema || !*ppData) {
      CoTaskMemFree(*ppszSchema);
      CoTaskMemFree(*ppData);
      *ppszSchema = nullptr;
      *ppData = nullptr;
      return E_OUTOFMEMORY;
    }
    if (!o.data.empty()) std::memcpy(*ppData, o.data.data(), o.data.size());
    *pdwType = o.type;
    *uSize = static_cast<ULONG>(o.data.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetEnumCount(DWORD* pdwTotal) override {
    if (!pdwTotal) return E_POINTER;
    *pdwTotal = static_cast<DWORD>(outputs_.size());
    return S_OK;
  }

  // The printer's answer to the schema path.
  void Answered(const KVDEVICE_OBJECT& answer) {
    outputs_.clear();
    if (answer.dwStatus != KVDEVICE_ANSWERED) {
      result_ = E_BIDI_NOT_FOUND;
      return;
    }
    Output o;
    const BYTE* data = answer.abData;
    const size_t n = answer.cbData;
    if ((answer.bType == 1 || answer.bType == 2 || answer.bType == 8) && n == 4) {
      o.type = BIDI_INT;
      o.data.assign(data, data + 4);
    } else if (answer.bType == 0 || answer.bType == 4 || answer.bType == 5) {
      // Text as wide characters with their terminator.
      o.type = BIDI_STRING;
      for (size_t i = 0; i < n && data[i]; ++i) {
        o.data.push_back(data[i]);
        o.data.push_back(0);
      }
      o.data.push_back(0);
      o.data.push_back(0);
    } else {
      o.type = BIDI_BLOB;
      o.data.assign(data, data + n);
    }
    outputs_.push_back(std::move(o));
    result_ = S_OK;
  }
  void Failed(HRESULT hr) {
    outputs_.clear();
    result_ = hr;
  }
  const std::u16string& schema() const { return schema_; }

 private:
  struct Output {
    DWORD type = BIDI_NULL;
    std::vector<BYTE> data;
  };
  std::u16string schema_;
  DWORD inputType_ = BIDI_NULL;
  std::vector<BYTE> input_;
  HRESULT result_ = E_UNEXPECTED;  // not sent yet
  std::vector<Output> outputs_;
};

class BidiSpl final : public Object<IBidiSpl> {
 public:
  BidiSpl() : Object(IID_IBidiSpl) {}

  HRESULT STDMETHODCALLTYPE BindDevice(LPCWSTR pszDeviceName, DWORD dwAccess) override {
    if (!pszDeviceName) return E_POINTER;
    if (dwAccess != BIDI_ACCESS_USER && dwAccess != BIDI_ACCESS_ADMINISTRATOR) return E_INVALIDARG;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(pszDeviceName, &printer, nullptr)) return HRESULT_FROM_WIN32(GetLastError());
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed ? needed : 1);
    const bool read = needed && GetPrinterW(printer, 2, info.data(), needed, &needed);
    const DWORD error = GetLastError();
    ClosePrinter(printer);
    if (!read) return HRESULT_FROM_WIN32(error);
    const auto* pi = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    port_ = pi->pPortName ? pi->pPortName : u"";
    bound_ = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UnbindDevice() override {
    if (!bound_) return E_HANDLE;
    bound_ = false;
    port_.clear();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SendRecv(LPCWSTR pszAction, IBidiRequest* pRequest) override {
    if (!pszAction || !pRequest) return E_POINTER;
    if (!bound_) return E_HANDLE;
    const std::u16string action = pszAction;
    if (action != BIDI_ACTION_GET && action != BIDI_ACTION_GET_ALL) return E_NOTIMPL;
    // Only the requests of this module carry what the printer needs.
    IBidiRequest* own = nullptr;
    if (FAILED(pRequest->QueryInterface(IID_IBidiRequest, reinterpret_cast<void**>(&own)))) return E_INVALIDARG;
    auto* request = dynamic_cast<BidiRequest*>(own);
    HRESULT hr = request ? Ask(*request) : E_INVALIDARG;
    own->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE MultiSendRecv(LPCWSTR, IBidiRequestContainer*) override { return E_NOTIMPL; }

 private:
  HRESULT Ask(BidiRequest& request) {
    const std::u16string& schema = request.schema();
    if (schema.empty() || schema.size() >= KVDEVICE_OBJECT_ID_CHARS) {
      request.Failed(E_INVALIDARG);
      return S_OK;
    }
    const std::u16string name = u"\\\\.\\" + port_;
    HANDLE device = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
    auto* message = new KVDEVICE_REQUEST{};
    message->dwTimeout = kRequestTimeout;
    message->cObjects = 1;
    for (size_t i = 0; i < schema.size(); ++i)
      message->aObjects[0].szObjectId[i] = schema[i] < 0x80 ? static_cast<CHAR>(schema[i]) : '?';
    DWORD returned = 0;
    const BOOL sent = DeviceIoControl(device, IOCTL_KVDEVICE_GET, message, sizeof(*message), message,
                                      sizeof(*message), &returned, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(device);
    HRESULT hr = S_OK;
    if (sent)
      request.Answered(message->aObjects[0]);
    else
      hr = HRESULT_FROM_WIN32(error);
    delete message;
    return hr;
  }

  bool bound_ = false;
  std::u16string port_;
};

template <typename Class>
class Factory final : public Object<IClassFactory> {
 public:
  Factory() : Object(IID_IClassFactory) {}
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* created = new Class;
    const HRESULT hr = created->QueryInterface(riid, object);
    created->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// The bidi classes belong to the system: they are there from the moment the library is
// loaded.
const bool kClassesRegistered = [] {
  auto* spl = new Factory<BidiSpl>;
  kv::host::RegisterClassFactory(CLSID_BidiSpl, spl);
  spl->Release();
  auto* request = new Factory<BidiRequest>;
  kv::host::RegisterClassFactory(CLSID_BidiRequest, request);
  request->Release();
  return true;
}();

}  // namespace
