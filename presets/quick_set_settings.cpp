// The settings block of a quick set and the private device mode: captured from the
// working copy when a set is saved, laid back (with the option items that show the same
// settings) when a set is applied.
#include <cstring>

#include "core/private_devmode.h"
#include "presets/quick_sets.h"
#include "platform/wstr.h"

namespace {

// One range of the block: a plain copy of cb bytes, or a text of at most cch characters.
struct SettingsRange {
  // Byte offset in QuickSetSettings; devmode is the offset of the same setting in PrivateDevMode.
  WORD block;
  WORD devmode;
  // Bytes of the field in the block. A range may span several neighbouring fields: the 12 bytes
  // from dwFitToOtherSize also carry dwTargetPaper and dwScalePage.
  WORD cb;
  WORD cch;  // 0 for numbers
};

// The count is in bytes, not elements, and must cover fields that lie side by side in both
// structures.
#define KV_QS_RANGE(field, dmField, count) \
  {offsetof(QuickSetSettings, field), offsetof(PrivateDevMode, dmField), (count), 0}
// The character limit is one less than the field holds, which leaves room for the terminator: 32
// of 33 for the account id.
#define KV_QS_TEXT(field, dmField, chars) \
  {offsetof(QuickSetSettings, field), offsetof(PrivateDevMode, dmField), sizeof(QuickSetSettings::field), (chars)}

// In the order the block lays them out.
constexpr SettingsRange kRanges[] = {
    KV_QS_RANGE(wDuplex, wDuplex, 2),
    KV_QS_RANGE(wOrientation, wOrientation, 2),
    KV_QS_RANGE(wScale, wScale, 2),
    KV_QS_RANGE(adwPageSources, dwDiffFirstPage, 20),
    KV_QS_RANGE(adwRestSources, dwBackCoverSource, 16),
    KV_QS_RANGE(adwLayout, dwNupBorders, 40),
    KV_QS_TEXT(szWatermarkName, szWatermarkName, 255),
    KV_QS_RANGE(dwFitToOtherSize, dwFitToOtherSize, 12),
    KV_QS_RANGE(dwScalePercent, dwScalePercent, 4),
    KV_QS_RANGE(dwWatermarkFirstPageOnly, dwWatermarkFirstPageOnly, 4),
    KV_QS_RANGE(dwLayoutValue, dwDuplexConstrainedByPaper, 4),
    KV_QS_RANGE(dwRequirePin, dwRequirePin, 4),
    KV_QS_RANGE(dwPin, dwPin, 4),
    KV_QS_TEXT(szJobUserName, szJobUserName, 256),
    KV_QS_TEXT(szJobName, szJobName, 256),
    KV_QS_RANGE(dwRetentionMode, dwRetentionMode, 4),
    KV_QS_RANGE(adwJobStorage, dwCustomUserName, 12),
    KV_QS_RANGE(dwJobNameExists, dwJobNameExists, 4),
    KV_QS_RANGE(dwHueWiseAutomatic, dwColorAutomatic, 4),
    KV_QS_RANGE(dwPrintInGray, dwPrintInGray, 4),
    KV_QS_RANGE(adwColor, dwPrintInSepia, 44),
    KV_QS_RANGE(adwPosterTiles, adwPosterTiles, 100),
    KV_QS_RANGE(adwPageKindPapers, aPageKindPapers, 44),
    KV_QS_TEXT(szAccountId, szAccountId, 32),
};
#undef KV_QS_RANGE
#undef KV_QS_TEXT

// These ranges pair fields whose names differ on the two sides, or begin a run of several fields;
// a moved field would make the plain copies carry the wrong settings.
static_assert(offsetof(PrivateDevMode, dwBackCoverSource) == 3096 && offsetof(PrivateDevMode, dwNupBorders) == 1852 &&
                  offsetof(PrivateDevMode, dwDuplexConstrainedByPaper) == 1848 &&
                  offsetof(PrivateDevMode, dwCustomUserName) == 3036 &&
                  offsetof(PrivateDevMode, dwPrintInSepia) == 192 && offsetof(PrivateDevMode, aPageKindPapers) == 5624,
              "the ranges of the settings block");

// Copies a text of at most cchMost characters (its field's width at most) and clears the
// rest of the field.
void CopyText(BYTE* pTo, size_t cbTo, const BYTE* pFrom, size_t cbFrom, size_t cchMost) {
  const auto* from = reinterpret_cast<const WCHAR*>(pFrom);
  // The search for the terminator stops at the end of the source field, so a text that fills its
  // field is not read past it.
  size_t cch = kv_wcsnlen(from, cbFrom / sizeof(WCHAR));
  if (cch > cchMost) cch = cchMost;
  if (cch > cbTo / sizeof(WCHAR)) cch = cbTo / sizeof(WCHAR);
  // Clearing the whole field first ends a shortened text and leaves nothing of a longer earlier
  // one behind.
  std::memset(pTo, 0, cbTo);
  std::memcpy(pTo, pFrom, cch * sizeof(WCHAR));
}

// The account id takes its width from the device mode's own field; for the other ranges the width
// in the block serves for both sides.
size_t DevModeFieldBytes(const SettingsRange& r) {
  if (r.block == offsetof(QuickSetSettings, szAccountId)) return sizeof(PrivateDevMode::szAccountId);
  return r.cb;
}

// cchMost matters for texts only. It is passed apart from r.cch so that a caller can set a tighter
// limit, as the job names do with 16 instead of 256.
void CopyRange(PrivateDevMode* pDevMode, QuickSetSettings* pSettings, const SettingsRange& r, DWORD dwDirection,
               size_t cchMost) {
  auto* dm = reinterpret_cast<BYTE*>(pDevMode) + r.devmode;
  auto* block = reinterpret_cast<BYTE*>(pSettings) + r.block;
  const size_t cbDevMode = DevModeFieldBytes(r);
  if (r.cch == 0) {
    if (dwDirection == kCaptureIntoSet)
      std::memcpy(block, dm, r.cb);
    else
      std::memcpy(dm, block, r.cb);
  } else if (dwDirection == kCaptureIntoSet) {
    CopyText(block, r.cb, dm, cbDevMode, cchMost);
  } else {
    CopyText(dm, cbDevMode, block, r.cb, cchMost);
  }
}

// A field that starts no range falls back to the first entry, the duplex setting, so whatever is
// applied by name must have its own entry in kRanges.
const SettingsRange& RangeOf(size_t blockOffset) {
  for (const SettingsRange& r : kRanges)
    if (r.block == blockOffset) return r;
  return kRanges[0];
}

#define KV_QS_APPLY(field)                                                 \
  do {                                                                     \
    const SettingsRange& range = RangeOf(offsetof(QuickSetSettings, field)); \
    CopyRange(pDevMode, pSettings, range, kApplyFromSet, range.cch);       \
  } while (0)

// Pages per sheet other than one, without booklet, print no scaled page.
void ApplyScalePageRule(PrivateDevMode* pDevMode, QuickSetSettings* pSettings) {
  // Both copies are cleared so that they agree: with a pages-per-sheet code of 2 and booklet 0,
  // dwScalePage becomes 0 in the device mode and in the set. Applying a set can thus change the
  // set's own block.
  if (pDevMode->dwPagesPerSheetCode != 1 && pDevMode->dwBooklet == 0) pSettings->dwScalePage = pDevMode->dwScalePage = 0;
}

}  // namespace

// Capturing walks the whole table, while applying names the ranges one by one in
// ApplySettingsToItems. A new range therefore needs an entry in kRanges for the first and a line
// there for the second.
void CQuickSets::CaptureQuickSetSettings(PrivateDevMode* pDevMode, QuickSetSettings* pSettings, DWORD dwDirection) {
  if (!pDevMode || !pSettings) return;
  if (dwDirection == kCaptureIntoSet) {
    for (const SettingsRange& r : kRanges) CopyRange(pDevMode, pSettings, r, dwDirection, r.cch);
    ApplyScalePageRule(pDevMode, pSettings);
    return;
  }
  ApplySettingsToItems(pDevMode, pSettings);
}

// Copies each range into the device mode before the option item that shows it is selected, since
// the selections are worked out from the device mode and not from the block.
void CQuickSets::ApplySettingsToItems(PrivateDevMode* pDevMode, QuickSetSettings* pSettings) {
  POEMCUIPPARAM param = m_pOemCUIPParam;
  KV_QS_APPLY(wDuplex);
  KV_QS_APPLY(wOrientation);
  // The device mode counts orientations from 1 and the option items from 0: portrait, 1, becomes
  // selection 0 and landscape, 2, becomes 1.
  const LONG orientation = static_cast<LONG>(pDevMode->wOrientation) - 1;
  POPTITEM item = nullptr;
  // When item 103 is not found this step is skipped, and the driver's own orientation item is
  // still set below.
  if (m_Utility.FindOemOptItem(param, 103, &item) == kOptOk) {
    item->Sel = orientation;
    item->Flags |= OPTIF_CHANGED;
  }
  m_Utility.SetDrvOptItemSelByDMPubID(param, DMPUB_ORIENTATION, 0, orientation);

  KV_QS_APPLY(wScale);
  KV_QS_APPLY(adwPageSources);
  KV_QS_APPLY(adwRestSources);
  KV_QS_APPLY(adwPageKindPapers);
  KV_QS_APPLY(adwLayout);

  // Device-mode duplex 2 selects entry 1, 3 selects entry 2, and other values select entry 0.
  // Without automatic or manual duplex the device mode is put back to 1, one-sided, while the set
  // keeps its stored value for a printer that can use it.
  if (IsDuplexUnitAvailable(FALSE) || IsManualDuplexAvailable()) {
    const WORD duplex = pDevMode->wDuplex;
    m_Utility.SetDuplexOptItemSel(param, duplex == 2 ? 1 : duplex == 3 ? 2 : 0);
  } else {
    pDevMode->wDuplex = 1;
  }
  // Needs the layout range applied above, which brings the pages-per-sheet code.
  m_Utility.SetDrvOptItemSelByDMPubID(param, DMPUB_NUP, 0, OneBasedToIndex(pDevMode->dwPagesPerSheetCode));

  KV_QS_APPLY(szWatermarkName);
  KV_QS_APPLY(dwFitToOtherSize);
  KV_QS_APPLY(dwScalePercent);
  KV_QS_APPLY(dwWatermarkFirstPageOnly);
  KV_QS_APPLY(dwLayoutValue);
  // Must follow both the layout range and the dwFitToOtherSize range: the first supplies the
  // values it tests, and the second would overwrite the dwScalePage it clears.
  ApplyScalePageRule(pDevMode, pSettings);

  KV_QS_APPLY(dwRequirePin);
  KV_QS_APPLY(dwPin);
  // The job names go to the device in sixteen characters.
  CopyRange(pDevMode, pSettings, RangeOf(offsetof(QuickSetSettings, szJobUserName)), kApplyFromSet, 16);
  // A 20-character job name reaches the device mode as its first 16 characters with the rest of
  // the field zeroed; the set's block keeps all 20.
  CopyRange(pDevMode, pSettings, RangeOf(offsetof(QuickSetSettings, szJobName)), kApplyFromSet, 16);
  KV_QS_APPLY(dwRetentionMode);
  KV_QS_APPLY(adwJobStorage);
  KV_QS_APPLY(dwJobNameExists);
  KV_QS_APPLY(dwHueWiseAutomatic);
  KV_QS_APPLY(adwColor);
  CopyRange(pDevMode, pSettings, RangeOf(offsetof(QuickSetSettings, szAccountId)), kApplyFromSet, 32);
  KV_QS_APPLY(dwPrintInGray);
  KV_QS_APPLY(adwPosterTiles);
}
#undef KV_QS_APPLY
