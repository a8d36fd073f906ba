// The sheet's objects that the plug-in object embeds beside the rule engine: the
// feature-UI handler, the quick sets (which begin with a complete handler) and the
// watermark pool.
// Here they carry the fields the plug-in object and its methods reach; the rule and
// preset code grows each of them into the full object.
#pragma once
#include "core/driver_utility.h"

class CFeatureUIHandler {
 public:
  CFeatureUIHandler() = default;
  CFeatureUIHandler(const CFeatureUIHandler&) = delete;
  CFeatureUIHandler& operator=(const CFeatureUIHandler&) = delete;

  CDriverUtility m_Utility;            // its first field is the resource module
  DWORD m_bTrayTableChanged = 0;
  DWORD m_bMediaTypeItemHidden = 0;
  LONG m_iHighestTabShown = -1;        // also receives the start page
  DWORD m_bRightToLeft = 0;            // selects the right-to-left templates
  POEMCUIPPARAM m_pOemCUIPParam = nullptr;  // the option tree; null outside a sheet
  DWORD m_dwPdl = 0;                   // 3 under the PostScript core driver
  DWORD m_bExtensionTakeover = 0;      // the extension modules took the sheet over
};

class CQuickSets : public CFeatureUIHandler {
 public:
  DWORD m_bSheetChanged = 0;        // the sheet changed since the last apply
  DWORD m_bCartridgesChanged = 0;
};

class CWatermarkPool {
 public:
  CDriverUtility m_Utility;
};
