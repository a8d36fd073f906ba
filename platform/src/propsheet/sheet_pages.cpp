// Property-sheet pages: the records behind HPROPSHEETPAGE and their callbacks.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "ui/dialog_template.h"
#include "platform/lasterror.h"
#include "platform/resources.h"
#include "propsheet/propsheet_internal.h"

namespace kv::psh {
namespace {

struct Pages {
  std::mutex mu;
  std::map<HPROPSHEETPAGE, std::unique_ptr<PageRecord>> live;
};

Pages& P() {
  static auto* pages = new Pages;
  return *pages;
}

bool UsesCallback(const PROPSHEETPAGEW& psp) { return (psp.dwFlags & PSP_USECALLBACK) && psp.pfnCallback; }

}  // namespace

PageRecord* FindPage(HPROPSHEETPAGE page) {
  Pages& p = P();
  std::lock_guard lock(p.mu);
  auto it = p.live.find(page);
  return it == p.live.end() ? nullptr : it->second.get();
}

void MarkTreePage(HPROPSHEETPAGE page) {
  if (PageRecord* r = FindPage(page)) r->tree = true;
}

void ReleasePage(HPROPSHEETPAGE page) {
  std::unique_ptr<PageRecord> record;
  {
    Pages& p = P();
    std::lock_guard lock(p.mu);
    auto it = p.live.find(page);
    if (it == p.live.end()) return;
    record = std::move(it->second);
    p.live.erase(it);
  }
  PROPSHEETPAGEW* psp = record->psp();
  if (UsesCallback(*psp)) psp->pfnCallback(nullptr, PSPCB_RELEASE, psp);
  if ((psp->dwFlags & PSP_USEREFPARENT) && psp->pcRefParent) --*psp->pcRefParent;
}

std::u16string PageTitle(HPROPSHEETPAGE page) {
  PageRecord* r = FindPage(page);
  if (!r) return {};
  const PROPSHEETPAGEW& psp = *r->psp();
  if ((psp.dwFlags & PSP_USETITLE) && psp.pszTitle) {
    if (!IS_INTRESOURCE(psp.pszTitle)) return psp.pszTitle;
    const WCHAR* text = nullptr;
    const int n = LoadStringW(psp.hInstance, LOWORD(reinterpret_cast<ULONG_PTR>(psp.pszTitle)),
                              reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text ? std::u16string(text, static_cast<size_t>(n)) : std::u16string();
  }
  const void* data = nullptr;
  size_t size = SIZE_MAX;
  if (psp.dwFlags & PSP_DLGINDIRECT) {
    data = psp.pResource;
  } else if (HRSRC res = FindResourceW(psp.hInstance, psp.pszTemplate, RT_DIALOG)) {
    data = LockResource(LoadResource(psp.hInstance, res));
    size = SizeofResource(psp.hInstance, res);
  }
  kv::ui::DialogTemplate t;
  if (data && kv::ui::ParseDialogTemplate(data, size, t)) return t.title;
  return {};
}

}  // namespace kv::psh

using namespace kv::psh;

HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW psp) {
  if (!psp || psp->dwSize < PROPSHEETPAGEW_V1_SIZE || !psp->pfnDlgProc ||
      ((psp->dwFlags & PSP_DLGINDIRECT) ? psp->pResource == nullptr : psp->pszTemplate == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto record = std::make_unique<PageRecord>();
  record->bytes.assign(std::max<size_t>(psp->dwSize, sizeof(PROPSHEETPAGEW)), 0);
  std::memcpy(record->bytes.data(), psp, psp->dwSize);
  PROPSHEETPAGEW* copy = record->psp();
  // Fields past the caller's version of the record are not the caller's.
  if (copy->dwSize < PROPSHEETPAGEW_V3_SIZE) copy->dwFlags &= ~static_cast<DWORD>(PSP_USEFUSIONCONTEXT);
  auto handle = reinterpret_cast<HPROPSHEETPAGE>(record.get());
  {
    Pages& p = P();
    std::lock_guard lock(p.mu);
    p.live.emplace(handle, std::move(record));
  }
  if ((copy->dwFlags & PSP_USEREFPARENT) && copy->pcRefParent) ++*copy->pcRefParent;
  if (UsesCallback(*copy)) copy->pfnCallback(nullptr, PSPCB_ADDREF, copy);
  return handle;
}

BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  if (!FindPage(page)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ReleasePage(page);
  return TRUE;
}
