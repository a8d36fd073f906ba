// The print-quality evaluator's answer: which quality groups, resolutions and switches the
// model description allows for the current media type and group. Kept in the rule engine
// and carried into the option tree by the feature-UI handler.
#pragma once
#include "platform/base.h"

// Quality groups the state has a hidden flag for.
inline constexpr DWORD kQualityGroupFlagCount = 6;

// Item states of the state's switches.
inline constexpr DWORD kPqItemEnabled = 0;
inline constexpr DWORD kPqItemHidden = 1;  // quality-group item only
inline constexpr DWORD kPqItemDisabled = 2;

struct PrintQualityState {
  DWORD dwPhotoPaperItemState;                   // kPqItemDisabled or kPqItemEnabled
  DWORD dwPhotoMode;                             // 0 the ".PhotoLayr" option, 1 ".2400x1200dpi"
  DWORD dwQualityGroupItemState;                 // enabled, hidden or disabled
  DWORD adwHiddenGroups[kQualityGroupFlagCount];  // 1: that group's option is hidden
  LONG lGroupIndex;                              // the group chosen
  WCHAR szResolution[80];                        // option of the print-quality item
  WCHAR szFastResolution[80];                    // option of SwiftRes (JCLSwiftRes)
  DWORD dwTurboItemState;                        // kPqItemDisabled or kPqItemEnabled
  DWORD dwTurboOff;                              // turbo option index when not disabled
  WCHAR szPrintQuality[80];                      // option of PrintQuality
  WCHAR szLinesPerInch[80];                      // option of KVLpiSelection
};
