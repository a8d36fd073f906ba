// The sheet's objects that the plug-in object embeds beside the rule engine and the
// feature-UI handler: the quick sets (which begin with a complete handler) and the
// watermark pool.
// Here they carry the fields the plug-in object and its methods reach; the preset code
// grows each of them into the full object.
#pragma once
#include "core/driver_utility.h"
#include "rules/feature_ui_handler.h"

class CQuickSets : public CFeatureUIHandler {
 public:
  DWORD m_bSheetChanged = 0;        // the sheet changed since the last apply
  DWORD m_bCartridgesChanged = 0;
};

class CWatermarkPool {
 public:
  CDriverUtility m_Utility;
  DWORD m_bChanged = 0;  // the watermark dialog changed the pool since it was stored
};
