// The core driver's sheets through the common property-sheet interface: what
// DrvDocumentPropertySheets and DrvDevicePropertySheets do when they get a PROPSHEETUI_INFO
// (lParamInit the spooler's DOCUMENTPROPERTYHEADER or DEVICEPROPERTYHEADER).
//
// At PROPSHEETUI_REASON_INIT the driver opens the printer's option tree (the document tree
// over the device mode the sheet edits: the printer's, with pdmIn merged in; the device
// tree over the printer settings), lets the first plug-in add its items (CommonUIProp,
// twice), adds the tree as its own page (CPSFUNC_ADD_PCOMPROPSHEETUIW: "Advanced" or
// "Device Settings") and then each plug-in's sheets (CPSFUNC_ADD_PFNPROPSHEETUIW over the
// plug-in's DocumentPropertySheets or DevicePropertySheets, lParamInit an OEMUIPSPARAM).
// The tree's item callback takes the user's changes of driver items into the tree and hands
// every call on to the plug-in's OEMCUIPCallback. Each result above zero that reaches the
// driver (PROPSHEETUI_REASON_SET_RESULT) takes the sheet as applied: the document sheet keeps
// the device mode as it then stands (the tree's settings stored into it), the device sheet
// hands its settings to the printer. When the sheet ends (DESTROY) an applied document sheet
// writes that device mode to pdmOut (DM_OUT_BUFFER) and, for DM_OUT_DEFAULT, makes it the
// user's default; the driver's Result is then CPSUI_OK, else CPSUI_CANCEL.
#pragma once

#include "platform/compstui.h"

namespace kv::printcore {

LONG DocumentSheet(PPROPSHEETUI_INFO info, LPARAM lParam);
LONG DeviceSheet(PPROPSHEETUI_INFO info, LPARAM lParam);

}  // namespace kv::printcore
