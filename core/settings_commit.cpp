/*
 * Copies the sheet's working device mode into the stored one, section by section, with new
 * snapshots of the feature selections in between. CommitSettingsToDevMode is the full run: it
 * settles the paper size first, copies the basic sections, then calls the optional commits whose
 * conditions hold, and ends with the quick set's name. Each commit builds its own CommitScope over
 * the same plug-in, so they share both device modes and can be called singly or from the full run.
 * When either mode is absent, a commit does nothing.
 */
#include "core/settings_commit.h"

#include <initializer_list>

#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "core/resource_strings.h"
#include "core/sheet_seams.h"
#include "core/user_storage.h"
#include "pages/layout/effects_page.h"
#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/wstr.h"
#include "resource.h"

namespace {

// 76 bytes are 38 characters; the zeroed buffer that receives them has 39, so a value stored
// without a terminator still ends in one.
constexpr DWORD kCbStorageIdRead = 76;

struct CommitScope {
  COemUIPlugin* plugin;
  CFeatureUIHandler* handler;
  POEMCUIPPARAM tree;
  PrivateDevMode* stored;
  PrivateDevMode* working;
  const DEVMODEW* pub;

  // Members are initialised in declaration order, so handler and tree must stay declared ahead of
  // the pointers that are read through them.
  explicit CommitScope(COemUIPlugin* p)
      : plugin(p),
        handler(p ? p->Handler() : nullptr),
        tree(p ? p->KeptOptionTree() : nullptr),
        stored(tree ? static_cast<PrivateDevMode*>(tree->pOEMDM) : nullptr),
        working(handler ? handler->m_pWorking : nullptr),
        pub(tree ? tree->pPublicDM : nullptr) {}
  // True also means that handler and tree are set, since working and stored are read through them;
  // pub may still be null.
  bool usable() const { return stored && working; }
  CDriverUtility* utility() const { return &handler->m_Utility; }

  // The job user travels with every section unless a stored job-storage setting holds
  // its own.
  void JobUserRule() const {
    if (stored->dwJobStorageAvailable != 0 && CheckJobStorageFields(stored)) return;
    kv_wcsncpy(stored->szJobUserName, working->szJobUserName, 256);
    // A copy of 256 characters need not end in a terminator, so index 256 is closed by hand.
    stored->szJobUserName[256] = 0;
  }
};

}  // namespace

void CommitJobStorageSettings(COemUIPlugin* pPlugin) {
  CommitScope s(pPlugin);
  if (!s.usable()) return;
  CopyDevModeJobStorage(s.utility(), s.stored, s.pub, s.working);
  s.handler->SnapshotFeatureSelections();
  // The user's choice of the print-time dialog is kept per user.
  WCHAR id[kCbStorageIdRead / sizeof(WCHAR) + 1] = {};
  DWORD type = 0, cb = 0;
  if (s.tree->hPrinter &&
      GetPrinterDataExW(s.tree->hPrinter, kPresetRootKey, kStorageIdValue, &type, reinterpret_cast<LPBYTE>(id),
                        kCbStorageIdRead, &cb) == ERROR_SUCCESS) {
    const BYTE show = s.working->dwDisplayJobId != 0 ? 1 : 0;
    WriteShowJobStorageDlgFlag(id, &show, 1);
  }
}

void CommitWatermarkSettings(COemUIPlugin* pPlugin) {
  CommitScope s(pPlugin);
  if (!s.usable()) return;
  CopyDevModeWatermark(s.utility(), s.stored, s.pub, s.working);
  s.handler->SnapshotFeatureSelections();
  s.JobUserRule();
  if (pPlugin->m_pEffectsPage && pPlugin->m_pEffectsPage->m_WatermarkPool.m_bChanged)
    pPlugin->m_pEffectsPage->m_WatermarkPool.SaveWatermarkPool(s.tree);
}

void CommitJobOptionSettings(COemUIPlugin* pPlugin) {
  CommitScope s(pPlugin);
  if (!s.usable()) return;
  CopyDevModeColor(s.utility(), s.stored, s.pub, s.working);
  s.handler->SnapshotFeatureSelections();
  s.JobUserRule();
}

void CommitShortcutSettings(COemUIPlugin* pPlugin) {
  CommitScope s(pPlugin);
  if (!s.usable()) return;
  // The localised name goes into the working copy ahead of CopyDevModeShortcut, so that it is in
  // place when the section is copied.
  if (s.working->dwShortcutCustom) {
    WCHAR name[kResStringChars];
    if (LoadResString(s.utility(), IDS_CUSTOM_PRINT_SETTINGS, name) == 0)
      StringCchCopyW(name, kResStringChars, u"Custom Print Settings");
    StringCchCopyW(s.working->szShortcutName, 256, name);
  }
  CopyDevModeShortcut(s.utility(), s.stored, s.pub, s.working);
  s.handler->SnapshotFeatureSelections();
  s.JobUserRule();
}

void CommitSettingsToDevMode(COemUIPlugin* pPlugin) {
  CommitScope s(pPlugin);
  if (!s.usable()) return;
  CFeatureUIHandler* handler = s.handler;

  if (DEVMODEW* pub = s.tree->pPublicDM) {
    LONG width = 0, length = 0;
    if (handler->m_Utility.FindPaperSize(static_cast<WORD>(pub->dmPaperSize), &width, &length,
                                         pPlugin->PrinterInfo())) {
      pub->dmPaperWidth = static_cast<SHORT>(width);
      pub->dmPaperLength = static_cast<SHORT>(length);
    }
    // Runs even when the paper was not found; both modes then take the sizes the public mode
    // already had. Writing both keeps them in agreement for the section copies below.
    for (PrivateDevMode* pdm : {s.stored, s.working}) {
      pdm->wPaperSize = static_cast<WORD>(pub->dmPaperSize);
      pdm->wPaperLength = static_cast<WORD>(pub->dmPaperLength);
      pdm->wPaperWidth = static_cast<WORD>(pub->dmPaperWidth);
    }
  }
  pPlugin->Seams().UpdatePaperSizeLimits(pPlugin);

  CopyDevModePageSources(s.utility(), s.stored, s.pub, s.working);
  handler->SnapshotFeatureSelections();
  s.JobUserRule();
  for (int i = 0; i < 3; ++i) s.stored->aiRecentPaperSizes[i] = s.working->aiRecentPaperSizes[i];

  CopyDevModeBasics(s.utility(), s.stored, s.pub, s.working);
  CopyDevModeOptionGroup(s.utility(), s.stored, s.pub, s.working);
  handler->GetManualFeedOrientation();
  handler->SnapshotFeatureSelections();
  s.JobUserRule();

  // This condition and those below read the stored mode, so they come after the basic sections
  // were copied into it; moved further up, they could test values from before the commit.
  if (s.stored->dwSpoolPath == kSpoolEmfKvprproc) CommitWatermarkSettings(pPlugin);
  CopyDevModeTailFlags(s.utility(), s.stored, s.pub, s.working);
  if (s.stored->dwRetentionB != 0 || (s.stored->dwJobStorageAvailable != 0 && CheckJobStorageFields(s.stored)))
    CommitJobStorageSettings(pPlugin);
  if (s.stored->dwColorMode == 2) CommitJobOptionSettings(pPlugin);
  if (handler->m_Utility.IsFinishingConfigured(s.tree)) handler->SnapshotFeatureSelections();

  LPWSTR accounting = nullptr;
  // The setting's presence is what counts: its text is freed unread.
  if (handler->m_Utility.GetDriverSettingW(s.tree, u"KVAccountingTabDisplay", &accounting) == kOptOk) {
    LocalFree(accounting);
    CopyDevModeNameStrings(s.utility(), s.stored, s.pub, s.working);
    handler->SnapshotFeatureSelections();
  }
  if (s.stored->dwShortcutsOffered == 1) CommitShortcutSettings(pPlugin);
  pPlugin->Seams().ApplyMarginAndSpoolRules(handler);

  // The name is set in the working copy first and then carried over: at most 81 characters, with
  // the closing zero at index 81.
  pPlugin->QuickSets()->SetCurrentQuickSetName(s.working);
  kv_wcsncpy(s.stored->szQuickSetName, s.working->szQuickSetName, 81);
  s.stored->szQuickSetName[81] = 0;
}
