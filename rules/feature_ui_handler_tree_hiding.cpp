// The core driver's trees lose the features that the tabs show in controls of their own
// and the model's internal switches, so that no feature is offered twice; the tree items
// get their help.
#include <initializer_list>

#include "platform/heap.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::OptionCount;
using handler_detail::OptionList;
using handler_detail::ReadPrinterDword;
using handler_detail::ReportItem;

namespace {

// The results of the single calls are not looked at, so a failure on one name does not keep the
// later ones from being hidden. The default mode is the document sheet; a feature of the printer
// properties needs OEMCUIP_PRNPROP passed explicitly.
void HideAll(CFeatureUIHandler& h, std::initializer_list<LPCWSTR> features, DWORD dwMode = OEMCUIP_DOCPROP) {
  for (LPCWSTR feature : features) h.m_Utility.HideDrvOptItem(h.m_pOemCUIPParam, feature, dwMode);
}

// The tabs' own features and the model's tables and switches.
constexpr LPCWSTR kShownByTabs[] = {u"PrintQualityGroup", u"PrintQuality", u"PrintFinish", u"KVXMLFileUsed",
                                    u"KVPrintPreview", u"KVMarginType", u"KVCenterOnPage"};
constexpr LPCWSTR kLayoutAndColour[] = {u"KVEmulateTonerlineMargins", u"KVSymmetricMargins", u"KVAutoDuplexScaling",
                                        u"ColorMode", u"KVOrientRotate180", u"KVDriverData", u"KVTransverse",
                                        u"DeviceResolution", u"KVMirrorPrint"};
constexpr LPCWSTR kColourTables[] = {u"KVCMYK", u"KVRGB", u"KVBlackPoint", u"KVLFXColorMgmt", u"KVPantone",
                                     u"KVCyanBrightness", u"KVMagentaBrightness", u"KVYellowBrightness",
                                     u"KVBlackBrightness", u"KVDriverData"};
constexpr LPCWSTR kModelTables[] = {u"JRConstraints",
                                    u"JRHDInstalled",
                                    u"JRHDNotInstalled",
                                    u"KVHueWise",
                                    u"KVPrintQuality",
                                    u"KVManualDuplexDialogItems",
                                    u"KVManualFeedOrientation",
                                    u"KVOutputBinOrientation",
                                    u"Punching",
                                    u"Folding",
                                    u"KVPaperSizeDuplexConstraints",
                                    u"KVMediaTypeDuplexConstraints",
                                    u"KVBorderLessAutoFit",
                                    u"KVBorderLessPhoto",
                                    u"KVCovers",
                                    u"Front_Cover_from_Feeder_InputBin",
                                    u"Front_Cover_InputBin",
                                    u"Back_Cover_from_Feeder_InputBin",
                                    u"Back_Cover_InputBin",
                                    u"First_Page_State",
                                    u"Other_Pages_State",
                                    u"Last_Page_State",
                                    u"Front_Cover_from_Feeder_ChkBox",
                                    u"Front_Cover_ChkBox",
                                    u"Back_Cover_ChkBox",
                                    u"Back_Cover_from_Feeder_ChkBox"};
constexpr LPCWSTR kPhotoAndColour[] = {u"KVPosterPrinting", u"KVPosterPrintingOption", u"KVMediaTypeTreeviewPopup",
                                       u"KVTLMargins", u"KVSendPJLUsageCmd", u"PQDPI", u"KVDuplicateJobNameOverride",
                                       u"KVRedEyeReduction", u"KVSharpSense", u"KVSharpness", u"KVDigitalFlash",
                                       u"KVContrast", u"KVSmoothing", u"KVDigitalImaging", u"KVInputColorSpace",
                                       u"KVIntent", u"KVInstalledPrintCartridges", u"KVAdvancedColorSetting",
                                       u"KVICCProfileName"};
constexpr LPCWSTR kDocumentAndRoll[] = {u"KVMaximumDetail", u"KVOptimizeFor", u"KVDisableAutoCutter",
                                        u"KVSaveRollPaper", u"KVPSAutoScaling", u"KVPSDocumentOptions",
                                        u"KVReportSymmetricMargins", u"KVDocPropResourceData", u"RGBColor", u"KVServora"};
constexpr LPCWSTR kLast[] = {u"KVUseAutoDuplexUnit",     u"KVAutorotate",      u"KVAccountingTabDisplay",
                             u"KVQuietPrinting",         u"KVEmulatedPrinters", u"KVPaperSizeTreeviewPopup"};

// The array is taken by reference, so N comes from its type and a name added to a table needs no
// count or end marker. The mode is fixed to the document sheet; printer-property names go through
// HideAll.
template <size_t N>
void HideList(CFeatureUIHandler& h, const LPCWSTR (&features)[N]) {
  for (LPCWSTR feature : features) h.m_Utility.HideDrvOptItem(h.m_pOemCUIPParam, feature, OEMCUIP_DOCPROP);
}

}  // namespace

// Without a stored private device mode nothing is hidden, because the choice of keywords depends
// on its language. The printer record serves a single lookup, the position given by
// IsFilePortOrNoEmf.
void CFeatureUIHandler::HideDocumentTreeFeatures(PrinterInfoBlock* pPrinterInfo) {
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored) return;
  POEMCUIPPARAM p = m_pOemCUIPParam;
  CDriverUtility& u = m_Utility;
  // Some features have one keyword under PostScript and another otherwise, such as JCLEconomode
  // and Economode. A new feature of that sort needs its name in both branches.
  const bool postScript = pStored->dwPdlType == kPdlPostScript;

  // The item is hidden but can still be found: ApplyNupRule looks it up under the same id and sets
  // its selection. The assignment replaces the whole flag word, so flags set earlier are dropped.
  POPTITEM pNup = nullptr;
  if (u.FindDrvOptItemByDMPubID(p, DMPUB_NUP, 0, &pNup) == kOptOk) pNup->Flags = OPTIF_HIDE;

  u.HideDrvOptItemByDMPubID(p, DMPUB_PRINTQUALITY, 0);
  HideList(*this, kShownByTabs);
  HideAll(*this, {postScript ? u"JCLEconomode" : u"Economode", u"OutputBin",
                  postScript ? u"StapleLocation" : u"Stapling"});
  HideList(*this, kLayoutAndColour);
  // The last argument is a position among the items without a public id: 6 when host processing is
  // possible, otherwise 5. A printer on the port FILE: thus loses item 5, and a null printer
  // record leads to item 6.
  if (postScript) u.HideDrvOptItemByDMPubID(p, DMPUB_NONE, IsFilePortOrNoEmf(pPrinterInfo));

  HideList(*this, kColourTables);
  if (postScript)
    HideAll(*this, {u"JCLKVDryTime", u"JCLKVInkVolume"});
  else
    HideAll(*this, {u"KVDryTime", u"KVInkVolume", u"KVOverSpray"});
  HideAll(*this, {u"FaceControl"});

  // The plug-in manages colour itself when the model offers an ICM input colour space.
  if (OptionList(u, p, u"KVInputColorSpace").Find(u"ICM") >= 0) {
    u.HideDrvOptItemByDMPubID(p, DMPUB_ICMINTENT, 0);
    u.HideDrvOptItemByDMPubID(p, DMPUB_ICMMETHOD, 0);
  }
  HideAll(*this, {u"KVMinimizeMargins", u"KVPaperSizeALMConstraints", u"KVImageShift", u"KVCustomDUplexableRange"});

  if (postScript) {
    u.HideDrvOptItemByDMPubID(p, DMPUB_SCALE, 0);
    u.HideRotatedOrientationOption(p);
    HideAll(*this, {u"CMYKInks", u"JCLSwiftRes", u"KVColorasGray"});
  }
  HideAll(*this, {u"SwiftRes", u"KVLpiSelection", u"KVStaplingOpposed", u"KVStraightPaperPath", u"KVVersionString",
                  u"KVTilingSelection", u"KVPrintInSepia", FeatureKeyword(u"KVPrintInGrayScale")});

  u.HideDrvOptItemByDMPubID(p, DMPUB_DEFSOURCE, 0);
  // The member is set only after a reported success; a failed hide leaves its earlier value, since
  // nothing here clears it.
  if (u.HideDrvOptItemByDMPubID(p, DMPUB_MEDIATYPE, 0) == kOptOk) m_bMediaTypeItemHidden = 1;
  for (BYTE id : {BYTE{DMPUB_QUALITY}, BYTE{DMPUB_OUTPUTBIN}, BYTE{DMPUB_COLOR}}) u.HideDrvOptItemByDMPubID(p, id, 0);

  HideList(*this, kModelTables);
  if (postScript)
    HideAll(*this, {u"JCLKVPrintOnBothSidesManually"});
  else
    HideAll(*this, {u"KVPrintOnBothSidesManually", u"EnhancedPCL5Enable"});
  HideList(*this, kPhotoAndColour);

  // Alternative letterhead needs the pages turned by the duplex unit and the maker's processor.
  if (!IsDuplexUnitAvailable(FALSE) || pStored->dwSpoolPath != kSpoolEmfKvprproc) HideAll(*this, {u"AlternateLetterHead"});

  HideAll(*this, {u"PostScriptCustomPageSize", u"KVDisplayPrintingHelp"});
  // These two go with the printer-property mode, unlike the rest of this method.
  // HideDeviceTreeFeatures asks for the same two.
  HideAll(*this, {u"KVCleaningFilesData", u"PSServicesOption"}, OEMCUIP_PRNPROP);
  HideList(*this, kDocumentAndRoll);
  if (pStored->dwColorMode == 2 && pStored->dwColorTabState == 2) HideAll(*this, {u"ColorMode"});
  HideList(*this, kLast);
}

// The device tree is steered by values stored with the printer rather than by the private device
// mode. The item array is checked first because the tray step below indexes it directly.
void CFeatureUIHandler::HideDeviceTreeFeatures() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !p->pDrvOptItems || !p->poemuiobj) return;
  HideAll(*this, {u"ScaleFromLargePaper"}, OEMCUIP_PRNPROP);
  // One variable serves several reads. Each test looks at the result of the read before the value,
  // so a failed read cannot act on what an earlier one left behind.
  DWORD value = 0;
  // The device family configures these itself.
  if (ReadPrinterDword(p->hPrinter, u"TarnwellPrinter", &value) && value)
    HideAll(*this,
            {u"PrinterHardDisk", u"JobRetention", u"InstalledMemory", u"Memory", u"DuplexUnit", u"AutoConfiguration",
             u"DeviceIsCopymill", u"AccessoryOutputBins"},
            OEMCUIP_PRNPROP);
  if (ReadPrinterDword(p->hPrinter, u"TarnUpdateNow", &value) && value) m_dwUpdateNowPending = 1;
  // With one or two trays there is nothing to assign: the header and the trays go.
  if (ReadPrinterDword(p->hPrinter, u"KVTrayCount", &value) && value <= 2) {
    // The bound is inclusive because the header comes before the trays at the start of the array:
    // a count of 2 hides items 0, 1 and 2. The second test keeps a short item array from being
    // overrun.
    for (DWORD i = 0; i <= value && i < p->cDrvOptItems; ++i) {
      OPTITEM& item = p->pDrvOptItems[i];
      item.Flags |= OPTIF_HIDE;
      // The selection did not change, so the current one is passed as the previous one; the report
      // is about the flags.
      ReportItem(p, &item, static_cast<DWORD>(item.Sel), OEMCUIP_PRNPROP);
    }
  }
  HideAll(*this, {u"KVCleaningFilesData", u"PSServicesOption", u"KVDisplayDocUITab", u"KVPrnPropResourceData"},
          OEMCUIP_PRNPROP);

  // Rolls cannot be taken away in the tree.
  POPTITEM pRolls = nullptr;
  if (m_Utility.FindDrvOptItemByKeyword(p, u"InstalledRolls", &pRolls) == kOptOk && OptionCount(pRolls) > 0) {
    // The options are counted from zero, so with four of them the last is number 3. Only that one
    // is examined, and only it is hidden; the item itself stays in the tree.
    const LONG last = OptionCount(pRolls) - 1;
    LPCWSTR display = handler_detail::OptionText(pRolls, last);
    // Starts as null because the lookup is skipped when the option has no text, and LocalFree
    // below runs on that path too. LocalFree accepts null.
    LPWSTR keyword = nullptr;
    if (display && m_Utility.GetOptionDisplayName(p, u"InstalledRolls", display, &keyword) == kOptOk &&
        kv_wcsicmp(keyword, u"NONE") == 0)
      pRolls->pOptType->pOptParam[last].Flags = static_cast<BYTE>(pRolls->pOptType->pOptParam[last].Flags | OPTPF_HIDE);
    LocalFree(keyword);
  }
}

// There are two ways to the help. Under PostScript the index is read out of the item's last option
// and the caller's extension record is attached; otherwise an item that already names a help file
// gets the printer's file name instead.
void CFeatureUIHandler::ApplyItemHelpIndexes(POIEXT pTreeItemHelp, DWORD dwMode, PrinterInfoBlock* pPrinterInfo) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !p->poemuiobj || !p->pDrvOptItems) return;
  DWORD installing = 0;
  // A nonzero value ends the method before an item is touched; a failed read lets it go on.
  if (ReadPrinterDword(p->hPrinter, u"InstallationComplete", &installing) && installing != 0) return;
  const bool postScript = m_Utility.IsPostScriptDriver(p->hPrinter) != FALSE;
  for (DWORD i = 0; i < p->cDrvOptItems; ++i) {
    OPTITEM& item = p->pDrvOptItems[i];
    // A value below 0x10000 is a string resource number and not a pointer to text, so such an item
    // is passed over.
    if (reinterpret_cast<ULONG_PTR>(item.pName) < 0x10000) continue;
    if (postScript) {
      // The description keeps each feature's help context in a last pseudo-option.
      LPWSTR keyword = handler_detail::ItemKeyword(m_Utility, &item);
      if (!keyword) continue;
      OptionList options(m_Utility, p, keyword, OptionList::Keywords, dwMode);
      // The keyword is needed just to build the list. Freeing it here covers the early continue
      // below as well.
      LocalFree(keyword);
      const DWORD n = options.count();
      // The empty list is tested first, since n - 1 would wrap around for n = 0. The count test
      // guards the index used next: four keywords need an item with at least four options, whose
      // number 3 is then changed.
      if (n == 0 || kv_wcscmp(options[n - 1], kHelpIndexOption) != 0 || OptionCount(&item) < static_cast<LONG>(n))
        continue;
      OPTPARAM& last = item.pOptType->pOptParam[n - 1];
      if (LPCWSTR text = handler_detail::OptionText(&item, static_cast<LONG>(n - 1))) {
        WCHAR number[256];
        // At most 255 characters are copied, which leaves room for the terminator. The text "1203"
        // gives help index 1203, and text without leading digits gives 0.
        StringCchCopyNW(number, 256, text, 255);
        item.HelpIndex = static_cast<DWORD>(kv_wcstoul(number, nullptr, 10));
      }
      item.Flags |= OPTIF_HAS_POIEXT;
      // The items share the caller's record instead of getting copies, so it must live as long as
      // the tree uses them.
      item.pOIExt = pTreeItemHelp;
      // Hidden even when its text could not be read, as the pseudo-option is not a setting the
      // user may choose.
      last.Flags = static_cast<BYTE>(last.Flags | OPTPF_HIDE);
      ReportItem(p, &item, static_cast<DWORD>(item.Sel), dwMode);
    } else if (item.pOIExt && item.pOIExt->pHelpFile && pPrinterInfo && p->hOEMHeap) {
      // The size is in bytes and includes the terminator: a name of 11 characters takes 12 WCHARs,
      // or 24 bytes.
      const size_t cb = (kv_wcslen(pPrinterInfo->szHelpFile) + 1) * sizeof(WCHAR);
      // The copy must outlive this method because the item keeps the pointer, so it comes from the
      // sheet's heap and is not freed here. If the allocation fails, the item keeps its former
      // help file.
      auto* copy = static_cast<LPWSTR>(HeapAlloc(p->hOEMHeap, HEAP_ZERO_MEMORY, cb));
      if (!copy) continue;
      StringCchCopyW(copy, cb / sizeof(WCHAR), pPrinterInfo->szHelpFile);
      item.pOIExt->pHelpFile = copy;
      ReportItem(p, &item, static_cast<DWORD>(item.Sel), dwMode);
    }
  }
}
