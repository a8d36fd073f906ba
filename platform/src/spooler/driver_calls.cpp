// The spooler's calls that the printer's driver answers: the driver's user-interface
// module (its configuration file) is loaded for each call and its Drv* entry point called.
#include <string>
#include <vector>

#include "platform/compstui.h"
#include "platform/devmode.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "spooler_internal.h"

namespace {

constexpr LONG kIdOk = 1;      // IDOK
constexpr LONG kIdCancel = 2;  // IDCANCEL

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

LONG WINAPI DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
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

  dph.fMode = fMode & (DM_IN_BUFFER | DM_OUT_BUFFER | DM_OUT_DEFAULT | DM_IN_PROMPT);
  dph.pdmIn = (fMode & DM_IN_BUFFER) != 0 ? pDevModeInput : nullptr;
  dph.pdmOut = (fMode & DM_OUT_BUFFER) != 0 ? pDevModeOutput : nullptr;
  dph.cbOut = dph.pdmOut != nullptr ? static_cast<DWORD>(size) : 0;
  if ((fMode & DM_IN_PROMPT) == 0) return sheets(nullptr, reinterpret_cast<LPARAM>(&dph)) > 0 ? kIdOk : -1;

  // The driver's sheet: it writes the device mode when the user applies it.
  DWORD result = CPSUI_CANCEL;
  if (CommonPropertySheetUIW(hWnd, sheets, reinterpret_cast<LPARAM>(&dph), &result) < 0) return -1;
  return result == CPSUI_OK ? kIdOk : kIdCancel;
}

BOOL WINAPI PrinterProperties(HWND hWnd, HANDLE hPrinter) {
  std::shared_ptr<kv::spool::PrinterHandle> handle = kv::spool::LookupPrinterHandle(hPrinter);
  if (hPrinter == nullptr || handle == nullptr || handle->server) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ConfigModule module(hPrinter);
  auto sheets = module.Entry<PFN_DrvDevicePropertySheets>("DrvDevicePropertySheets");
  if (sheets == nullptr) return FALSE;
  std::u16string name;
  DWORD needed = 0;
  GetPrinterW(hPrinter, 4, nullptr, 0, &needed);
  std::vector<uint8_t> info(needed);
  if (needed >= sizeof(PRINTER_INFO_4W) && GetPrinterW(hPrinter, 4, info.data(), needed, &needed)) {
    LPCWSTR p = reinterpret_cast<const PRINTER_INFO_4W*>(info.data())->pPrinterName;
    if (p != nullptr) name = p;
  }
  DEVICEPROPERTYHEADER dph{};
  dph.cbSize = sizeof(dph);
  // Who may not change the printer sees its settings only.
  dph.Flags = (handle->granted & PRINTER_ACCESS_ADMINISTER) != 0 ? 0 : DPS_NOPERMISSION;
  dph.hPrinter = hPrinter;
  dph.pszPrinterName = name.data();
  DWORD result = CPSUI_CANCEL;
  return CommonPropertySheetUIW(hWnd, sheets, reinterpret_cast<LPARAM>(&dph), &result) >= 0;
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
