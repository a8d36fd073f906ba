#include "core/isolation_aware.h"

#include "core/property_sheets.h"
#include "platform/actctx.h"

INT_PTR IsolationAwareDialogBoxParamW(HINSTANCE hInstance, LPCWSTR pszTemplate, HWND hParent, DLGPROC pfnProc,
                                      LPARAM lParam) {
  // The document sheet's context serves every dialog the sheets open.
  HANDLE context = GetSheetActivationContext(kDocumentSheet);
  ULONG_PTR cookie = 0;
  const bool active = context && context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie);
  const INT_PTR result = DialogBoxParamW(hInstance, pszTemplate, hParent, pfnProc, lParam);
  if (active) DeactivateActCtx(0, cookie);
  return result;
}
