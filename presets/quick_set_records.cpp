// The records of the quick-set list, their pairs and the stored value of a record.
#include <cstring>

#include "core/printer_access.h"
#include "presets/preset_storage.h"
#include "presets/quick_sets.h"
#include "presets/record_list.h"
#include "platform/heap.h"
#include "platform/wstr.h"

namespace {

// Copies at most 256 characters, so a 300-character keyword is cut to 256 in a block of 257. The
// zero-filled block supplies the terminator. Null text gives an empty string, so a null result
// means only that the allocation failed.
LPWSTR CopyKeyword(LPCWSTR pszText) {
  const size_t cch = pszText ? kv_wcsnlen(pszText, kQuickSetKeywordChars) : 0;
  auto* copy = static_cast<LPWSTR>(LocalAlloc(LPTR, (cch + 1) * sizeof(WCHAR)));
  if (copy && cch) std::memcpy(copy, pszText, cch * sizeof(WCHAR));
  return copy;
}

DWORD CountPairs(const QuickSetPair* pList) {
  DWORD n = 0;
  for (; pList; pList = pList->pNext) ++n;
  return n;
}

// Builds the number lowest byte first, so it works at any address: the bytes 54 08 00 00 (hex)
// give 2132. The address matters because the pair count follows a settings block whose stored
// length may be odd.
DWORD ReadU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

CQuickSets::CQuickSets() = default;

// Only a handle marked by m_bOpenedPrinter is closed here; without that mark the object does not
// own it. m_Default is a member and not in the list, so just its pairs need freeing.
CQuickSets::~CQuickSets() {
  FreeQuickSetRecords();
  FreeQuickSetPairs(&m_Default.pPairs);
  if (m_bOpenedPrinter && m_hWritablePrinter) ClosePrinter(m_hWritablePrinter);
  m_hWritablePrinter = nullptr;
  m_bOpenedPrinter = 0;
}

// The new record is in the list before it is filled, so a caller that fails to fill it must take
// it out again with RemoveQuickSetRecord.
QuickSetRecord* CQuickSets::AppendQuickSetRecord() { return AppendLinkedRecord(&m_pHead, &m_pTail); }

void CQuickSets::RemoveQuickSetRecord(QuickSetRecord* pRecord) {
  if (!pRecord) return;
  UnlinkLinkedRecord(&m_pHead, &m_pTail, pRecord);
  // The default set is a second pointer into the list and would dangle once the record is freed.
  if (m_pDefaultSet == pRecord) m_pDefaultSet = nullptr;
  FreeQuickSetPairs(&pRecord->pPairs);
  LocalFree(pRecord);
}

void CQuickSets::FreeQuickSetRecords() {
  while (m_pHead) RemoveQuickSetRecord(m_pHead);
  m_pDefaultSet = nullptr;
}

// Flags are not looked at, so hidden sets are found too. Of several sets with one name the first
// in the list wins; LoadStoredQuickSets appends the printer's sets before the user's.
QuickSetRecord* CQuickSets::FindQuickSetByName(LPCWSTR pszName) const {
  if (!pszName) return nullptr;
  for (QuickSetRecord* r = m_pHead; r; r = r->pNext)
    if (kv_wcscmp(r->head.szName, pszName) == 0) return r;
  return nullptr;
}

// Appends copies at the tail, so pairs keep the order in which they were stored. A feature that is
// already present is not merged: it gets a second pair, and lookups then return the earlier one.
BOOL CQuickSets::AddQuickSetPair(QuickSetPair** ppList, LPCWSTR pszFeature, LPCWSTR pszOption) {
  if (!ppList) return FALSE;
  auto* node = static_cast<QuickSetPair*>(LocalAlloc(LPTR, sizeof(QuickSetPair)));
  if (!node) return FALSE;
  node->pszFeature = CopyKeyword(pszFeature);
  node->pszOption = CopyKeyword(pszOption);
  if (!node->pszFeature || !node->pszOption) {
    LocalFree(node->pszFeature);
    LocalFree(node->pszOption);
    LocalFree(node);
    return FALSE;
  }
  // Walking the links instead of the nodes lets an empty list take the same path: tail then still
  // points at the caller's head pointer.
  QuickSetPair** tail = ppList;
  while (*tail) tail = &(*tail)->pNext;
  *tail = node;
  return TRUE;
}

void CQuickSets::FreeQuickSetPairs(QuickSetPair** ppList) {
  if (!ppList) return;
  while (QuickSetPair* node = *ppList) {
    *ppList = node->pNext;
    LocalFree(node->pszFeature);
    LocalFree(node->pszOption);
    LocalFree(node);
  }
}

// The arrays have one slot more than cCount, so a set without pairs still gets two real arrays,
// and a null entry follows the last keyword. cCount should be the length of the list: further
// pairs are left out. The outputs stay null and zero on failure.
BOOL CQuickSets::SplitQuickSetPairs(const QuickSetPair* pList, LPWSTR** pppFeatures, LPWSTR** pppOptions,
                                    DWORD cCount, LPDWORD pcbTotal) {
  *pppFeatures = nullptr;
  *pppOptions = nullptr;
  *pcbTotal = 0;
  auto* features = static_cast<LPWSTR*>(LocalAlloc(LPTR, (cCount + 1) * sizeof(LPWSTR)));
  auto* options = static_cast<LPWSTR*>(LocalAlloc(LPTR, (cCount + 1) * sizeof(LPWSTR)));
  bool ok = features && options;
  DWORD total = 0;
  for (DWORD i = 0; ok && i < cCount && pList; ++i, pList = pList->pNext) {
    features[i] = CopyKeyword(pList->pszFeature);
    options[i] = CopyKeyword(pList->pszOption);
    ok = features[i] && options[i];
    // Bytes with both terminators: a feature of 6 and an option of 4 characters add 2 * (7 + 5) =
    // 24.
    if (ok) total += 2 * static_cast<DWORD>(kv_wcslen(features[i]) + 1 + kv_wcslen(options[i]) + 1);
  }
  if (!ok) {
    m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(features), cCount);
    m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(options), cCount);
    return FALSE;
  }
  *pppFeatures = features;
  *pppOptions = options;
  *pcbTotal = total;
  return TRUE;
}

// The returned node still belongs to the list. A stored option may have 256 characters, in which
// case pszValue receives the first 255 and the node keeps them all.
QuickSetPair* CQuickSets::FindQuickSetPair(QuickSetPair* pList, LPCWSTR pszFeature, LPWSTR pszValue) {
  if (!pszFeature) return nullptr;
  for (; pList; pList = pList->pNext) {
    if (pList->pszFeature && kv_wcsicmp(pList->pszFeature, pszFeature) == 0) {
      if (pszValue) StringCchCopyNW(pszValue, kQuickSetKeywordChars, pList->pszOption, kQuickSetKeywordChars - 1);
      return pList;
    }
  }
  return nullptr;
}

// Changes an existing pair only; a feature that is not in the list is not added.
void CQuickSets::SetQuickSetPairValue(QuickSetPair** ppList, LPCWSTR pszFeature, LPCWSTR pszValue) {
  QuickSetPair* node = ppList ? FindQuickSetPair(*ppList, pszFeature, nullptr) : nullptr;
  if (!node) return;
  // Copied before the old option is freed: a failed allocation leaves the pair as it was, and
  // pszValue may even point at that old option.
  LPWSTR copy = CopyKeyword(pszValue);
  if (!copy) return;
  LocalFree(node->pszOption);
  node->pszOption = copy;
}

// The caller frees the buffer with LocalFree. The kind, the name length and the settings size are
// copied from the head as they stand, so whoever fills the record must have set them.
BOOL CQuickSets::BuildQuickSetBlob(QuickSetRecord* pRecord, LPBYTE* ppBlob) {
  if (!ppBlob) return FALSE;
  *ppBlob = nullptr;
  if (!pRecord) return FALSE;
  const DWORD pairs = CountPairs(pRecord->pPairs);
  LPWSTR* features = nullptr;
  LPWSTR* options = nullptr;
  DWORD total = 0;
  if (!SplitQuickSetPairs(pRecord->pPairs, &features, &options, pairs, &total)) return FALSE;
  // One pair with a total of 24 gives 2134 + 4 + 24 = 2162 bytes.
  const DWORD size = kQuickSetEmptyValueSize + 4 * pairs + total;
  auto* blob = static_cast<LPBYTE>(LocalAlloc(LPTR, size));
  if (blob) {
    // Set before the head is copied, so the stored value carries its own size; ParseQuickSetBlob
    // refuses a value whose size field differs from its length.
    pRecord->head.dwSize = size;
    pRecord->head.dwPairCount = pairs;
    std::memcpy(blob, &pRecord->head, kQuickSetHeadSize);
    LPBYTE p = blob + kQuickSetHeadSize;
    for (DWORD i = 0; i < pairs; ++i) {
      m_Utility.WriteStreamString(&p, features[i], nullptr);
      *p++ = kQuickSetPairJoin;
      m_Utility.WriteStreamString(&p, options[i], nullptr);
      *p++ = kQuickSetPairEnd;
    }
    // The two closing zero bytes are those of the zero-filled block.
  }
  m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(features), pairs);
  m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(options), pairs);
  *ppBlob = blob;
  return blob != nullptr;
}

// A refusal can come after the head and some pairs are already filled in, so the caller must drop
// the record on FALSE.
BOOL CQuickSets::ParseQuickSetBlob(const BYTE* pBlob, DWORD cbBlob, QuickSetRecord* pRecord) {
  if (!pBlob || !pRecord || cbBlob < 12) return FALSE;
  if (ReadU32(pBlob) != cbBlob) return FALSE;
  const BYTE* const end = pBlob + cbBlob;
  const DWORD nameLength = ReadU32(pBlob + 8);
  // A set stored by an older driver names itself in a shorter field; such sets are not
  // taken once the installation is complete.
  DWORD installation = 0;
  if (nameLength < kQuickSetNameField && m_pOemCUIPParam &&
      ReadPrinterDataDword(m_pOemCUIPParam->hPrinter, u"InstallationComplete", &installation) && installation == 0)
    return FALSE;
  if (nameLength > kQuickSetNameField) return FALSE;
  const BYTE* p = pBlob + 12;
  // The extra 4 bytes are the settings size read next: a full name field of 82 characters needs
  // 164 + 4 bytes here.
  if (static_cast<size_t>(end - p) < 2 * static_cast<size_t>(nameLength) + 4) return FALSE;
  QuickSetHead& head = pRecord->head;
  head.dwSize = cbBlob;
  head.dwKind = kQuickSetKind;
  head.dwNameLength = kQuickSetNameField;
  std::memset(head.szName, 0, sizeof(head.szName));
  std::memcpy(head.szName, p, 2 * static_cast<size_t>(nameLength));
  // A stored field may use all 82 characters without a terminator; the name is then cut to 81.
  head.szName[kQuickSetNameChars] = 0;
  p += 2 * static_cast<size_t>(nameLength);

  const DWORD settingsSize = ReadU32(p);
  p += 4;
  if (static_cast<size_t>(end - p) < static_cast<size_t>(settingsSize) + 4) return FALSE;
  if (settingsSize >= kQuickSetSettingsSize) {
    std::memcpy(&head.settings, p, kQuickSetSettingsSize);
  } else {
    // A shorter block keeps the default set's settings beyond its end.
    head.settings = m_Default.head.settings;
    // With a short block, a set that bears the default name takes the default settings whole, and
    // its stored bytes are ignored. m_Default must therefore be filled before such values are
    // parsed.
    if (!IsDefaultName(head.szName)) std::memcpy(&head.settings, p, settingsSize);
  }
  head.dwSettingsSize = kQuickSetSettingsSize;
  // Steps by the stored size, not the copied one, so the surplus of a longer block is skipped.
  p += settingsSize;

  const DWORD count = ReadU32(p);
  p += 4;
  DWORD taken = 0;
  WCHAR feature[kQuickSetKeywordChars + 1];
  WCHAR option[kQuickSetKeywordChars + 1];
  for (DWORD i = 0; i < count; ++i) {
    // Each keyword must end inside the value and be followed by its separator byte.
    LPBYTE at = const_cast<LPBYTE>(p);
    m_Utility.ReadStreamString(&at, end, feature, kQuickSetKeywordChars + 1, nullptr);
    if (at >= end) return FALSE;
    const bool joined = *at == kQuickSetPairJoin;
    ++at;
    m_Utility.ReadStreamString(&at, end, option, kQuickSetKeywordChars + 1, nullptr);
    if (at >= end) return FALSE;
    ++at;  // the '^' after the option
    p = at;
    // A pair without its '.' is passed over but parsing goes on behind it; the pair count holds
    // just the pairs taken.
    if (!joined) continue;
    if (!AddQuickSetPair(&pRecord->pPairs, feature, option)) return FALSE;
    ++taken;
  }
  head.dwPairCount = taken;
  return TRUE;
}

// "PresetPool:12" gives 12. A name without a colon gives 0, the same as a real index 0.
DWORD CQuickSets::ParseQuickSetIndex(LPCWSTR pszValueName) {
  LPCWSTR colon = pszValueName ? kv_wcschr(pszValueName, u':') : nullptr;
  return colon ? kv_wcstoul(colon + 1, nullptr, 10) : 0;
}
