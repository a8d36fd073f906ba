// The paper sizes and media types the model cannot print on both sides (and the papers
// its alternative letterhead mode cannot take), as tables of spooler ids in printer data
// for components that know only the ids.
#include <vector>

#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::OptionList;

namespace {

struct ConstraintTable {
  const WCHAR* source;      // the model's list of keywords
  const WCHAR* countValue;  // REG_DWORD: the number of entries
  const WCHAR* tableValue;  // REG_BINARY: 4 bytes an entry
  bool media;               // media types (DC_MEDIATYPES) rather than papers (DC_PAPERS)
};

constexpr ConstraintTable kDuplexForms{u"KVPaperSizeDuplexConstraints", u"KVFormCount", u"KVFORMINFOREGDATA", false};
constexpr ConstraintTable kAlmForms{u"KVPaperSizeALMConstraints", u"KVConstraintFormCount",
                                    u"KVCONSTRAINTFORMINFOREGDATA", false};
constexpr ConstraintTable kDuplexMedia{u"KVMediaTypeDuplexConstraints", u"KVMediaTypeCountRegKey",
                                       u"KVMediaTypeInfoRegKey", true};

BOOL WriteConstraintTable(CFeatureUIHandler& h, const ConstraintTable& t) {
  POEMCUIPPARAM p = h.m_pOemCUIPParam;
  if (!p) return FALSE;
  OptionList source(h.m_Utility, p, t.source);
  if (!source.ok() || source.count() == 0) return FALSE;

  // The printer's ids with their names, 64 characters each.
  std::vector<DWORD> ids;
  DWORD cNames = 0;
  LPWSTR names = nullptr;
  if (t.media) {
    DWORD count = 0;
    LPDWORD media = nullptr;
    if (h.m_Utility.GetDevCapsMediaTypes(p->pPrinterName, u"LPT1:", p->pPublicDM, &count, &media))
      ids.assign(media, media + count);
    LocalFree(media);
    h.m_Utility.GetDevCapsMediaTypeNames(p->pPrinterName, u"LPT1:", p->pPublicDM, &cNames, &names);
  } else {
    DWORD count = 0;
    LPWORD papers = nullptr;
    if (h.m_Utility.GetDevCapsPapers(p->pPrinterName, u"LPT1:", p->pPublicDM, &count, &papers))
      ids.assign(papers, papers + count);
    LocalFree(papers);
    h.m_Utility.GetDevCapsPaperNames(p->pPrinterName, u"LPT1:", p->pPublicDM, &cNames, &names);
  }
  POPTITEM item = nullptr;
  const BYTE pubId = t.media ? DMPUB_MEDIATYPE : DMPUB_FORMNAME;
  BOOL written = FALSE;
  if (!ids.empty() && ids.size() == cNames && h.m_Utility.FindDrvOptItemByDMPubID(p, pubId, 0, &item) == kOptOk) {
    LPWSTR keyword = handler_detail::ItemKeyword(h.m_Utility, item);
    OptionList keys(h.m_Utility, p, keyword);
    OptionList displays(h.m_Utility, p, keyword, OptionList::DisplayNames);
    LocalFree(keyword);
    // Without the item's two lists of one length nothing can be matched: nothing is
    // written, and the answer says so.
    if ((keys.ok() || displays.ok()) && keys.count() == displays.count()) {
      const DWORD n = source.count();
      std::vector<BYTE> table(static_cast<size_t>(n) * 4, 0);
      size_t next = 0;
      for (DWORD s = 0; s < n; ++s) {
        const LONG option = keys.Find(source[s]);
        if (option < 0) continue;  // the entries that follow move up
        DWORD id = 0;
        for (DWORD d = 0; d < cNames; ++d) {
          WCHAR name[kCchPaperName];
          StringCchCopyNW(name, kCchPaperName, names + static_cast<size_t>(d) * kCchPaperName, kCchPaperName - 1);
          if (kv_wcsicmp(name, displays[static_cast<DWORD>(option)]) == 0) {
            id = ids[d];
            break;
          }
        }
        // A spooler id of 16 bits, little-endian, in 4 bytes.
        table[next * 4] = static_cast<BYTE>(id & 0xFF);
        table[next * 4 + 1] = static_cast<BYTE>((id >> 8) & 0xFF);
        ++next;
      }
      DWORD count = n;
      written = SetPrinterDataW(p->hPrinter, t.countValue, REG_DWORD, reinterpret_cast<LPBYTE>(&count),
                                sizeof(count)) == ERROR_SUCCESS &&
                        SetPrinterDataW(p->hPrinter, t.tableValue, REG_BINARY, table.data(),
                                        static_cast<DWORD>(table.size())) == ERROR_SUCCESS
                    ? TRUE
                    : FALSE;
    }
  }
  LocalFree(names);
  return written;
}

}  // namespace

BOOL CFeatureUIHandler::WriteDuplexFormConstraints() { return WriteConstraintTable(*this, kDuplexForms); }
BOOL CFeatureUIHandler::WriteAlmFormConstraints() { return WriteConstraintTable(*this, kAlmForms); }
BOOL CFeatureUIHandler::WriteDuplexMediaConstraints() { return WriteConstraintTable(*this, kDuplexMedia); }
