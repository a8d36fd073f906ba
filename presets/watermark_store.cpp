// The stored watermarks: the 1568-byte value of a watermark, the pool read from printer
// data and a restricted user's key, and written back to the place the user may write.
#include <cstring>

#include "core/printer_access.h"
#include "core/private_devmode.h"
#include "core/user_storage.h"
#include "presets/preset_storage.h"
#include "presets/record_list.h"
#include "presets/watermark_pool.h"
#include "platform/heap.h"
#include "platform/lasterror.h"
#include "platform/wstr.h"

namespace {

constexpr DWORD kCchValueName = 64;
// Counts the terminating zero, so a field holds 255 characters of text.
constexpr DWORD kCchField = 256;

// Low byte first, and the upper 16 bits are dropped: 300 (0x012C) is stored as 2C 01.
void PutU16(LPBYTE p, DWORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}
void PutReserved(LPBYTE p) { p[0] = p[1] = p[2] = 0xC0; }
// Built byte by byte, so the address needs no alignment: the tail begins wherever the strings
// before it end. The bytes 2C 01 00 00 give 300.
DWORD GetU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

// The printer handle and whether the save may write printer data; closes what it opened.
struct WritablePrinter {
  HANDLE h = nullptr;
  DWORD opened = 0;
  BOOL restricted = TRUE;
  explicit WritablePrinter(POEMCUIPPARAM pParam) {
    // A nonzero result means that the user may not write printer data, and SaveWatermarkPool then
    // turns to the user's key.
    restricted = GetWritablePrinterHandle(pParam->hPrinter, pParam->pPrinterName, pParam->pPublicDM, &h, &opened) != 0;
  }
  ~WritablePrinter() {
    // Closes the handle only when the call above reported opening it; any other handle is left
    // open for its owner.
    if (opened && h) ClosePrinter(h);
  }
  // A copy would close the same handle a second time.
  WritablePrinter(const WritablePrinter&) = delete;
  WritablePrinter& operator=(const WritablePrinter&) = delete;
};

// The comparison is exact, including case. An empty list contains no name.
bool IsNameIn(const DeletedWatermarkName* pList, LPCWSTR pszName) {
  for (; pList; pList = pList->pNext)
    if (kv_wcscmp(pList->szName, pszName) == 0) return true;
  return false;
}

// A number written as "%d" writes it (no sign, no leading zero), up to nine digits;
// -1 for any other text.
LONG ParseDecimal(LPCWSTR pszDigits) {
  // Refuses empty text and leading zeros, so that one number has one spelling: "0" gives 0 and
  // "12" gives 12, but "007" gives -1.
  if (!pszDigits || !pszDigits[0] || (pszDigits[0] == u'0' && pszDigits[1])) return -1;
  LONG value = 0;
  for (int i = 0; pszDigits[i]; ++i) {
    // Nine digits reach 999999999 at most, which fits a LONG; a tenth digit could overflow it, so
    // it is refused.
    if (pszDigits[i] < u'0' || pszDigits[i] > u'9' || i >= 9) return -1;
    value = value * 10 + (pszDigits[i] - u'0');
  }
  return value;
}

// The index of a value the pool writes, or -1 for any other name.
LONG PoolIndexOf(LPCWSTR pszName) {
  const size_t cchPrefix = kv_wcslen(kWatermarkPoolPrefix);
  if (!pszName || kv_wcsncmp(pszName, kWatermarkPoolPrefix, cchPrefix) != 0) return -1;
  return ParseDecimal(pszName + cchPrefix);
}

}  // namespace

// Writes the three strings one after another and the tail directly behind the last, so the tail's
// position depends on the text lengths. pValue must have room for kWatermarkValueSize bytes. A
// null block leaves them zero.
void CWatermarkPool::BuildWatermarkValue(const WatermarkBlock* pBlock, LPBYTE pValue) {
  // Clears the bytes after the tail as well, so that equal blocks give equal values whatever the
  // buffer held before.
  std::memset(pValue, 0, kWatermarkValueSize);
  if (!pBlock) return;
  LPBYTE p = pValue;
  for (LPCWSTR text : {pBlock->szName, pBlock->szText, pBlock->szFont}) {
    // Each string at most 255 characters, so that the three and the tail always fit.
    WCHAR field[kCchField];
    StringCchCopyNW(field, kCchField, text, kCchField - 1);
    WriteStreamString(&p, field, nullptr);
  }
  // WriteStreamString has moved p past the font, and the tail offsets count from there. Angle,
  // size and colour keep 16 bits; mode, shade and style keep 8.
  PutU16(p + kWatermarkTailAngle, pBlock->dwAngle);
  PutU16(p + kWatermarkTailSize, pBlock->dwFontSize);
  p[kWatermarkTailMode] = static_cast<BYTE>(pBlock->dwAngleMode);
  p[kWatermarkTailShade] = static_cast<BYTE>(pBlock->dwShade);
  p[kWatermarkTailStyle] = static_cast<BYTE>(pBlock->dwStyle);
  PutReserved(p + kWatermarkTailReserved1);
  PutU16(p + kWatermarkTailColor, pBlock->dwColor);
  PutReserved(p + kWatermarkTailReserved2);
}

// Reads back what BuildWatermarkValue writes. The work is done on a copy of the block, so a
// refused value leaves pRecord untouched, and the size must match exactly.
BOOL CWatermarkPool::ParseWatermarkBlob(const BYTE* pValue, DWORD cbValue, WatermarkRecord* pRecord) {
  if (!pValue || !pRecord || cbValue != kWatermarkValueSize) return FALSE;
  const BYTE* const end = pValue + cbValue;
  WatermarkBlock parsed = pRecord->block;
  // The cast serves the parameter type of ReadStreamString; this method does not write through p.
  LPBYTE p = const_cast<LPBYTE>(pValue);
  for (LPWSTR text : {parsed.szName, parsed.szText, parsed.szFont}) {
    // A string whose zero pair lies outside the value is not this writer's.
    if (!ReadStreamString(&p, end, text, kCchField, nullptr) || p >= end) return FALSE;
  }
  // The strings vary in length, so the space left for the tail has to be checked before its fixed
  // offsets are read.
  if (static_cast<size_t>(end - p) < kWatermarkTailSizeBytes) return FALSE;
  parsed.dwAngle = GetU32(p + kWatermarkTailAngle);
  parsed.dwFontSize = GetU32(p + kWatermarkTailSize);
  parsed.dwAngleMode = p[kWatermarkTailMode];
  parsed.dwShade = p[kWatermarkTailShade];
  parsed.dwStyle = p[kWatermarkTailStyle];
  parsed.dwColor = GetU32(p + kWatermarkTailColor);
  parsed.dwColorExtra1 = parsed.dwColorExtra2 = kWatermarkReservedColor;
  pRecord->block = parsed;
  return TRUE;
}

// The index becomes part of the value's name, so writing an index already in use replaces that
// value. Callers number from 0 without gaps, which lets PruneStoredValues tell old values from new
// by index alone. Nothing is written when the buffer cannot be allocated.
void CWatermarkPool::WriteWatermarkPoolValue(const WatermarkRecord* pRecord, BOOL bToUser, HANDLE hPrinter,
                                             DWORD dwIndex) {
  if (!pRecord || !hPrinter) return;
  auto* value = static_cast<LPBYTE>(LocalAlloc(LPTR, kWatermarkValueSize));
  if (!value) return;
  BuildWatermarkValue(&pRecord->block, value);
  WCHAR name[kCchValueName];
  FormatPoolValueName(kWatermarkPoolPrefix, dwIndex, name, kCchValueName);
  WritePresetValue(hPrinter, bToUser, kWatermarkPoolKey, name, value, kWatermarkValueSize, REG_BINARY);
  LocalFree(value);
}

// Appends the readable values to the list and returns how many values were looked at, refused ones
// included. With five values of which two are refused, three records are added and the result is
// 5. LoadPrinterWatermarkPool subtracts this number from the shared limit.
DWORD CWatermarkPool::LoadPrinterValues(HANDLE hPrinter, BOOL bRestricted, WatermarkRecord** ppHead,
                                        WatermarkRecord** ppTail) {
  DWORD count = 0;
  LPPRINTER_ENUM_VALUESW values = EnumPrinterKeyValues(hPrinter, kWatermarkPoolKey, &count);
  DWORD taken = 0;
  for (DWORD i = 0; i < count && i < kMaxWatermarkRecords; ++i) {
    ++taken;
    // The record is linked before it is parsed, so a refused value has to be unlinked before its
    // memory is freed.
    WatermarkRecord* r = AppendWatermarkRecord(ppHead, ppTail);
    if (!r) break;
    if (!ParseWatermarkBlob(values[i].pData, values[i].cbData, r)) {
      // Refused: the list stays as it was.
      UnlinkLinkedRecord(ppHead, ppTail, r);
      LocalFree(r);
      continue;
    }
    // The none entry counts as the user's own even for a restricted user. The other printer values
    // are the user's only when the user may write printer data, and SaveWatermarkPool stores just
    // the records with that flag.
    r->dwFlags = IsNoneName(r->block.szName) || !bRestricted ? kWatermarkUserOwned : kWatermarkPrinterOwned;
  }
  LocalFree(values);
  return taken;
}

// cMost limits the indexes tried, not the records added, and 0 means no limit. Returns the number
// of records added, unlike LoadPrinterValues, which counts refused values too.
DWORD CWatermarkPool::LoadUserValues(HKEY hKey, DWORD cMost, WatermarkRecord** ppHead, WatermarkRecord** ppTail) {
  DWORD read = 0;
  for (DWORD index = 0; cMost == 0 || index < cMost; ++index) {
    WCHAR name[kCchValueName];
    LPBYTE data = nullptr;
    DWORD cb = 0;
    const LONG rc = ReadUserValueAt(hKey, index, name, kCchValueName, &data, &cb);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) continue;
    WatermarkRecord* r = AppendWatermarkRecord(ppHead, ppTail);
    if (!r) {
      LocalFree(data);
      break;
    }
    const BOOL ok = ParseWatermarkBlob(data, cb, r);
    // The data can go before the result is checked: ParseWatermarkBlob has copied what it needs
    // into the record.
    LocalFree(data);
    if (!ok) {
      UnlinkLinkedRecord(ppHead, ppTail, r);
      LocalFree(r);
      continue;
    }
    r->dwFlags = kWatermarkUserOwned;
    ++read;
  }
  return read;
}

// Appends the printer's values and, for a restricted user, the values of the user's key behind
// them. A user record with the name of a printer record stays in the list but is marked hidden.
// TRUE means that something was found; the printer's count includes refused values.
BOOL CWatermarkPool::LoadPrinterWatermarkPool(POEMCUIPPARAM pParam, BOOL bRestricted) {
  if (!pParam) return FALSE;
  // The tail before loading marks the border: records after it are new. It is null when the pool
  // was empty.
  WatermarkRecord* firstNew = m_pTail;
  const DWORD taken = LoadPrinterValues(pParam->hPrinter, bRestricted, &m_pHead, &m_pTail);
  // Leaving here also keeps the limit passed to LoadUserValues above 0, which that method would
  // take as no limit.
  if (taken >= kMaxWatermarkRecords) return TRUE;
  if (!bRestricted) return taken > 0;

  // The printer's names, which the user's own values of the same name stay behind.
  WatermarkRecord* printerFirst = firstNew ? firstNew->pNext : m_pHead;
  // Must be noted before the user's values are appended, since it separates the two groups in the
  // one list.
  WatermarkRecord* printerLast = m_pTail;
  HKEY key = CreatePresetUserKey(pParam->hPrinter, kWatermarkPoolKey);
  if (!key) return taken > 0;
  const DWORD read = LoadUserValues(key, kMaxWatermarkRecords - taken, &m_pHead, &m_pTail);
  RegCloseKey(key);
  if (read > 0 && printerLast) {
    // Compares the new user records with the new printer records alone. With A, B from the printer
    // and B, C from the user, the second B is hidden and C stays visible.
    for (WatermarkRecord* u = printerLast->pNext; u; u = u->pNext)
      for (WatermarkRecord* p = printerFirst; p && p != printerLast->pNext; p = p->pNext)
        if (kv_wcscmp(p->block.szName, u->block.szName) == 0) u->dwFlags |= kWatermarkHidden;
  }
  return taken > 0 || read > 0;
}

// Refreshes the first record from the printer value of index 0 and tells whether the list has more
// than that record. On failure the record keeps its old block.
BOOL CWatermarkPool::LoadSelectedWatermark(HANDLE hPrinter, LPCWSTR pszPrinterName, PrivateDevMode* /*pDevMode*/,
                                           const DEVMODEW* pPublicDM) {
  if (!m_pHead) return FALSE;
  if (!pszPrinterName || !pPublicDM) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  BYTE value[kWatermarkValueSize];
  DWORD type = 0, cb = 0;
  WCHAR name[kCchValueName];
  FormatPoolValueName(kWatermarkPoolPrefix, 0, name, kCchValueName);
  if (!hPrinter ||
      GetPrinterDataExW(hPrinter, kWatermarkPoolKey, name, &type, value, kWatermarkValueSize, &cb) != ERROR_SUCCESS)
    return FALSE;
  // Parsed into a local copy, so the head changes only after the value is accepted and its name
  // put right.
  WatermarkRecord read = *m_pHead;
  if (!ParseWatermarkBlob(value, cb, &read)) return FALSE;
  // The first value is the none entry; it carries the current language's name.
  if (kv_wcsicmp(read.block.szName, m_szNoneName) != 0) {
    StringCchCopyW(read.block.szName, kCchField, m_szNoneName);
    StringCchCopyW(read.block.szText, kCchField, m_szNoneName);
  }
  // Copies the block alone: the head's link and flags stay as they are.
  m_pHead->block = read.block;
  return m_pHead->pNext != nullptr;
}

// Removes values whose index is cWritten or more, and names the pool would not write. After three
// writes, indexes 0 to 2 stay and 3 goes. Call it after the writes, with their count.
void CWatermarkPool::PruneStoredValues(BOOL bRestricted, HANDLE hPrinter, DWORD cWritten) {
  if (!bRestricted) {
    DWORD count = 0;
    // The names are collected before the first deletion, so removing values does not disturb this
    // loop.
    LPPRINTER_ENUM_VALUESW values = EnumPrinterKeyValues(hPrinter, kWatermarkPoolKey, &count);
    for (DWORD i = 0; i < count; ++i) {
      const LONG index = PoolIndexOf(values[i].pValueName);
      if (index < 0 || static_cast<DWORD>(index) >= cWritten)
        DeletePrinterDataExW(hPrinter, kWatermarkPoolKey, values[i].pValueName);
    }
    LocalFree(values);
    return;
  }
  HKEY key = CreatePresetUserKey(hPrinter, kWatermarkPoolKey);
  if (!key) return;
  for (DWORD index = 0;;) {
    WCHAR name[kCchValueName];
    // RegEnumValueW replaces the length with that of the name it found, so it is set again at each
    // turn.
    DWORD cch = kCchValueName;
    if (RegEnumValueW(key, index, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const LONG at = PoolIndexOf(name);
    // A deletion moves the later values down, so the same index is read again. When the deletion
    // fails the index advances, or the loop would not end.
    if ((at < 0 || static_cast<DWORD>(at) >= cWritten) && RegDeleteValueW(key, name) == ERROR_SUCCESS) continue;
    ++index;
  }
  RegCloseKey(key);
}

// With printer access the pool's own records replace the stored values. A restricted user's
// records are merged with those in the user's key: with A and B in the pool, B, C and D stored and
// D deleted here, A, B and C are written as 0, 1 and 2.
BOOL CWatermarkPool::SaveWatermarkPool(POEMCUIPPARAM pParam) {
  if (!pParam || !m_pHead) return FALSE;
  WritablePrinter printer(pParam);
  if (!printer.h) return FALSE;

  // The old values are removed only after the new ones are written, so that a save cut
  // short (or a write that fails) never loses the watermarks already stored.
  DWORD written = 0;
  if (!printer.restricted) {
    for (WatermarkRecord* r = m_pHead; r; r = r->pNext)
      if (r->dwFlags & kWatermarkUserOwned) WriteWatermarkPoolValue(r, FALSE, printer.h, written++);
    PruneStoredValues(FALSE, printer.h, written);
    return TRUE;
  }

  // A restricted user's key keeps what another sheet of the same user stored meanwhile,
  // without the names deleted here, the printer's own watermarks or the none entry.
  WatermarkRecord* storedHead = nullptr;
  // The stored values are read in full before any write, because the writes start again at index 0
  // and would replace values not yet read.
  WatermarkRecord* storedTail = nullptr;
  if (HKEY key = CreatePresetUserKey(printer.h, kWatermarkPoolKey)) {
    LoadUserValues(key, 0, &storedHead, &storedTail);
    RegCloseKey(key);
  }
  WatermarkRecord* writeHead = nullptr;
  WatermarkRecord* writeTail = nullptr;
  // Copies only block and flags; the copy has its own link, so the source lists stay intact.
  auto addCopy = [&](const WatermarkRecord* r) {
    if (WatermarkRecord* copy = AppendWatermarkRecord(&writeHead, &writeTail)) {
      copy->block = r->block;
      copy->dwFlags = r->dwFlags;
    }
  };
  // The pool's records come first: they win over stored ones of the same name, and they are
  // written first when kMaxUserWatermarks cuts the list.
  for (WatermarkRecord* r = m_pHead; r; r = r->pNext)
    if ((r->dwFlags & kWatermarkUserOwned) && !IsNoneName(r->block.szName)) addCopy(r);
  for (WatermarkRecord* r = storedHead; r; r = r->pNext)
    if (!IsNameIn(m_pDeletedHead, r->block.szName) && !FindWatermarkInList(writeHead, r->block.szName)) addCopy(r);
  for (WatermarkRecord* r = writeHead; r && written < kMaxUserWatermarks; r = r->pNext)
    WriteWatermarkPoolValue(r, TRUE, printer.h, written++);
  PruneStoredValues(TRUE, printer.h, written);
  // The names are dropped only now, because the merge above needs them to keep deleted watermarks
  // from coming back.
  FreeDeletedWatermarkNames();
  FreeWatermarkList(&writeHead, &writeTail);
  FreeWatermarkList(&storedHead, &storedTail);
  return TRUE;
}

// Reads the printer's values into the work list and adds to the pool those whose names it lacks. A
// record already in the pool keeps its settings. The work list stays filled until the next call,
// which frees it first.
void CWatermarkPool::CopyWatermarkPool(BOOL bRestricted, POEMCUIPPARAM pParam) {
  FreeWatermarkList(&m_pWorkHead, &m_pWorkTail);
  if (!pParam) return;
  LoadPrinterValues(pParam->hPrinter, bRestricted, &m_pWorkHead, &m_pWorkTail);
  // Against the pool as it grows, so that two stored values of one name give one record.
  DWORD count = CountWatermarks();
  for (WatermarkRecord* w = m_pWorkHead; w && count < kMaxWatermarkRecords; w = w->pNext) {
    if (FindWatermarkByName(w->block.szName)) continue;
    WatermarkRecord* r = AppendWatermarkRecord(&m_pHead, &m_pTail);
    if (!r) break;
    r->block = w->block;
    r->dwFlags = w->dwFlags;
    ++count;
  }
}

// Copies the device mode's watermark settings into the records that bear its name. The name is the
// key, so it is not changed, and the search goes on after a match.
void CWatermarkPool::UpdatePoolFromDevModeWatermark(PrivateDevMode* pDevMode) {
  if (!pDevMode) return;
  for (WatermarkRecord* r = m_pHead; r; r = r->pNext) {
    if (kv_wcsncmp(r->block.szName, pDevMode->szWatermarkName, kCchField) != 0) continue;
    WatermarkBlock& b = r->block;
    StringCchCopyNW(b.szText, kCchField, pDevMode->szWatermarkText, kCchField - 1);
    StringCchCopyNW(b.szFont, kCchField, pDevMode->szWatermarkFont, kCchField - 1);
    b.dwAngle = pDevMode->dwWatermarkAngle;
    b.dwFontSize = pDevMode->dwWatermarkFontSize;
    b.dwAngleMode = pDevMode->dwWatermarkAngleMode;
    b.dwShade = pDevMode->dwWatermarkShade;
    b.dwStyle = pDevMode->dwWatermarkStyle;
    b.dwColor = pDevMode->dwWatermarkColor;
    // In mode 0 the angle is not free: the default replaces it in the record and in the caller's
    // device mode, so the two agree.
    if (b.dwAngleMode == 0) b.dwAngle = pDevMode->dwWatermarkAngle = m_dwDefaultAngle;
  }
}

// Refused for a restricted user, since the defaults go into printer data. Returns the result of
// the save.
BOOL CWatermarkPool::CreateDefaultWatermarkPool(POEMCUIPPARAM pParam, BOOL bRestricted) {
  if (!pParam || bRestricted) return FALSE;
  // Only the defaults the pool lacks: the pool may already hold the stored ones, and a
  // second sheet of an installation must not store every default twice.
  for (DWORD which = 0; which < kDefaultWatermarkCount; ++which) {
    WatermarkRecord made{};
    FillDefaultWatermark(&made, which);
    if (FindWatermarkByName(made.block.szName)) continue;
    if (WatermarkRecord* r = AppendWatermarkRecord(&m_pHead, &m_pTail)) {
      r->block = made.block;
      r->dwFlags = kWatermarkUserOwned;
    }
  }
  // The stored watermarks must join the pool before the save, which prunes the indexes it did not
  // write; one missing from the pool would be lost. The device mode's settings follow, so that
  // they reach the merged records too.
  CopyWatermarkPool(FALSE, pParam);
  UpdatePoolFromDevModeWatermark(static_cast<PrivateDevMode*>(pParam->pOEMDM));
  return SaveWatermarkPool(pParam);
}

// Deletes the old numbered values and their count; nothing is converted here. Without a readable
// count the method returns at once, so later calls do no work.
void CWatermarkPool::MigrateLegacyWatermarks(POEMCUIPPARAM pParam) {
  if (!pParam || !pParam->hPrinter) return;
  DWORD stored = 0;
  if (!ReadPrinterDataDword(pParam->hPrinter, kLegacyWatermarkCountValue, &stored)) return;
  // A stored number above the LONG range turns negative here: the loop is then skipped and just
  // the count is removed.
  const LONG count = static_cast<LONG>(stored);
  // Only the numbered values there are: the count read is not trusted to bound a loop.
  DWORD cValues = 0;
  LPPRINTER_ENUM_VALUESW values = EnumPrinterKeyValues(pParam->hPrinter, u"PrinterDriverData", &cValues);
  const size_t cchPrefix = kv_wcslen(kLegacyWatermarkPrefix);
  for (DWORD i = 0; i < cValues && count > 0; ++i) {
    LPCWSTR name = values[i].pValueName;
    if (kv_wcsncmp(name, kLegacyWatermarkPrefix, cchPrefix) != 0) continue;
    const LONG n = ParseDecimal(name + cchPrefix);
    // With a count of 3, the numbers 0 to 2 are deleted. Other names with the same prefix stay.
    if (n >= 0 && n < count) DeletePrinterDataW(pParam->hPrinter, name);
  }
  LocalFree(values);
  // Deleted last: while the count exists, a run that was cut short is repeated by the next call.
  DeletePrinterDataW(pParam->hPrinter, kLegacyWatermarkCountValue);
}
