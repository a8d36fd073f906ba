// The print-time display request handed to KVEVTLIB.
#include <cstring>

#include "core/driver_utility.h"
#include "core/resource_module.h"
#include "platform/heap.h"
#include "platform/modules.h"
#include "platform/wstr.h"

namespace {

constexpr size_t kPathOffset = 0;
constexpr size_t kHelpFileOffset = 512;
constexpr size_t kCchRequestText = 256;
constexpr size_t kValuesOffset = 1028;
constexpr size_t kValueCount = 5;
constexpr size_t kPrinterOffset = 1064;
static_assert(kPrinterOffset + sizeof(HANDLE) == kDisplayDialogRequestSize);

typedef DWORD(WINAPI* PFN_VDisplayDialog)(LPVOID pRequest, DWORD dwArgument);

void PutText(LPBYTE pRequest, size_t offset, LPCWSTR psz) {
  WCHAR text[kCchRequestText] = {};
  StringCchCopyW(text, kCchRequestText, psz);
  std::memcpy(pRequest + offset, text, sizeof(text));
}

}  // namespace

void CDriverUtility::ShowDisplayDialog(HANDLE hPrinter, LPBYTE pRequest, HMODULE hEventLibrary) {
  if (!pRequest) return;
  for (size_t i = 0; i < kValueCount; ++i) {
    DWORD value = 0;
    std::memcpy(&value, pRequest + kValuesOffset + 4 * i, sizeof(value));
    if (value == 0) return;
  }
  std::memcpy(pRequest + kPrinterOffset, &hPrinter, sizeof(hPrinter));
  LPWSTR path = nullptr;
  if (GetDriverDirFilePath(hPrinter, &path, u"KVDLGLIB.DLL")) {
    PutText(pRequest, kPathOffset, path);
    LocalFree(path);
  }
  LPWSTR help = nullptr;
  if (GetHelpFileName(this, hPrinter, &help) && help) {
    PutText(pRequest, kHelpFileOffset, help);
    LocalFree(help);
  }
  auto display = reinterpret_cast<PFN_VDisplayDialog>(
      hEventLibrary ? GetProcAddress(hEventLibrary, "VDisplayDialog") : nullptr);
  if (!display) return;
  BYTE copy[kDisplayDialogRequestSize];
  std::memcpy(copy, pRequest, sizeof(copy));
  display(copy, 0);
}
