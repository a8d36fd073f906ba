// The page objects of the tabs and the preview: made together when a sheet is set up and
// reachable through the plug-in object, so that tabs can refresh each other.
#include <new>

#include "core/oem_ui_plugin.h"
#include "core/property_sheets.h"
#include "pages/job/about_page.h"
#include "pages/job/accounting_page.h"
#include "pages/job/color_page.h"
#include "pages/job/job_storage_page.h"
#include "pages/job/output_page.h"
#include "pages/layout/effects_page.h"
#include "pages/layout/finishing_page.h"
#include "pages/layout/paper_quality_page.h"
#include "pages/layout/shortcuts_page.h"
#include "preview/page_preview.h"

namespace {

template <typename T>
T* Make(COemUIPlugin* pPlugin) {
  T* page = new (std::nothrow) T();
  if (page) page->m_pPlugin = pPlugin;
  return page;
}

template <typename T>
void Destroy(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

BOOL CreatePageObjects(COemUIPlugin* pPlugin) {
  if (!pPlugin) return FALSE;
  COemUIPlugin& p = *pPlugin;
  if (p.m_pColorPage || p.m_pAboutPage || p.m_pJobStoragePage || p.m_pPaperQualityPage || p.m_pPagePreview ||
      p.m_pOutputPage || p.m_pFinishingPage || p.m_pEffectsPage || p.m_pShortcutsPage || p.m_pAccountingPage)
    DestroyPageObjects(pPlugin);
  p.m_pColorPage = Make<CColorPage>(pPlugin);
  p.m_pAboutPage = Make<CAboutPage>(pPlugin);
  p.m_pJobStoragePage = Make<CJobStoragePage>(pPlugin);
  p.m_pPaperQualityPage = Make<CPaperQualityPage>(pPlugin);
  p.m_pPagePreview = new (std::nothrow) CPagePreview();
  p.m_pOutputPage = Make<COutputPage>(pPlugin);
  p.m_pFinishingPage = Make<CFinishingPage>(pPlugin);
  p.m_pEffectsPage = Make<CEffectsPage>(pPlugin);
  p.m_pShortcutsPage = Make<CShortcutsPage>(pPlugin);
  p.m_pAccountingPage = Make<CAccountingPage>(pPlugin);
  return p.m_pColorPage && p.m_pAboutPage && p.m_pJobStoragePage && p.m_pPaperQualityPage && p.m_pPagePreview &&
                 p.m_pOutputPage && p.m_pFinishingPage && p.m_pEffectsPage && p.m_pShortcutsPage &&
                 p.m_pAccountingPage
             ? TRUE
             : FALSE;
}

void DestroyPageObjects(COemUIPlugin* pPlugin) {
  if (!pPlugin) return;
  COemUIPlugin& p = *pPlugin;
  Destroy(p.m_pColorPage);
  Destroy(p.m_pAboutPage);
  Destroy(p.m_pJobStoragePage);
  Destroy(p.m_pPaperQualityPage);  // with its icon
  Destroy(p.m_pPagePreview);
  Destroy(p.m_pOutputPage);
  Destroy(p.m_pFinishingPage);  // with its buffer and tile selection
  Destroy(p.m_pEffectsPage);
  Destroy(p.m_pShortcutsPage);  // with the controls it made at run time
  Destroy(p.m_pAccountingPage);
}
