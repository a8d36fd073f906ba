// The slider dialog of the document tree: drying time, ink volume and overspray are
// chosen on a trackbar whose positions are the options of the value feature.
#pragma once
#include "core/printer_info_block.h"
#include "platform/compstui.h"
#include "platform/winuser.h"

class CFeatureUIHandler;
class CUIUtility;

// The dialog's parameter, kept as its DWLP_USER value.
struct SliderDialogParam {
  CUIUtility* pUtility;           // the sheet handler's second utility
  CFeatureUIHandler* pHandler;    // the sheet's handler, which keeps the slider's state
  LPCWSTR pszFeature;             // the value feature
  PCPSUICBPARAM pCallbackParam;   // the push-button event of the tree
  PrinterInfoBlock* pPrinterInfo;
};

INT_PTR CALLBACK TreeViewSliderDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The labels and the slider record from the feature's options.
void InitTreeViewSlider(CFeatureUIHandler* pHandler, const SliderDialogParam* pParam);
// The control and help-id pairs of the dialog, ending with (0, 0).
void GetSliderHelpIds(CFeatureUIHandler* pHandler, const SliderDialogParam* pParam, DWORD (*pIds)[12]);
// The chosen option into the snapshot of its family and the core driver's tree.
void StoreSliderSelection(CFeatureUIHandler* pHandler, const SliderDialogParam* pParam);
// Tells the sheet whether the choice differs from the snapshot; TRUE when it does.
BOOL NotifySliderChange(CFeatureUIHandler* pHandler, const SliderDialogParam* pParam, PCPSUICBPARAM pCallbackParam);
