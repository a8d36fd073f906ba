// Small helpers shared by the handler's rule files.
#pragma once
#include "core/driver_utility.h"
#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace handler_detail {

// A 32-bit printer data value of the printer itself; FALSE when it cannot be read.
inline BOOL ReadPrinterDword(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwValue) {
  if (!hPrinter) return FALSE;
  DWORD type = 0, needed = 0, value = 0;
  if (GetPrinterDataW(hPrinter, pszName, &type, reinterpret_cast<LPBYTE>(&value), sizeof(value), &needed) !=
          ERROR_SUCCESS ||
      needed < sizeof(value))
    return FALSE;
  *pdwValue = value;
  return TRUE;
}

// Installable options read "INSTALLED" or "TRUE" when present.
inline bool IsInstalledSetting(LPCWSTR pszSetting) {
  return pszSetting && (kv_wcsicmp(pszSetting, u"INSTALLED") == 0 || kv_wcsicmp(pszSetting, u"TRUE") == 0);
}

// The current option keyword of a feature, freed with the object.
class DriverSetting {
 public:
  DriverSetting(CDriverUtility& utility, POEMCUIPPARAM pParam, LPCWSTR pszFeature) {
    if (utility.GetDriverSettingW(pParam, pszFeature, &text_) != kOptOk) text_ = nullptr;
  }
  ~DriverSetting() { LocalFree(text_); }
  DriverSetting(const DriverSetting&) = delete;
  DriverSetting& operator=(const DriverSetting&) = delete;
  explicit operator bool() const { return text_ != nullptr; }
  LPCWSTR c_str() const { return text_; }
  // The setting equals the text without regard to case; FALSE without a setting.
  bool Is(LPCWSTR pszText) const { return text_ && kv_wcsicmp(text_, pszText) == 0; }
  bool Installed() const { return IsInstalledSetting(text_); }

 private:
  LPWSTR text_ = nullptr;
};

// The option keywords (or display names) of a feature, freed with the object.
class OptionList {
 public:
  enum Kind { Keywords, DisplayNames };
  OptionList(CDriverUtility& utility, POEMCUIPPARAM pParam, LPCWSTR pszFeature, Kind kind = Keywords,
             DWORD dwMode = OEMCUIP_DOCPROP)
      : utility_(utility) {
    code_ = kind == Keywords ? utility.GetOptionNameList(pParam, pszFeature, &names_, &count_, dwMode)
                             : utility.GetOptionDisplayNameList(pParam, pszFeature, &names_, &count_);
    if (code_ != kOptOk) {
      names_ = nullptr;
      count_ = 0;
    }
  }
  ~OptionList() { utility_.FreePointerArray(reinterpret_cast<LPVOID*>(names_), count_); }
  OptionList(const OptionList&) = delete;
  OptionList& operator=(const OptionList&) = delete;
  bool ok() const { return code_ == kOptOk; }
  DWORD code() const { return code_; }
  DWORD count() const { return count_; }
  LPWSTR* data() const { return names_; }
  LPCWSTR operator[](DWORD i) const { return i < count_ ? names_[i] : nullptr; }
  // Position of the first entry equal to the text without regard to case; -1 when none.
  LONG Find(LPCWSTR pszText) const {
    for (DWORD i = 0; pszText && i < count_; ++i)
      if (names_[i] && kv_wcsicmp(names_[i], pszText) == 0) return static_cast<LONG>(i);
    return -1;
  }

 private:
  CDriverUtility& utility_;
  LPWSTR* names_ = nullptr;
  DWORD count_ = 0;
  DWORD code_ = kOptMissing;
};

inline LONG OptionCount(const OPTITEM* pItem) {
  return pItem && pItem->pOptType ? static_cast<LONG>(pItem->pOptType->Count) : 0;
}

// The option carries the core driver's mark of a conflict.
inline bool IsOptionMarked(const OPTITEM* pItem, LONG lOption) {
  return lOption >= 0 && lOption < OptionCount(pItem) && pItem->pOptType->pOptParam &&
         (pItem->pOptType->pOptParam[lOption].Flags & OPTPF_OVERLAY_WARNING_ICON) != 0;
}
inline bool IsCurrentMarked(const OPTITEM* pItem) { return pItem && IsOptionMarked(pItem, pItem->Sel); }

// Tells the core driver of a change the rules made to an item.
inline BOOL ReportItem(POEMCUIPPARAM pParam, POPTITEM pItem, DWORD dwPrevious, DWORD dwMode) {
  return pParam->poemuiobj->pOemUIProcs->DrvUpdateUISetting(pParam->poemuiobj, pItem, dwPrevious, dwMode);
}

// Selects an option of an item, marks the item changed and reports it with its previous
// selection; a warning mark on the new option is lifted for the report and set again, so
// that the core driver takes the choice.
inline void SelectAndReport(POEMCUIPPARAM pParam, POPTITEM pItem, LONG lIndex, DWORD dwMode) {
  if (lIndex < 0 || lIndex >= OptionCount(pItem)) return;
  const DWORD previous = static_cast<DWORD>(pItem->Sel);
  BYTE* pFlags = pItem->pOptType->pOptParam ? &pItem->pOptType->pOptParam[lIndex].Flags : nullptr;
  const bool marked = pFlags && (*pFlags & OPTPF_OVERLAY_WARNING_ICON);
  if (marked) *pFlags = static_cast<BYTE>(*pFlags & ~OPTPF_OVERLAY_WARNING_ICON);
  pItem->Sel = lIndex;
  pItem->Flags |= OPTIF_CHANGED;
  ReportItem(pParam, pItem, previous, dwMode);
  if (marked) *pFlags = static_cast<BYTE>(*pFlags | OPTPF_OVERLAY_WARNING_ICON);
}

// The display text of an option, or null for one named by a resource id.
inline LPCWSTR OptionText(const OPTITEM* pItem, LONG lOption) {
  if (lOption < 0 || lOption >= OptionCount(pItem) || !pItem->pOptType->pOptParam) return nullptr;
  LPCWSTR text = pItem->pOptType->pOptParam[lOption].pData;
  return reinterpret_cast<ULONG_PTR>(text) >= 0x10000 ? text : nullptr;
}

// The 8-bit feature keyword of a core-driver item as a new wide string; null when it has
// none or it cannot be converted. Freed by the caller.
inline LPWSTR ItemKeyword(CDriverUtility& utility, const OPTITEM* pItem) {
  auto* ud = pItem ? reinterpret_cast<const USERDATA*>(pItem->UserData) : nullptr;
  LPWSTR wide = nullptr;
  if (!ud || !ud->pKeyWordName || !utility.MultiByteToWideString(&wide, ud->pKeyWordName)) return nullptr;
  return wide;
}

}  // namespace handler_detail
