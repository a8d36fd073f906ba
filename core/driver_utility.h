// The utility base embedded in the page objects, the feature-UI handler and the
// plug-in object: the resource module, a scratch buffer and the process's
// application-compatibility record.
#pragma once
#include "core/app_compat_info.h"
#include "platform/base.h"

class CDriverUtility {
 public:
  CDriverUtility();
  ~CDriverUtility();
  CDriverUtility(const CDriverUtility&) = delete;
  CDriverUtility& operator=(const CDriverUtility&) = delete;

  // The application-compatibility record, created and filled on first use; null when
  // it cannot be allocated. A record whose filling stopped early is kept: its table
  // still serves lookups by name.
  CAppCompatInfo* AppCompatInfo();

  HMODULE m_hResourceModule = nullptr;  // not owned
  LPVOID m_pScratch = nullptr;          // local heap, freed by the destructor
  ULONG_PTR m_uReserved = 0;
  CAppCompatInfo* m_pAppCompat = nullptr;
  DWORD m_adwRows[2][5] = {};
};
