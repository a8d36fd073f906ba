// Where the quick sets are stored: their values, the counters of the next free index and
// the flags of a rebuilt pool, in printer data or in a restricted user's key.
#include "core/user_storage.h"
#include "presets/preset_storage.h"
#include "presets/quick_sets.h"
#include "platform/heap.h"
#include "platform/wstr.h"

namespace {

// Room for the 11 characters of the prefix, the ten digits of the largest index and the
// terminator.
constexpr DWORD kCchValueName = 64;

// The printer handle of the sheet, through which the stored values are read.
HANDLE SheetPrinter(const POEMCUIPPARAM pParam) { return pParam ? pParam->hPrinter : nullptr; }

}  // namespace

// The caller closes the key. A null subkey stands for the user's key itself, where the rebuild
// flag and the predefined count are kept.
HKEY CQuickSets::CreateUserKey(LPCWSTR pszSubkey) {
  return CreatePresetUserKey(SheetPrinter(m_pOemCUIPParam), pszSubkey);
}

// With bReplace the value at the record's own index is overwritten; otherwise the set goes to the
// next free index of the current storage place. The counter is neither advanced nor stored here.
void CQuickSets::WriteQuickSetValue(QuickSetRecord* pRecord, BOOL bReplace) {
  if (!pRecord) return;
  const DWORD index = bReplace ? pRecord->dwIndex : NextIndex();
  LPBYTE blob = nullptr;
  // Has to come before the write, because it also sets head.dwSize, which is passed on as the
  // length of the value.
  if (!BuildQuickSetBlob(pRecord, &blob)) return;
  WCHAR name[kCchValueName];
  FormatPoolValueName(kPresetPoolPrefix, index, name, kCchValueName);
  WritePresetValue(m_hWritablePrinter, m_bRestricted, kPresetPoolKey, name, blob, pRecord->head.dwSize, REG_BINARY);
  LocalFree(blob);
  // The record keeps the index so that a later replace or delete reaches the same value.
  pRecord->dwIndex = index;
}

// Removes the stored value, found by index and not by name. The record stays in the list until
// RemoveQuickSetRecord takes it out.
void CQuickSets::DeleteQuickSetValue(QuickSetRecord* pRecord) {
  if (!pRecord) return;
  WCHAR name[kCchValueName];
  FormatPoolValueName(kPresetPoolPrefix, pRecord->dwIndex, name, kCchValueName);
  if (!m_bRestricted) {
    if (m_hWritablePrinter) DeletePrinterDataExW(m_hWritablePrinter, kPresetPoolKey, name);
    return;
  }
  if (HKEY key = CreateUserKey(kPresetPoolKey)) {
    RegDeleteValueW(key, name);
    RegCloseKey(key);
  }
}

// Stores the counter that NextIndex uses at the current place, as four raw bytes: the user's for a
// restricted user, the printer's otherwise.
void CQuickSets::WriteQuickSetMaxIndex() {
  if (m_bRestricted) {
    if (HKEY key = CreateUserKey(kPresetRootKey)) {
      RegSetValueExW(key, kPresetMaxIndexValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&m_dwNextUserIndex),
                     sizeof(DWORD));
      RegCloseKey(key);
    }
    return;
  }
  if (m_hWritablePrinter)
    SetPrinterDataExW(m_hWritablePrinter, kPresetRootKey, kPresetMaxIndexValue, REG_BINARY,
                      reinterpret_cast<LPBYTE>(&m_dwNextPrinterIndex), sizeof(DWORD));
}

// The printer's counter is read for restricted users as well. A value that is missing or not four
// bytes long leaves the counter as it was.
void CQuickSets::ReadQuickSetMaxIndex() {
  DWORD type = 0, cb = 0, value = 0;
  if (HANDLE printer = SheetPrinter(m_pOemCUIPParam);
      printer && GetPrinterDataExW(printer, kPresetRootKey, kPresetMaxIndexValue, &type,
                                   reinterpret_cast<LPBYTE>(&value), sizeof(value), &cb) == ERROR_SUCCESS &&
      cb == sizeof(value))
    m_dwNextPrinterIndex = value;
  if (!m_bRestricted) return;
  if (HKEY key = CreateUserKey(kPresetRootKey)) {
    if (ReadUserKeyDword(key, kPresetMaxIndexValue, REG_NONE, &value)) m_dwNextUserIndex = value;
    RegCloseKey(key);
  }
}

BOOL CQuickSets::GetPresetRegUpdated() {
  DWORD type = 0, cb = 0;
  HANDLE printer = SheetPrinter(m_pOemCUIPParam);
  if (!printer) return FALSE;
  // Asks with no buffer, so an existing value answers ERROR_MORE_DATA. Its presence alone is the
  // flag; SetPresetRegUpdated writes a zero as the data.
  const DWORD rc = GetPrinterDataW(printer, kPresetRegUpdatedValue, &type, nullptr, 0, &cb);
  return rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA;
}

void CQuickSets::SetPresetRegUpdated() {
  DWORD zero = 0;
  if (m_hWritablePrinter)
    SetPrinterDataW(m_hWritablePrinter, kPresetRegUpdatedValue, REG_DWORD, reinterpret_cast<LPBYTE>(&zero),
                    sizeof(zero));
}

// Here too the flag is that the value can be read, not what number it holds.
BOOL CQuickSets::GetUserPresetRegUpdated() {
  HKEY key = CreateUserKey(nullptr);
  DWORD value = 0;
  const BOOL found = ReadUserKeyDword(key, kPresetRegUpdatedValue, REG_NONE, &value);
  if (key) RegCloseKey(key);
  return found;
}

void CQuickSets::SetUserPresetRegUpdated() {
  if (HKEY key = CreateUserKey(nullptr)) {
    const DWORD one = 1;
    RegSetValueExW(key, kPresetRegUpdatedValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
    RegCloseKey(key);
  }
}

// Goes to the user's key whether or not the user is restricted. LoadStoredQuickSets uses the count
// to tell predefined sets from the user's own.
void CQuickSets::WritePredefinedQuickSetCount() {
  if (HKEY key = CreateUserKey(nullptr)) {
    RegSetValueExW(key, kPredefinedCountValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_dwSetCount),
                   sizeof(DWORD));
    RegCloseKey(key);
  }
}

DWORD CQuickSets::ReadPredefinedQuickSetCount() {
  HKEY key = CreateUserKey(nullptr);
  DWORD value = 0;
  // No stored count means no predefined sets.
  if (!ReadUserKeyDword(key, kPredefinedCountValue, REG_DWORD, &value)) value = 0;
  if (key) RegCloseKey(key);
  return value;
}

// Appends the printer's sets first and then, for a restricted user, those of the user's key. The
// list is not emptied here, so sets already in it remain.
void CQuickSets::LoadStoredQuickSets() {
  // Signed, because the printer may hold more values than the count says. With 5 predefined and 3
  // printer values, the first 2 user sets accepted are predefined; with 3 and 5 the difference is
  // -2 and none are.
  const LONG predefined = static_cast<LONG>(ReadPredefinedQuickSetCount());
  DWORD count = 0;
  LPPRINTER_ENUM_VALUESW values = EnumPrinterKeyValues(SheetPrinter(m_pOemCUIPParam), kPresetPoolKey, &count);
  // The user's first sets that repeat the printer's predefined ones.
  const LONG userPredefined = predefined - static_cast<LONG>(count);

  // Names taken from printer data: a user's set of the same name is hidden behind them.
  WCHAR taken[kMaxQuickSets][kQuickSetNameField] = {};
  DWORD cTaken = 0;
  for (DWORD i = 0; i < count && cTaken < kMaxQuickSets; ++i) {
    QuickSetRecord* record = AppendQuickSetRecord();
    if (!record) break;
    record->dwIndex = ParseQuickSetIndex(values[i].pValueName);
    if (!ParseQuickSetBlob(values[i].pData, values[i].cbData, record)) {
      RemoveQuickSetRecord(record);
      continue;
    }
    // Done before the name is noted in taken, so a default set stored in another language is
    // compared under its current name.
    if (IsReservedQuickSetName(record->head.szName)) {
      StringCchCopyW(record->head.szName, kQuickSetNameField, m_szDefaultName);
      record->dwFlags |= kQuickSetPredefined;
    } else {
      // A restricted user cannot own what lies in printer data, so those sets count as predefined
      // for them; for others they are sets they saved.
      record->dwFlags |= m_bRestricted ? kQuickSetPredefined : kQuickSetStoredUser;
    }
    StringCchCopyW(taken[cTaken++], kQuickSetNameField, record->head.szName);
  }
  LocalFree(values);
  if (cTaken >= kMaxQuickSets || !m_bRestricted) return;

  HKEY key = CreateUserKey(kPresetPoolKey);
  if (!key) return;
  LONG parsed = 0;
  // The index also counts values that are refused or unreadable: with 20 printer sets, just the
  // first 5 user values are looked at.
  for (DWORD index = 0; cTaken + index < kMaxQuickSets; ++index) {
    WCHAR name[kCchValueName];
    LPBYTE data = nullptr;
    DWORD cb = 0;
    const LONG rc = ReadUserValueAt(key, index, name, kCchValueName, &data, &cb);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) continue;
    QuickSetRecord* record = AppendQuickSetRecord();
    if (!record) {
      LocalFree(data);
      break;
    }
    record->dwIndex = ParseQuickSetIndex(name);
    const BOOL ok = ParseQuickSetBlob(data, cb, record);
    LocalFree(data);
    if (!ok) {
      RemoveQuickSetRecord(record);
      continue;
    }
    // parsed counts accepted sets only, so a refused value does not use up a predefined place.
    record->dwFlags |= parsed < userPredefined ? kQuickSetPredefined : kQuickSetStoredUser;
    ++parsed;
    // A repeated name is flagged but stays in the list with its index. User names are not added to
    // taken, so two user sets of one name do not hide each other.
    for (DWORD t = 0; t < cTaken; ++t)
      if (kv_wcscmp(taken[t], record->head.szName) == 0) record->dwFlags |= kQuickSetHidden;
  }
  RegCloseKey(key);
}
