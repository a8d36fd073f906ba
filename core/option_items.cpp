// The option-item access layer: reading and changing the core driver's option tree
// through the items of OEMCUIPPARAM and the services of its OEMUIPROCS table.
#include <cstring>

#include "core/driver_utility.h"
#include "platform/codepage.h"
#include "platform/heap.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

// UserData of a driver item holds a USERDATA pointer. An item without one has no keyword, and the
// callers pass over it.
PCSTR KeywordOf(const OPTITEM& item) {
  auto* ud = reinterpret_cast<const USERDATA*>(item.UserData);
  return ud ? ud->pKeyWordName : nullptr;
}

// A display text that is a resource id rather than a text.
bool IsTextPointer(LPCWSTR p) { return reinterpret_cast<ULONG_PTR>(p) >= 0x10000; }

// An item without an option type counts as having no options, so loops and range checks built on
// this need no null test of their own.
LONG OptionCount(const OPTITEM& item) { return item.pOptType ? static_cast<LONG>(item.pOptType->Count) : 0; }

// The allocation is zero-filled, so copying the characters alone leaves a terminated text: for
// "A4", 6 bytes are allocated and 4 copied. Whoever receives the copy frees it with LocalFree.
LPWSTR CopyText(LPCWSTR psz) {
  size_t cch = kv_wcslen(psz);
  auto* copy = static_cast<LPWSTR>(LocalAlloc(LPTR, (cch + 1) * sizeof(WCHAR)));
  if (copy) std::memcpy(copy, psz, cch * sizeof(WCHAR));
  return copy;
}

// Allocates one slot more than asked for, so a list of no entries still gets a real block and null
// means only that memory ran out. Slots not yet filled read as null.
LPWSTR* NewArray(DWORD cEntries) {
  return static_cast<LPWSTR*>(LocalAlloc(LPTR, (static_cast<SIZE_T>(cEntries) + 1) * sizeof(LPWSTR)));
}

// The two keywords under which a driver description names its paper source feature; used where the
// keyword and display lists may differ by one entry.
bool IsInputSourceKeyword(LPCWSTR psz) {
  return kv_wcsicmp(psz, u"InputBin") == 0 || kv_wcsicmp(psz, u"InputSlot") == 0;
}

// Tells the core driver that an item has changed. It reads the services table without a check, so
// callers must have passed HasDriverServices first, directly or through one of the find methods.
BOOL Update(POEMCUIPPARAM pParam, POPTITEM pItem, DWORD previous, DWORD mode) {
  return pParam->poemuiobj->pOemUIProcs->DrvUpdateUISetting(pParam->poemuiobj, pItem, previous, mode);
}

}  // namespace

// Selects an option and has the core driver take it over. The item must have an option type and
// the index must lie within its options, since both are used unchecked. With "always" the core
// driver is told even when the option is already selected, which the scans below rely on.
void CDriverUtility::NotifySelection(POEMCUIPPARAM pParam, POPTITEM pItem, LONG index, DWORD mode, bool always) {
  BYTE* pFlags = pItem->pOptType->pOptParam ? &pItem->pOptType->pOptParam[index].Flags : nullptr;
  bool overlay = pFlags && (*pFlags & OPTPF_OVERLAY_WARNING_ICON) != 0;
  // The warning-icon flag is taken off the option for the length of the update and put back at the
  // end, so the core driver does not see it during the call.
  if (overlay) *pFlags = static_cast<BYTE>(*pFlags & ~OPTPF_OVERLAY_WARNING_ICON);
  if (always || index != pItem->Sel) {
    // The old selection has to be saved before Sel is overwritten, because the core driver is
    // given both: the old one as an argument, the new one in the item.
    DWORD previous = static_cast<DWORD>(pItem->Sel);
    pItem->Sel = index;
    pItem->Flags |= OPTIF_CHANGED;
    Update(pParam, pItem, previous, mode);
  }
  if (overlay) *pFlags = static_cast<BYTE>(*pFlags | OPTPF_OVERLAY_WARNING_ICON);
}

// Reads a feature's current setting as text, which the caller frees with LocalFree. The output is
// set to null first. A setting that is unknown, empty or unreadable gives kOptMissing, so kOptOk
// means there is a text.
DWORD CDriverUtility::GetDriverSettingW(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPWSTR* ppszSetting) {
  if (ppszSetting) *ppszSetting = nullptr;
  if (!HasDriverServices(pParam) || !pszKeyword || !ppszSetting) return kOptBadArgument;
  LPSTR pszKeyword8 = nullptr;
  // The core driver's keywords are 8-bit strings, so the name is converted for the call and the
  // setting converted back afterwards.
  if (!WideToMultiByte(pszKeyword, &pszKeyword8, CP_ACP)) return kOptConvertFailed;
  POEMUIOBJ obj = pParam->poemuiobj;
  DWORD needed = 0, options = 0;
  // Asks for the size only. The return value is ignored because a call without a buffer is
  // expected to fail; "needed" decides, and it stays 0 when the core driver has nothing to report.
  obj->pOemUIProcs->DrvGetDriverSetting(obj, pszKeyword8, nullptr, 0, &needed, &options);
  DWORD result = kOptMissing;
  if (needed > 0) {
    // One byte more than needed in a zero-filled block, so the text is terminated even if the core
    // driver fills the whole size it asked for.
    auto* buffer = static_cast<LPSTR>(LocalAlloc(LPTR, static_cast<SIZE_T>(needed) + 1));
    if (!buffer) {
      result = kOptNoMemory;
    } else {
      if (obj->pOemUIProcs->DrvGetDriverSetting(obj, pszKeyword8, buffer, needed + 1, &needed, &options) &&
          buffer[0] != 0) {
        result = MultiByteToWideString(ppszSetting, buffer) ? kOptOk : kOptConvertFailed;
      }
      LocalFree(buffer);
    }
  }
  LocalFree(pszKeyword8);
  return result;
}

// Finds the first driver item with this keyword, ignoring case.
DWORD CDriverUtility::FindDrvOptItemByKeyword(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, POPTITEM* ppItem) {
  if (ppItem) *ppItem = nullptr;
  if (!HasDriverServices(pParam) || !pParam->pDrvOptItems || !pszKeyword || !ppItem) return kOptBadArgument;
  LPSTR pszKeyword8 = nullptr;
  if (!WideToMultiByte(pszKeyword, &pszKeyword8, CP_ACP)) return kOptConvertFailed;
  DWORD result = kOptMissing;
  for (DWORD i = 0; i < pParam->cDrvOptItems; ++i) {
    PCSTR keyword = KeywordOf(pParam->pDrvOptItems[i]);
    if (keyword && kv_stricmp(keyword, pszKeyword8) == 0) {
      *ppItem = &pParam->pDrvOptItems[i];
      // An item without an option type is handed out, but with an error code. A caller that goes
      // on only after kOptOk can therefore use pOptType without testing it, as NotifySelection
      // requires.
      result = pParam->pDrvOptItems[i].pOptType ? kOptOk : kOptBadArgument;
      break;
    }
  }
  LocalFree(pszKeyword8);
  return result;
}

// Finds an item by its public device-mode id. Unlike the keyword search it does not look at the
// option type, so callers that need the options must check that themselves.
DWORD CDriverUtility::FindDrvOptItemByDMPubID(POEMCUIPPARAM pParam, BYTE dmPubId, DWORD n, POPTITEM* ppItem) {
  if (ppItem) *ppItem = nullptr;
  if (!HasDriverServices(pParam) || !pParam->pDrvOptItems || !ppItem) return kOptBadArgument;
  DWORD seen = 0;
  for (DWORD i = 0; i < pParam->cDrvOptItems; ++i) {
    if (pParam->pDrvOptItems[i].DMPubID != dmPubId) continue;
    // Only items without a public id are counted, because many can share DMPUB_NONE: n = 2 passes
    // over two of them and returns the third. For any other id n is ignored and the first match
    // wins.
    if (dmPubId == DMPUB_NONE && seen++ != n) continue;
    *ppItem = &pParam->pDrvOptItems[i];
    return kOptOk;
  }
  return kOptMissing;
}

// Searches the plug-in's own items, which carry their id in the same field. Only memory is read,
// so the driver services are not required here.
DWORD CDriverUtility::FindOemOptItem(POEMCUIPPARAM pParam, BYTE id, POPTITEM* ppItem) {
  if (ppItem) *ppItem = nullptr;
  if (!pParam || !ppItem) return kOptBadArgument;
  // Having no items of our own is an ordinary "not found", not a bad call.
  if (!pParam->pOEMOptItems) return kOptMissing;
  for (DWORD i = 0; i < pParam->cOEMOptItems; ++i) {
    if (pParam->pOEMOptItems[i].DMPubID == id) {
      *ppItem = &pParam->pOEMOptItems[i];
      return kOptOk;
    }
  }
  return kOptMissing;
}

// An index outside the options is refused. Choosing the option already selected succeeds without
// telling the core driver.
DWORD CDriverUtility::SetDrvOptItemSel(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LONG index, DWORD mode) {
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByKeyword(pParam, pszKeyword, &pItem);
  if (result != kOptOk) return result;
  if (index < 0 || index >= OptionCount(*pItem)) return kOptBadArgument;
  NotifySelection(pParam, pItem, index, mode, false);
  return kOptOk;
}

DWORD CDriverUtility::SetDrvOptItemSelByDMPubID(POEMCUIPPARAM pParam, BYTE dmPubId, DWORD n, LONG index) {
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByDMPubID(pParam, dmPubId, n, &pItem);
  if (result != kOptOk) return result;
  // This item has to go round NotifySelection, which would take the number for an option position:
  // with 50 copies it would look at pOptParam[50]. There is no range check here, and the core
  // driver is told even when the number stays the same.
  if (dmPubId == DMPUB_COPIES_COLLATE) {
    // The copies item holds the number itself.
    DWORD previous = static_cast<DWORD>(pItem->Sel);
    pItem->Sel = index;
    pItem->Flags |= OPTIF_CHANGED;
    Update(pParam, pItem, previous, OEMCUIP_DOCPROP);
    return kOptOk;
  }
  if (!pItem->pOptType) return kOptBadArgument;
  // An index out of range is passed over as a success here, whereas the keyword version and
  // SetDuplexOptItemSel report it as a bad argument.
  if (index < 0 || index >= OptionCount(*pItem) || index == pItem->Sel) return kOptOk;
  NotifySelection(pParam, pItem, index, OEMCUIP_DOCPROP, false);
  return kOptOk;
}

// Differs from the general setter by id in reporting an unusable index, so the caller can tell
// that the duplex mode was not set.
DWORD CDriverUtility::SetDuplexOptItemSel(POEMCUIPPARAM pParam, LONG index) {
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByDMPubID(pParam, DMPUB_DUPLEX, 0, &pItem);
  if (result != kOptOk) return result;
  if (!pItem->pOptType || index < 0 || index >= OptionCount(*pItem)) return kOptBadArgument;
  NotifySelection(pParam, pItem, index, OEMCUIP_DOCPROP, false);
  return kOptOk;
}

namespace {

// Sets one flag on an item and tells the core driver. The selection does not change, so the
// present one is passed as the previous. If the flag is already there, nothing is sent and the
// caller gets the "already" code, which is not kOptOk.
DWORD SetItemFlag(POEMCUIPPARAM pParam, POPTITEM pItem, DWORD flag, DWORD already, DWORD mode) {
  if (pItem->Flags & flag) return already;
  pItem->Flags |= flag;
  Update(pParam, pItem, static_cast<DWORD>(pItem->Sel), mode);
  return kOptOk;
}

}  // namespace

DWORD CDriverUtility::HideDrvOptItem(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, DWORD mode) {
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByKeyword(pParam, pszKeyword, &pItem);
  if (result != kOptOk) return result;
  return SetItemFlag(pParam, pItem, OPTIF_HIDE, kOptAlreadyHidden, mode);
}

// The same step for items known only by public id; n picks among items without one. It always
// reports with the document sheet's mode.
DWORD CDriverUtility::HideDrvOptItemByDMPubID(POEMCUIPPARAM pParam, BYTE dmPubId, DWORD n) {
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByDMPubID(pParam, dmPubId, n, &pItem);
  if (result != kOptOk) return result;
  return SetItemFlag(pParam, pItem, OPTIF_HIDE, kOptAlreadyHidden, OEMCUIP_DOCPROP);
}

// A disabled item stays in the tree, in contrast to a hidden one. The two flags are independent,
// so an item can carry both.
DWORD CDriverUtility::DisableDrvOptItem(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, DWORD mode) {
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByKeyword(pParam, pszKeyword, &pItem);
  if (result != kOptOk) return result;
  return SetItemFlag(pParam, pItem, OPTIF_DISABLED, kOptAlreadyDisabled, mode);
}

DWORD CDriverUtility::HideRotatedOrientationOption(POEMCUIPPARAM pParam) {
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByDMPubID(pParam, DMPUB_ORIENTATION, 0, &pItem);
  if (result != kOptOk) return result;
  // The rotated choice is the third option. An item without an option type counts 0 options and is
  // turned away here too, before pOptType is read.
  if (OptionCount(*pItem) < 3) return kOptBadArgument;
  BYTE& flags = pItem->pOptType->pOptParam[2].Flags;
  // An option that already carries the warning icon is treated like a hidden one and left as it
  // is.
  if (flags & (OPTPF_HIDE | OPTPF_OVERLAY_WARNING_ICON)) return kOptAlreadyHidden;
  flags = static_cast<BYTE>(flags | OPTPF_HIDE);
  Update(pParam, pItem, static_cast<DWORD>(pItem->Sel), OEMCUIP_DOCPROP);
  return kOptOk;
}

// Collects the keyword of every option. The tree holds only display texts, so each option is
// selected in turn, its setting read back from the core driver, and the old selection restored at
// the end. The caller owns the array and its texts and frees them with FreePointerArray.
DWORD CDriverUtility::GetOptionNameList(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPWSTR** pppNames, LPDWORD pcCount,
                                        DWORD mode) {
  if (pppNames) *pppNames = nullptr;
  if (pcCount) *pcCount = 0;
  if (!pppNames || !pcCount) return kOptBadArgument;
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByKeyword(pParam, pszKeyword, &pItem);
  if (result == kOptMissing) {
    // A feature the core driver shows no item for: its one current setting.
    LPWSTR pszSetting = nullptr;
    result = GetDriverSettingW(pParam, pszKeyword, &pszSetting);
    if (result != kOptOk) return result;
    LPWSTR* names = NewArray(1);
    if (!names) {
      LocalFree(pszSetting);
      return kOptNoMemory;
    }
    // The text itself moves into the array, so it is not freed here.
    names[0] = pszSetting;
    *pppNames = names;
    *pcCount = 1;
    return kOptOk;
  }
  if (result != kOptOk) return result;

  DWORD count = static_cast<DWORD>(OptionCount(*pItem));
  LPWSTR* names = NewArray(count);
  if (!names) return kOptNoMemory;
  LONG previous = pItem->Sel;
  result = kOptOk;
  for (DWORD i = 0; i < count; ++i) {
    // "Always" is needed because the scan also comes to the option that is selected at that
    // moment, and the core driver must have taken over every option before its setting is read.
    NotifySelection(pParam, pItem, static_cast<LONG>(i), mode, true);
    if (GetDriverSettingW(pParam, pszKeyword, &names[i]) != kOptOk) {
      result = kOptOptionReadFailed;
      break;
    }
  }
  // Comes before the result is tested, so that a scan that broke off halfway also puts the
  // selection back. The range test is needed because NotifySelection uses the index unchecked.
  if (previous >= 0 && previous < OptionCount(*pItem)) NotifySelection(pParam, pItem, previous, mode, true);
  if (result != kOptOk) {
    // The full count is passed although the scan may have stopped early; the slots it did not
    // reach are null.
    FreePointerArray(reinterpret_cast<LPVOID*>(names), count);
    return result;
  }
  *pppNames = names;
  *pcCount = count;
  return kOptOk;
}

// Copies the display texts straight from the tree, with no change of selection. The outputs are
// written only on success.
DWORD CDriverUtility::DisplayNamesOfItem(POPTITEM pItem, LPWSTR** pppNames, LPDWORD pcCount) {
  DWORD count = static_cast<DWORD>(OptionCount(*pItem));
  LPWSTR* names = NewArray(count);
  if (!names) return kOptNoMemory;
  DWORD texts = 0;
  for (DWORD i = 0; i < count; ++i) {
    LPCWSTR text = pItem->pOptType->pOptParam[i].pData;
    // Options named by a resource id are left out, so the list can be shorter than the item and
    // its positions can shift: with 4 options whose first is an id, the list has 3 texts and entry
    // 0 belongs to option 1.
    if (!IsTextPointer(text)) continue;
    names[texts] = CopyText(text);
    if (!names[texts]) {
      FreePointerArray(reinterpret_cast<LPVOID*>(names), texts);
      return kOptNoMemory;
    }
    ++texts;
  }
  *pppNames = names;
  *pcCount = texts;
  return kOptOk;
}

// A feature without an item is an error here, whereas GetOptionNameList falls back to the current
// setting.
DWORD CDriverUtility::GetOptionDisplayNameList(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPWSTR** pppNames,
                                               LPDWORD pcCount) {
  if (pppNames) *pppNames = nullptr;
  if (pcCount) *pcCount = 0;
  if (!pppNames || !pcCount) return kOptBadArgument;
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByKeyword(pParam, pszKeyword, &pItem);
  if (result != kOptOk) return result;
  return DisplayNamesOfItem(pItem, pppNames, pcCount);
}

DWORD CDriverUtility::GetFormNameList(POEMCUIPPARAM pParam, LPWSTR** pppNames, LPDWORD pcCount) {
  if (pppNames) *pppNames = nullptr;
  if (pcCount) *pcCount = 0;
  if (!pppNames || !pcCount) return kOptBadArgument;
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByDMPubID(pParam, DMPUB_FORMNAME, 0, &pItem);
  if (result != kOptOk) return result;
  // The search by id does not check this. Without the test, an item with no option type would come
  // back as an empty list and look like a success.
  if (!pItem->pOptType) return kOptBadArgument;
  return DisplayNamesOfItem(pItem, pppNames, pcCount);
}

namespace {

// The keyword list and the display list of one feature, freed together.
struct NameLists {
  // Kept because the list builders and FreePointerArray are methods of the utility; it is not
  // owned.
  CDriverUtility* utility;
  LPWSTR* keywords = nullptr;
  DWORD cKeywords = 0;
  LPWSTR* displays = nullptr;
  DWORD cDisplays = 0;

  explicit NameLists(CDriverUtility* u) : utility(u) {}
  // Frees both lists on every way out of the look-ups below, which is why these hand out copies
  // and never a pointer into a list.
  ~NameLists() {
    utility->FreePointerArray(reinterpret_cast<LPVOID*>(keywords), cKeywords);
    utility->FreePointerArray(reinterpret_cast<LPVOID*>(displays), cDisplays);
  }
  // The keyword list is built by a scan through the core driver, so this is costly: a feature with
  // 5 options and a valid selection takes 6 updates, one for each option and one to restore. If
  // the first list fails, the second is not tried.
  bool Build(POEMCUIPPARAM pParam, LPCWSTR pszKeyword) {
    return utility->GetOptionNameList(pParam, pszKeyword, &keywords, &cKeywords, OEMCUIP_DOCPROP) == kOptOk &&
           utility->GetOptionDisplayNameList(pParam, pszKeyword, &displays, &cDisplays) == kOptOk;
  }
};

// The output pointer must have been checked by the caller. The copy is needed because the lists
// are freed when the look-up returns.
DWORD HandOutCopy(LPCWSTR psz, LPWSTR* ppszOut) {
  *ppszOut = CopyText(psz);
  return *ppszOut ? kOptOk : kOptNoMemory;
}

}  // namespace

// Goes from a display text to the option's keyword, ignoring case.
DWORD CDriverUtility::GetOptionDisplayName(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPCWSTR pszDisplay,
                                           LPWSTR* ppszOption) {
  if (ppszOption) *ppszOption = nullptr;
  if (!pszDisplay || !ppszOption) return kOptBadArgument;
  NameLists lists(this);
  // The two lists are paired by position, so unequal lengths would give wrong pairs and are
  // refused. A failure to build either list also ends up as kOptBadArgument, and its own code is
  // lost.
  if (!lists.Build(pParam, pszKeyword) || lists.cKeywords != lists.cDisplays) return kOptBadArgument;
  for (DWORD i = 0; i < lists.cDisplays; ++i)
    if (kv_wcsicmp(lists.displays[i], pszDisplay) == 0) return HandOutCopy(lists.keywords[i], ppszOption);
  return kOptNoSuchName;
}

// The opposite direction, from an option's keyword to its display text. The caller frees the copy
// with LocalFree.
DWORD CDriverUtility::GetOptionDisplayNameEx(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPCWSTR pszOption,
                                             LPWSTR* ppszDisplay) {
  if (ppszDisplay) *ppszDisplay = nullptr;
  if (!pszOption || !ppszDisplay) return kOptBadArgument;
  NameLists lists(this);
  if (!lists.Build(pParam, pszKeyword)) return kOptBadArgument;
  // An input source may list an automatic choice first that has no display text.
  DWORD skip = 0;
  // With keywords Auto, Upper and Lower and displays "Tray 1" and "Tray 2", 3 equals 2 + 1 and
  // skip becomes 1. Lower at position 2 then pairs with display 2 - 1 = 1, "Tray 2".
  if (lists.cKeywords == lists.cDisplays + 1 && IsInputSourceKeyword(pszKeyword))
    skip = 1;
  else if (lists.cKeywords != lists.cDisplays)
    return kOptBadArgument;
  // Starting at "skip" keeps i - skip from going below zero. It also means that asking for the
  // choice without a display text gives kOptNoSuchName.
  for (DWORD i = skip; i < lists.cKeywords; ++i)
    if (kv_wcsicmp(lists.keywords[i], pszOption) == 0) return HandOutCopy(lists.displays[i - skip], ppszDisplay);
  return kOptNoSuchName;
}

// Takes the current setting from the core driver, turns it into the display text and looks for
// that text among the item's options. The detour is needed because the display list may leave
// options out, so its positions are not always those of the item.
DWORD CDriverUtility::GetSelectedOptionIndex(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPLONG pIndex) {
  if (!pIndex) return kOptBadArgument;
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByKeyword(pParam, pszKeyword, &pItem);
  // A feature without an item counts as success and leaves *pIndex as it was, so the caller should
  // give it a starting value.
  if (result == kOptMissing) return kOptOk;
  if (result != kOptOk) return result;
  LPWSTR pszSetting = nullptr;
  result = GetDriverSettingW(pParam, pszKeyword, &pszSetting);
  if (result != kOptOk) return result;
  LPWSTR pszDisplay = nullptr;
  result = GetOptionDisplayNameEx(pParam, pszKeyword, pszSetting, &pszDisplay);
  LocalFree(pszSetting);
  if (result != kOptOk) return result;
  result = kOptNoSuchName;
  for (LONG i = 0; i < OptionCount(*pItem); ++i) {
    LPCWSTR text = pItem->pOptType->pOptParam[i].pData;
    // An exact comparison is enough, since the display text was copied from these same options. If
    // two options share a text, the first one is reported.
    if (IsTextPointer(text) && kv_wcscmp(text, pszDisplay) == 0) {
      *pIndex = i;
      result = kOptOk;
      break;
    }
  }
  LocalFree(pszDisplay);
  return result;
}

// Tries the options in order until the core driver reports the wanted setting, ignoring case. The
// scan begins at option 0 even when the wanted option is already selected.
DWORD CDriverUtility::SelectDrvOptionByName(POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPCWSTR pszOption,
                                            DWORD mode) {
  if (!pszOption) return kOptBadArgument;
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByKeyword(pParam, pszKeyword, &pItem);
  if (result != kOptOk) return result;
  LONG previous = pItem->Sel;
  // Stands only when the item has no options; otherwise each read replaces it.
  result = kOptNoSuchName;
  for (LONG i = 0; i < OptionCount(*pItem); ++i) {
    NotifySelection(pParam, pItem, i, mode, true);
    LPWSTR pszSetting = nullptr;
    result = GetDriverSettingW(pParam, pszKeyword, &pszSetting);
    // A failed read does not stop the scan; that option just does not match.
    bool match = result == kOptOk && kv_wcsicmp(pszSetting, pszOption) == 0;
    if (pszSetting) LocalFree(pszSetting);
    // The matching option is already selected at this point, so it is simply left that way.
    if (match) return kOptOk;
  }
  if (previous >= 0 && previous < OptionCount(*pItem)) NotifySelection(pParam, pItem, previous, mode, true);
  // No option matched: the code of the last setting read, and "no such name" when that
  // read worked, so that a miss never looks like a selection made.
  return result == kOptOk ? kOptNoSuchName : result;
}

// Runs the same scan as SelectDrvOptionByName but only reports the position. There are two kinds
// of failure: -1 when the arguments or the item cannot be used, and the number of options when
// none matches. With 4 options, 0 to 3 are hits and 4 is a miss, so callers must test both ends.
LONG CDriverUtility::FindDrvOptionIndexByName(POEMCUIPPARAM pParam, LPCWSTR pszOption, LPCWSTR pszKeyword,
                                              POPTITEM pItem) {
  if (!pszOption || !pszKeyword) return -1;
  // The search runs only when the caller brought no item of its own.
  if (!pItem && FindDrvOptItemByKeyword(pParam, pszKeyword, &pItem) != kOptOk) return -1;
  // An item handed in has not been through the search, so the services and the option type are
  // checked here before NotifySelection uses them.
  if (!HasDriverServices(pParam) || !pItem->pOptType) return -1;
  LONG count = OptionCount(*pItem);
  LONG previous = pItem->Sel;
  LONG found = count;
  for (LONG i = 0; i < count; ++i) {
    NotifySelection(pParam, pItem, i, OEMCUIP_DOCPROP, true);
    LPWSTR pszSetting = nullptr;
    bool match = GetDriverSettingW(pParam, pszKeyword, &pszSetting) == kOptOk && kv_wcsicmp(pszSetting, pszOption) == 0;
    if (pszSetting) LocalFree(pszSetting);
    if (match) {
      found = i;
      break;
    }
  }
  // Runs after a hit as well, because this method must leave the selection as it found it.
  if (previous >= 0 && previous < count) NotifySelection(pParam, pItem, previous, OEMCUIP_DOCPROP, true);
  return found;
}

// Needs no scan through the core driver, because the display texts are in the item itself. Case
// matters here, unlike in the searches by keyword, and an option already selected is not reported
// again.
DWORD CDriverUtility::SelectOptItemByDisplayName(POEMCUIPPARAM pParam, POPTITEM pItem, LPCWSTR pszDisplay,
                                                 DWORD mode) {
  if (!HasDriverServices(pParam) || !pItem || !pItem->pOptType || !pszDisplay) return kOptBadArgument;
  for (LONG i = 0; i < OptionCount(*pItem); ++i) {
    LPCWSTR text = pItem->pOptType->pOptParam[i].pData;
    if (IsTextPointer(text) && kv_wcscmp(text, pszDisplay) == 0) {
      NotifySelection(pParam, pItem, i, mode, false);
      return kOptOk;
    }
  }
  return kOptNoSuchName;
}

DWORD CDriverUtility::GetSelectedOptionNameByDMPubID(POEMCUIPPARAM pParam, BYTE dmPubId, LPWSTR* ppszDisplay) {
  if (ppszDisplay) *ppszDisplay = nullptr;
  if (!ppszDisplay) return kOptBadArgument;
  POPTITEM pItem = nullptr;
  DWORD result = FindDrvOptItemByDMPubID(pParam, dmPubId, 0, &pItem);
  if (result != kOptOk) return result;
  // Sel can lie outside the options, for instance in the copies item, where it is a number rather
  // than a position, so it is checked before it is used as an index.
  if (!pItem->pOptType || pItem->Sel < 0 || pItem->Sel >= OptionCount(*pItem)) return kOptNoSuchName;
  LPCWSTR text = pItem->pOptType->pOptParam[pItem->Sel].pData;
  if (!IsTextPointer(text)) return kOptNoSuchName;
  return HandOutCopy(text, ppszDisplay);
}

// Fills two arrays in step, so that entry i of one is the keyword for the setting at entry i of
// the other. The caller owns both and frees each with the returned count.
DWORD CDriverUtility::GetAllDriverSettings(POEMCUIPPARAM pParam, LPWSTR** pppKeywords, LPWSTR** pppSettings,
                                           LPDWORD pcCount) {
  if (pppKeywords) *pppKeywords = nullptr;
  if (pppSettings) *pppSettings = nullptr;
  if (pcCount) *pcCount = 0;
  if (!HasDriverServices(pParam) || !pParam->pDrvOptItems || !pppKeywords || !pppSettings || !pcCount)
    return kOptBadArgument;
  // The number of items is the most that can be needed; items without a keyword take no entry, so
  // the returned count may be smaller.
  DWORD capacity = pParam->cDrvOptItems;
  LPWSTR* keywords = NewArray(capacity);
  LPWSTR* settings = NewArray(capacity);
  DWORD count = 0;
  // Only one of the two allocations may have failed. The loop is then skipped and the cleanup
  // below deals with both arrays.
  DWORD result = keywords && settings ? kOptOk : kOptNoMemory;
  for (DWORD i = 0; result == kOptOk && i < capacity; ++i) {
    PCSTR keyword = KeywordOf(pParam->pDrvOptItems[i]);
    if (!keyword) continue;
    LPWSTR pszKeyword = nullptr;
    if (!MultiByteToWideString(&pszKeyword, keyword)) {
      result = kOptConvertFailed;
      break;
    }
    LPWSTR pszSetting = nullptr;
    result = GetDriverSettingW(pParam, pszKeyword, &pszSetting);
    // One unreadable or empty setting fails the whole call, kOptMissing included, so a caller
    // never gets a partial list.
    if (result != kOptOk) {
      // This keyword is not in the array yet, so the cleanup below would not reach it.
      LocalFree(pszKeyword);
      break;
    }
    keywords[count] = pszKeyword;
    settings[count] = pszSetting;
    ++count;
  }
  if (result != kOptOk) {
    FreePointerArray(reinterpret_cast<LPVOID*>(keywords), count);
    FreePointerArray(reinterpret_cast<LPVOID*>(settings), count);
    return result;
  }
  *pppKeywords = keywords;
  *pppSettings = settings;
  *pcCount = count;
  return kOptOk;
}

// Lists up to three settings read from item selections instead of by keyword: copies, page order
// and duplex. An item that is not found leaves out its entry, except for duplex, where it is the
// absence that adds one.
DWORD CDriverUtility::GetPublicFeatureSettings(POEMCUIPPARAM pParam, LPWSTR** pppNames, LPWSTR** pppValues,
                                               LPDWORD pcCount) {
  if (pppNames) *pppNames = nullptr;
  if (pppValues) *pppValues = nullptr;
  if (pcCount) *pcCount = 0;
  if (!HasDriverServices(pParam) || !pParam->pDrvOptItems || !pppNames || !pppValues || !pcCount)
    return kOptBadArgument;
  // Must be at least the number of "add" calls that can run below, since "add" does not check for
  // room.
  constexpr DWORD kMost = 3;
  LPWSTR* names = NewArray(kMost);
  LPWSTR* values = NewArray(kMost);
  DWORD count = 0;
  bool ok = names && values;
  auto add = [&](LPCWSTR name, LPCWSTR value) {
    if (!ok) return;
    names[count] = CopyText(name);
    values[count] = CopyText(value);
    // Counted before the copies are tested, so that a pair with only one half allocated is still
    // covered by the cleanup. After a failure "ok" turns further calls into no-ops.
    ++count;
    ok = names[count - 1] && values[count - 1];
  };
  auto addNumber = [&](LPCWSTR name, LONG value) {
    // The longest value, "-2147483648", takes 11 characters and a terminator, so 16 are enough.
    WCHAR text[16];
    kv_snwprintf(text, 16, u"%d", static_cast<int>(value));
    add(name, text);
  };
  POPTITEM pItem = nullptr;
  // For copies, Sel is the number itself, so 3 copies give the text "3".
  if (FindDrvOptItemByDMPubID(pParam, DMPUB_COPIES_COLLATE, 0, &pItem) == kOptOk) addNumber(u"Copies", pItem->Sel);
  if (FindOemOptItem(pParam, kOemItemPageOrder, &pItem) == kOptOk) addNumber(u"PageOrder", pItem->Sel);
  // Only a missing duplex item is reported, as NONE. When the item exists, nothing is added for it
  // here.
  if (FindDrvOptItemByDMPubID(pParam, DMPUB_DUPLEX, 0, &pItem) != kOptOk) add(u"Duplex", u"NONE");
  if (!ok) {
    FreePointerArray(reinterpret_cast<LPVOID*>(names), count);
    FreePointerArray(reinterpret_cast<LPVOID*>(values), count);
    return kOptNoMemory;
  }
  *pppNames = names;
  *pppValues = values;
  *pcCount = count;
  return kOptOk;
}
