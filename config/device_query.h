// One device update: a feature-UI handler extended with the printer it asks, opened with
// full access, the printer's name and the outcome. The device-settings callback builds one
// on the stack for "Update Now" and destroys it with the handler's destructor.
#pragma once
#include "rules/feature_ui_handler.h"

// Outcomes of a device update.
inline constexpr DWORD kDeviceQueryNotAttempted = 0;
inline constexpr DWORD kDeviceQueryNoDevice = 1;
inline constexpr DWORD kDeviceQueryFailed = 2;
inline constexpr DWORD kDeviceQueryDone = 3;

class CDeviceQuery : public CFeatureUIHandler {
 public:
  HANDLE m_hPrinter = nullptr;       // the printer asked
  WCHAR m_szPrinterName[256] = {};
  DWORD m_dwResult = kDeviceQueryNotAttempted;
};
