// Between the model's option keywords, the core driver's display names and the spooler's
// numeric ids: the reduced paper that a page larger than the printer takes is printed
// on, and the ids of a media-type or paper-source keyword.
#include "core/resource_strings.h"
#include "resource.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::OptionList;

namespace {

// The short name of the 16K paper.
constexpr UINT kIdsPaper16kShort = 10;

// The reduced paper of a large form: the first choice, and the second when the printer
// offers no paper of the first name.
struct ReducedPaper {
  // Compared without regard to case with the option keyword of the selected form. It is null only
  // in kOtherForms, which the search loop never compares.
  const WCHAR* form;
  // String resource of the paper's display name. The English text beside it stands in when the
  // resource cannot be loaded.
  UINT first;
  const WCHAR* firstEnglish;
  // Zero means there is no second choice, and secondEnglish is then null and not read.
  UINT second;
  const WCHAR* secondEnglish;
};
// Keywords on the left, display names on the right. CSHEET, for example, looks for the tabloid
// name first and for 11x17 only if the printer lists no tabloid.
constexpr ReducedPaper kReducedPapers[] = {
    {u"A3", IDS_PAPER_A4, u"A4", 0, nullptr},
    {u"A2", IDS_PAPER_A3, u"A3", 0, nullptr},
    {u"CSHEET", IDS_PAPER_TABLOID, u"TABLOID", IDS_PAPER_11X17, u"11x17"},
    {u"B4", IDS_PAPER_A4, u"A4", 0, nullptr},
    {u"11X17", IDS_PAPER_LETTER, u"LETTER", 0, nullptr},
    {u"TABLOID", IDS_PAPER_LETTER, u"LETTER", 0, nullptr},
    {u"8K", IDS_PAPER_16K, u"16K 7.75x10.75in", kIdsPaper16kShort, u"16K"},
};
// Used when no row matches, so any form missing from the table is reduced to Letter.
constexpr ReducedPaper kOtherForms = {nullptr, IDS_PAPER_LETTER, u"LETTER", 0, nullptr};

// The n-th name of a packed list of names of cch characters each, cut to cch - 1.
void PackedName(LPCWSTR pNames, DWORD n, DWORD cch, LPWSTR pszOut) {
  // A name that fills its whole field has no terminator in the spooler's list, so the copy stops
  // at cch - 1 characters and adds one. Entry n starts at n * cch: with cch 64, name 2 starts at
  // character 128.
  StringCchCopyNW(pszOut, cch, pNames + static_cast<size_t>(n) * cch, cch - 1);
}

}  // namespace

// Goes from the selected form's display text to its keyword, from the keyword to a row of the
// table, and from the row to a display name of this printer. The result is allocated with
// LocalAlloc and the caller frees it with LocalFree. It is null when the form item or its keyword
// cannot be found, or memory runs out.
void CFeatureUIHandler::NormalizePaperSizeName(LPWSTR* ppszName) {
  if (!ppszName) return;
  *ppszName = nullptr;
  POEMCUIPPARAM p = m_pOemCUIPParam;
  POPTITEM form = nullptr;
  if (!p || m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_FORMNAME, 0, &form) != kOptOk) return;
  LPWSTR feature = handler_detail::ItemKeyword(m_Utility, form);
  LPCWSTR display = handler_detail::OptionText(form, form->Sel);
  LPWSTR keyword = nullptr;
  // The display text goes in and the option keyword comes out, since the table is keyed by keyword
  // and not by the localized text.
  if (!feature || !display || m_Utility.GetOptionDisplayName(p, feature, display, &keyword) != kOptOk) {
    LocalFree(feature);
    return;
  }
  OptionList keys(m_Utility, p, feature);
  OptionList names(m_Utility, p, feature, OptionList::DisplayNames);
  LocalFree(feature);
  if (keys.ok() || names.ok()) {
    const ReducedPaper* reduced = &kOtherForms;
    // The loop has no break because the form keywords differ from one another, so at most one row
    // can match.
    for (const ReducedPaper& r : kReducedPapers)
      if (kv_wcsicmp(keyword, r.form) == 0) reduced = &r;
    // Gives the position of a paper among the printer's display names, or a negative number when
    // it is not offered. The localized name is tried, with the English one only as a substitute
    // for a missing resource.
    auto find = [&](UINT id, LPCWSTR english) -> LONG {
      WCHAR target[kResStringChars];
      if (LoadResString(&m_Utility, id, target) == 0) StringCchCopyW(target, kResStringChars, english);
      return names.Find(target);
    };
    LONG at = find(reduced->first, reduced->firstEnglish);
    if (at < 0 && reduced->second) at = find(reduced->second, reduced->secondEnglish);
    // With neither choice on offer the plain word LETTER is returned, so the result need not be a
    // name the printer lists.
    LPCWSTR chosen = at >= 0 ? names[static_cast<DWORD>(at)] : u"LETTER";
    // The count includes the terminator.
    const size_t cch = kv_wcslen(chosen) + 1;
    if ((*ppszName = static_cast<LPWSTR>(LocalAlloc(LPTR, cch * sizeof(WCHAR))))) StringCchCopyW(*ppszName, cch, chosen);
  }
  LocalFree(keyword);
}

// Turns the reduced paper's name into the spooler's paper id and keeps it in dwTargetPaperSize.
// That field stays as it was when a query fails or no paper has the name.
void CFeatureUIHandler::ReadDevicePaperNames() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  POPTITEM form = nullptr;
  if (!p || !m_pWorking || m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_FORMNAME, 0, &form) != kOptOk) return;
  DWORD cPapers = 0, cNames = 0;
  LPWORD papers = nullptr;
  LPWSTR names = nullptr;
  LPWSTR reduced = nullptr;
  if (m_Utility.GetDevCapsPapers(p->pPrinterName, u"LPT1:", p->pPublicDM, &cPapers, &papers) &&
      m_Utility.GetDevCapsPaperNames(p->pPrinterName, u"LPT1:", p->pPublicDM, &cNames, &names)) {
    NormalizePaperSizeName(&reduced);
    // Ids and names come from two separate calls, so the index must stay below both counts. A null
    // reduced name skips the search.
    for (DWORD i = 0; reduced && i < cPapers && i < cNames; ++i) {
      WCHAR name[kCchPaperName];
      PackedName(names, i, kCchPaperName, name);
      // The same index serves the names, the ids and, below, the options of the form item, so the
      // three lists have to be in the same order.
      if (kv_wcsicmp(name, reduced) != 0) continue;
      // A paper the core driver marks as conflicting is no target.
      m_pWorking->dwTargetPaperSize = handler_detail::IsOptionMarked(form, static_cast<LONG>(i)) ? 0 : papers[i];
      // The first match decides, even when it was marked and stored 0.
      break;
    }
  }
  // The pointers start null and LocalFree accepts null, so this cleanup also serves a failed
  // query.
  LocalFree(reduced);
  LocalFree(papers);
  LocalFree(names);
}

// Goes from keyword to option position, to display name, to the same name in the spooler's list,
// to the id at that place. With ids 1, 256, 257 for Plain, Gloss, Matt, a keyword shown as Matt
// gives 257. A known keyword whose display name is not in the list still returns TRUE, with the
// first id, 1.
BOOL CFeatureUIHandler::MapMediaTypeNameToId(LPCWSTR pszKeyword, const DWORD* pIds, LPCWSTR pNames, DWORD cCount,
                                             LPDWORD pdwId) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  // DeviceCapabilities reports failure as -1, which would otherwise pass for a huge count in this
  // unsigned parameter.
  if (!p || !pdwId || cCount == static_cast<DWORD>(-1)) return FALSE;
  if (!pszKeyword || !pszKeyword[0] || kv_wcslen(pszKeyword) >= 256) return FALSE;
  // The fallback id, or 0 without a list. It is written before the lookups, so a later FALSE
  // leaves it in *pdwId, while the returns above leave *pdwId untouched.
  const DWORD first = pIds && cCount ? pIds[0] : 0;
  *pdwId = first;
  POPTITEM media = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_MEDIATYPE, 0, &media) != kOptOk) return FALSE;
  LPWSTR feature = handler_detail::ItemKeyword(m_Utility, media);
  if (!feature) return FALSE;
  OptionList keys(m_Utility, p, feature);
  OptionList names(m_Utility, p, feature, OptionList::DisplayNames);
  LocalFree(feature);
  const LONG at = keys.Find(pszKeyword);
  if (at < 0) return FALSE;
  // Keywords and display names of this feature share their positions, unlike those of the paper
  // source.
  LPCWSTR display = names[static_cast<DWORD>(at)];
  for (DWORD i = 0; display && pIds && pNames && i < cCount; ++i) {
    WCHAR name[kCchMediaTypeName];
    PackedName(pNames, i, kCchMediaTypeName, name);
    if (kv_wcsicmp(name, display) == 0) {
      // An id of 0 is not taken over; the first id stays.
      if (pIds[i]) *pdwId = pIds[i];
      break;
    }
  }
  return TRUE;
}

// Works like MapMediaTypeNameToId, but the ids are 16 bits wide and the display names are shifted
// by one place against the keywords.
BOOL CFeatureUIHandler::MapInputBinNameToId(LPCWSTR pszKeyword, const WORD* pIds, LPCWSTR pNames, DWORD cCount,
                                            LPDWORD pdwId) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !pdwId || cCount == static_cast<DWORD>(-1)) return FALSE;
  if (!pszKeyword || !pszKeyword[0] || kv_wcslen(pszKeyword) >= 256) return FALSE;
  const DWORD first = pIds && cCount ? pIds[0] : 0;
  *pdwId = first;
  POPTITEM source = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_DEFSOURCE, 0, &source) != kOptOk) return FALSE;
  LPWSTR feature = handler_detail::ItemKeyword(m_Utility, source);
  if (!feature) return FALSE;
  OptionList keys(m_Utility, p, feature);
  OptionList names(m_Utility, p, feature, OptionList::DisplayNames);
  LocalFree(feature);
  // There must be at least one source besides the automatic choice.
  if (keys.count() < 2) return FALSE;
  // The source feature lists its automatic choice first, without a display name: the
  // names stand one place before their keywords.
  LONG at = -1;
  // Starting at 1 leaves the automatic choice out, so its keyword returns FALSE with the first id
  // already stored.
  for (DWORD k = 1; k < keys.count() && at < 0; ++k)
    if (kv_wcsicmp(keys[k], pszKeyword) == 0) at = static_cast<LONG>(k);
  if (at < 0) return FALSE;
  // A keyword at position 3 has its display name at position 2; at is at least 1 here, so the
  // index cannot go below 0.
  LPCWSTR display = names[static_cast<DWORD>(at) - 1];
  for (DWORD i = 0; display && pIds && pNames && i < cCount; ++i) {
    // Compares in place and with case, on at most kCchBinName - 2 characters, so a field without a
    // terminator is not read past its end. Names that differ only after that length count as
    // equal.
    if (kv_wcsncmp(pNames + static_cast<size_t>(i) * kCchBinName, display, kCchBinName - 2) == 0) {
      if (pIds[i]) *pdwId = pIds[i];
      break;
    }
  }
  return TRUE;
}
