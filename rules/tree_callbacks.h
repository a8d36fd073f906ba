// The callback of the core driver's document tree (the tree page of the printing
// preferences), and the callback of its device-settings tree.
#pragma once
#include "platform/compstui.h"
#include "platform/oemdata.h"

LONG APIENTRY DocumentPropertiesCallback(PCPSUICBPARAM pCb, POEMCUIPPARAM pParam);
LONG APIENTRY DevicePropertiesCallback(PCPSUICBPARAM pCb, POEMCUIPPARAM pParam);

// On the callback's page: hides and destroys the controls 1504 and 1503, disables and
// hides the controls 1 and 2.
void HideSheetHelperWindows(PCPSUICBPARAM pCb);
