// Resource sets (the .res bytes a module carries) and what is read from them: any bytes
// give a module whose resources enumerate and load within their sizes, with dialog
// templates, string tables, version blocks, bitmaps and icons read the way the loader's
// callers read them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/host/modules.h"
#include "platform/resources.h"
#include "ui/dialog_template.h"
#include "platform/version.h"
#include "platform/wingdi.h"

namespace {

constexpr char16_t kModulePath[] = u"C:\\Windows\\System32\\FUZZRES.DLL";



BOOL CALLBACK OnLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR) {
  HRSRC info = FindResourceExW(module, type, name, language);
  if (!info) return TRUE;
  HGLOBAL handle = LoadResource(module, info);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(handle));
  const DWORD size = SizeofResource(module, info);
  if (!bytes) return TRUE;
  // Every byte of the resource is there to be read.
  volatile uint8_t sum = 0;
  for (DWORD i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  if (IS_INTRESOURCE(type)) {
    const WORD kind = static_cast<WORD>(reinterpret_cast<uintptr_t>(type));
    if (kind == 5) {  // RT_DIALOG
      kv::ui::DialogTemplate t;
      kv::ui::ParseDialogTemplate(bytes, size, t);
    } else if (kind == 6 && IS_INTRESOURCE(name)) {  // RT_STRING: 16 strings per block
      const UINT first = (static_cast<UINT>(reinterpret_cast<uintptr_t>(name)) - 1) * 16;
      WCHAR buffer[64];
      for (UINT i = 0; i < 16; ++i) {
        LoadStringW(module, first + i, buffer, 64);
        LPWSTR direct = nullptr;
        LoadStringW(module, first + i, reinterpret_cast<LPWSTR>(&direct), 0);
      }
    } else if (kind == 2) {  // RT_BITMAP: a bitmap with pixels, or none
      for (UINT flags : {0u, static_cast<UINT>(LR_CREATEDIBSECTION), static_cast<UINT>(LR_LOADTRANSPARENT)}) {
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, flags));
        BITMAP bm{};
        if (bitmap && !GetObjectW(bitmap, sizeof bm, &bm)) kvfuzz::Fail("a loaded bitmap describes itself");
        if (bitmap) DeleteObject(bitmap);
      }
    } else if (kind == 14) {  // RT_GROUP_ICON: the image nearest the size, drawn
      HICON icon = LoadIconW(module, name);
      HDC dc = CreateCompatibleDC(nullptr);
      HBITMAP target = CreateBitmap(48, 48, 1, 32, nullptr);
      HGDIOBJ old = SelectObject(dc, target);
      if (icon) DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
      SelectObject(dc, old);
      DeleteObject(target);
      DeleteDC(dc);
    } else if (kind == 16 && size >= 2 && static_cast<DWORD>(bytes[0] | (bytes[1] << 8)) <= size) {
      // RT_VERSION, read in place as a caller does that checked the block's own length
      // against the resource's: the reader trusts that length.
      LPVOID value = nullptr;
      UINT length = 0;
      VerQueryValueW(bytes, u"\\", &value, &length);
      if (VerQueryValueW(bytes, u"\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
        VerQueryValueW(bytes, u"\\StringFileInfo\\040904B0\\FileVersion", &value, &length);
      }
    }
  }
  FreeResource(handle);
  return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR) {
  EnumResourceLanguagesW(module, type, name, OnLanguage, 0);
  FindResourceW(module, name, type);
  return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPWSTR type, LONG_PTR) {
  EnumResourceNamesW(module, type, OnName, 0);
  return TRUE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HMODULE module = kv::host::RegisterInProcessModule(kModulePath, {}, std::vector<uint8_t>(data, data + size));
  if (!module) return 0;
  EnumResourceTypesW(module, OnType, 0);
  DWORD handle = 0;
  const DWORD cb = GetFileVersionInfoSizeW(kModulePath, &handle);
  if (cb && cb < (1u << 20)) {
    std::vector<uint8_t> block(cb);
    if (GetFileVersionInfoW(kModulePath, 0, cb, block.data())) {
      LPVOID value = nullptr;
      UINT length = 0;
      VerQueryValueW(block.data(), u"\\", &value, &length);
    }
  }
  kv::host::UnregisterInProcessModule(module);
  return 0;
}
