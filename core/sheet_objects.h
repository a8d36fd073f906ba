// The sheet's objects that the plug-in object embeds beside the rule engine and the
// feature-UI handler: the quick sets (which begin with a complete handler) and the
// watermark pool.
#pragma once
#include "core/driver_utility.h"
#include "presets/quick_sets.h"
#include "rules/feature_ui_handler.h"

class CWatermarkPool {
 public:
  CDriverUtility m_Utility;
  DWORD m_bChanged = 0;  // the watermark dialog changed the pool since it was stored
};
