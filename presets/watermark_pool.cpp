// The records of the watermark pool, the default watermarks and the names the pool
// makes up.
#include "presets/watermark_pool.h"

#include "core/resource_strings.h"
#include "presets/record_list.h"
#include "platform/heap.h"
#include "platform/wformat.h"
#include "platform/wstr.h"
#include "resource.h"

namespace {

// Shared by AddCurrentWatermarkToPool and FillDefaultWatermark, so a none entry gets the same size
// whichever of the two makes it.
constexpr DWORD kDefaultNoneSize = 80;

}  // namespace

// A null name matches nothing. When several records carry the name, the one nearest the head is
// returned.
WatermarkRecord* FindWatermarkInList(WatermarkRecord* pHead, LPCWSTR pszName) {
  if (!pszName) return nullptr;
  for (WatermarkRecord* r = pHead; r; r = r->pNext)
    if (kv_wcscmp(r->block.szName, pszName) == 0) return r;
  return nullptr;
}

CWatermarkPool::CWatermarkPool() {
  for (UntitledWatermarkSlot& slot : m_aUntitled) slot = {};
}

// m_pSelected is not freed here, because it only points at a record that a list owns.
CWatermarkPool::~CWatermarkPool() {
  FreeDeletedWatermarkNames();
  FreeWatermarkList(&m_pHead, &m_pTail);
  FreeWatermarkList(&m_pWorkHead, &m_pWorkTail);
  if (m_pEdit) LocalFree(m_pEdit);
  if (m_hColorImages) ImageList_Destroy(m_hColorImages);
}

WatermarkRecord* CWatermarkPool::AppendWatermarkRecord(WatermarkRecord** ppHead, WatermarkRecord** ppTail) {
  return AppendLinkedRecord(ppHead, ppTail);
}

void CWatermarkPool::FreeWatermarkList(WatermarkRecord** ppHead, WatermarkRecord** ppTail) {
  // The head moves on before the record is freed, since the link to the next one lies inside it.
  while (WatermarkRecord* r = *ppHead) {
    *ppHead = r->pNext;
    LocalFree(r);
  }
  *ppTail = nullptr;
}

// The record must belong to the pool list, not the work list, because the unlinking adjusts
// m_pHead and m_pTail.
void CWatermarkPool::RemoveWatermarkRecord(WatermarkRecord* pRecord) {
  if (!pRecord) return;
  UnlinkLinkedRecord(&m_pHead, &m_pTail, pRecord);
  // Without this the selection would keep pointing at freed memory.
  if (m_pSelected == pRecord) m_pSelected = nullptr;
  LocalFree(pRecord);
}

WatermarkRecord* CWatermarkPool::FindWatermarkByName(LPCWSTR pszName) const {
  return FindWatermarkInList(m_pHead, pszName);
}

DWORD CWatermarkPool::CountWatermarks() const {
  DWORD n = 0;
  for (const WatermarkRecord* r = m_pHead; r; r = r->pNext) ++n;
  return n;
}

// At most 19 characters are kept, so a longer resource string is cut.
void CWatermarkPool::LoadWatermarkNoneName() {
  WCHAR text[kResStringChars];
  LPCWSTR name = LoadResString(this, IDS_NONE_MARK, text) ? text : u" [none]";
  StringCchCopyNW(m_szNoneName, kCchWatermarkNoneName, name, kCchWatermarkNoneName - 1);
}

// Relies on the none name being loaded already; unlike SetDefaultRecord, it does not load it.
BOOL CWatermarkPool::IsNoneName(LPCWSTR pszName) const { return pszName && kv_wcscmp(pszName, m_szNoneName) == 0; }

// Rewrites the block only. Flags and links stay, so a record already in a list can be passed.
void CWatermarkPool::SetDefaultRecord(WatermarkRecord* pRecord, UINT uStringId, LPCWSTR pszEnglish, DWORD dwSize,
                                      DWORD dwStyle) {
  if (!m_szNoneName[0]) LoadWatermarkNoneName();
  WatermarkBlock& b = pRecord->block;
  WCHAR text[kResStringChars];
  // The none entry takes the stored, possibly cut name rather than the resource string, so later
  // comparisons with m_szNoneName still match. That is also why pszEnglish may be null for it.
  LPCWSTR name = uStringId == IDS_NONE_MARK ? m_szNoneName : LoadResString(this, uStringId, text) ? text : pszEnglish;
  StringCchCopyW(b.szName, 256, name);
  StringCchCopyW(b.szText, 256, name);
  GetUIFontName(b.szFont);
  b.dwAngle = m_dwDefaultAngle;
  b.dwFontSize = dwSize;
  b.dwAngleMode = 0;
  b.dwShade = 1;
  b.dwStyle = dwStyle;
  b.dwColor = 0;
  b.dwColorExtra1 = b.dwColorExtra2 = kWatermarkReservedColor;
}

void CWatermarkPool::AddCurrentWatermarkToPool() {
  // The lookup below compares with this name, so it has to be loaded first.
  if (!m_szNoneName[0]) LoadWatermarkNoneName();
  if (FindWatermarkByName(m_szNoneName)) return;
  if (WatermarkRecord* r = AppendWatermarkRecord(&m_pHead, &m_pTail)) {
    SetDefaultRecord(r, IDS_NONE_MARK, nullptr, kDefaultNoneSize, 0);
    r->dwFlags = kWatermarkUserOwned;
  }
}

// dwWhich indexes the table unchecked and must be below kDefaultWatermarkCount.
void CWatermarkPool::FillDefaultWatermark(WatermarkRecord* pRecord, DWORD dwWhich) {
  struct Default {
    UINT id;
    LPCWSTR english;
    DWORD column;  // of the language's sizes; none for the none entry
  };
  constexpr Default kDefaults[kDefaultWatermarkCount] = {
      {IDS_NONE_MARK, u" [none]", 3},
      {IDS_WM_CONFIDENTIAL, u"Confidential", 0},
      {IDS_WM_DRAFT, u"Draft", 1},
      {IDS_WM_SAMPLE, u"SAMPLE", 2},
  };
  const Default& d = kDefaults[dwWhich];
  // Column 3 marks the none entry: dwWhich 0 gives size 80 and style 0, while dwWhich 2 (Draft)
  // asks for the size of column 1 and gets style 1.
  const DWORD size = d.column < 3 ? GetDefaultWatermarkFontSize(d.column) : kDefaultNoneSize;
  SetDefaultRecord(pRecord, d.id, d.english, size, d.column < 3 ? 1 : 0);
}

// Creates no records, so the caller appends them first. With two in the pool, the none entry and
// Confidential are written, then the third pass returns FALSE.
BOOL CWatermarkPool::AddDefaultWatermarks() {
  WatermarkRecord* r = m_pHead;
  for (DWORD which = 0; which < kDefaultWatermarkCount; ++which, r = r->pNext) {
    if (!r) return FALSE;
    FillDefaultWatermark(r, which);
  }
  return TRUE;
}

void CWatermarkPool::InitUntitledWatermarkNames() {
  WCHAR text[kResStringChars];
  const LPCWSTR first = LoadResString(this, IDS_WM_UNTITLED, text) ? text : u"Untitled";
  StringCchCopyNW(m_aUntitled[0].szName, kCchUntitledName, first, kCchUntitledName - 1);
  WCHAR numbered[kResStringChars];
  if (!LoadResString(this, IDS_WM_UNTITLED_NUMBERED, numbered)) StringCchCopyW(numbered, kResStringChars, u"Untitled #");
  for (DWORD i = 1; i < kUntitledWatermarkSlots; ++i) {
    WCHAR name[kResStringChars];
    // Slot 0 has no number and slot i shows i + 1, so the fallback names run Untitled, Untitled
    // #2, up to Untitled #30.
    kv_snwprintf(name, kResStringChars, u"%s%d", numbered, static_cast<int>(i + 1));
    StringCchCopyNW(m_aUntitled[i].szName, kCchUntitledName, name, kCchUntitledName - 1);
  }
  for (UntitledWatermarkSlot& slot : m_aUntitled) slot.bUsed = 0;
}

// The buffer must hold 256 characters. If Draft and Draft #2 exist, Draft becomes Draft #3. When
// #2 to #30 are all taken, the name stays unchanged and is still a duplicate.
void CWatermarkPool::MakeUniqueWatermarkName(LPWSTR pszName) {
  if (!pszName || !FindWatermarkByName(pszName)) return;
  for (int n = 2; n <= static_cast<int>(kUntitledWatermarkSlots); ++n) {
    WCHAR candidate[256];
    kv_snwprintf(candidate, 256, u"%s #%d", pszName, n);
    if (!FindWatermarkByName(candidate)) {
      StringCchCopyW(pszName, 256, candidate);
      return;
    }
  }
}

// A null name is recorded as an empty one; FALSE means no node could be appended.
BOOL CWatermarkPool::AddDeletedWatermarkName(LPCWSTR pszName) {
  DeletedWatermarkName* node = AppendLinkedRecord(&m_pDeletedHead, &m_pDeletedTail);
  if (!node) return FALSE;
  StringCchCopyW(node->szName, 256, pszName ? pszName : u"");
  return TRUE;
}

void CWatermarkPool::FreeDeletedWatermarkNames() {
  while (DeletedWatermarkName* node = m_pDeletedHead) {
    m_pDeletedHead = node->pNext;
    LocalFree(node);
  }
  // Both ends are null again, so names can be recorded anew afterwards.
  m_pDeletedTail = nullptr;
}
