// The spooler's calls that the printer's driver answers: the driver's user-interface
// module (its configuration file) is loaded for each call and its Drv* entry point called.
#include <string>
#include <vector>

#include "platform/devmode.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"

namespace {

constexpr LONG kIdOk = 1;  // IDOK

// A printer handle for the call: the caller's, or one opened by name and closed after it.
class CallPrinter {
 public:
  CallPrinter(HANDLE given, LPCWSTR name) : handle_(given) {
    if (handle_ == nullptr) {
      if (name == nullptr || *name == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
      }
      PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
      if (OpenPrinterW(name, &handle_, &defaults)) opened_ = true;
      else handle_ = nullptr;
    }
  }
  ~CallPrinter() {
    if (opened_) ClosePrinter(handle_);
  }
  CallPrinter(const CallPrinter&) = delete;
  CallPrinter& operator=(const CallPrinter&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
  bool opened_ = false;
};

// The printer driver's configuration module, loaded for the call.
class ConfigModule {
 public:
  explicit ConfigModule(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    if (needed < sizeof(DRIVER_INFO_2W)) return;
    std::vector<uint8_t> buffer(needed);
    if (!GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) return;
    LPCWSTR config = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pConfigFile;
    if (config == nullptr || *config == 0) {
      SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
      return;
    }
    module_ = LoadLibraryW(config);
  }
  ~ConfigModule() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  ConfigModule(const ConfigModule&) = delete;
  ConfigModule& operator=(const ConfigModule&) = delete;

  // The entry point, or null with ERROR_PROC_NOT_FOUND.
  template <typename Fn>
  Fn Entry(const char* name) const {
    if (module_ == nullptr) return nullptr;
    auto fn = reinterpret_cast<Fn>(GetProcAddress(module_, name));
    if (fn == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
    return fn;
  }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace

LONG WINAPI DocumentPropertiesW(HWND, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                                PDEVMODEW pDevModeInput, DWORD fMode) {
  CallPrinter printer(hPrinter, pDeviceName);
  if (printer.get() == nullptr) return -1;
  ConfigModule module(printer.get());
  auto sheets = module.Entry<PFN_DrvDocumentPropertySheets>("DrvDocumentPropertySheets");
  if (sheets == nullptr) return -1;

  DOCUMENTPROPERTYHEADER dph{};
  dph.cbSize = sizeof(dph);
  dph.hPrinter = printer.get();
  dph.pszPrinterName = pDeviceName;
  LONG size = sheets(nullptr, reinterpret_cast<LPARAM>(&dph));
  if (size <= 0) return -1;
  if (fMode == 0) return size;
  if ((fMode & DM_OUT_BUFFER) != 0 && pDevModeOutput == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }

  // No sheet is shown for DM_IN_PROMPT: the call goes on as if OK had been pressed.
  dph.fMode = fMode & (DM_IN_BUFFER | DM_OUT_BUFFER | DM_OUT_DEFAULT);
  dph.pdmIn = (fMode & DM_IN_BUFFER) != 0 ? pDevModeInput : nullptr;
  dph.pdmOut = (fMode & DM_OUT_BUFFER) != 0 ? pDevModeOutput : nullptr;
  dph.cbOut = dph.pdmOut != nullptr ? static_cast<DWORD>(size) : 0;
  if (sheets(nullptr, reinterpret_cast<LPARAM>(&dph)) <= 0) return -1;
  return kIdOk;
}

LONG WINAPI AdvancedDocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                                        PDEVMODEW pDevModeInput) {
  if (pDevModeOutput == nullptr) {
    LONG size = DocumentPropertiesW(hWnd, hPrinter, pDeviceName, nullptr, nullptr, 0);
    return size > 0 ? size : 0;
  }
  LONG r = DocumentPropertiesW(hWnd, hPrinter, pDeviceName, pDevModeOutput, pDevModeInput,
                               DM_IN_BUFFER | DM_OUT_BUFFER | DM_IN_PROMPT);
  return r == kIdOk ? 1 : 0;
}

int WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR, WORD fwCapability, LPWSTR pOutput,
                               const DEVMODEW* pDevMode) {
  CallPrinter printer(nullptr, pDevice);
  if (printer.get() == nullptr) return -1;
  ConfigModule module(printer.get());
  auto caps = module.Entry<PFN_DrvDeviceCapabilities>("DrvDeviceCapabilities");
  if (caps == nullptr) return -1;
  std::u16string name(pDevice);
  DWORD r = caps(printer.get(), name.data(), fwCapability, pOutput, const_cast<PDEVMODEW>(pDevMode));
  return r == GDI_ERROR ? -1 : static_cast<int>(r);
}
