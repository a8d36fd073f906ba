#include "core/driver_utility.h"

#include <new>

#include "platform/heap.h"

CDriverUtility::CDriverUtility() = default;

CDriverUtility::~CDriverUtility() {
  if (m_pScratch) {
    LocalFree(m_pScratch);
    m_pScratch = nullptr;
  }
  for (auto& row : m_adwRows)
    for (DWORD& value : row) value = 0;
  if (m_pAppCompat) {
    m_pAppCompat->FreeAppCompatInfo();
    delete m_pAppCompat;
    m_pAppCompat = nullptr;
  }
}

CAppCompatInfo* CDriverUtility::AppCompatInfo() {
  if (!m_pAppCompat) {
    m_pAppCompat = new (std::nothrow) CAppCompatInfo{};
    if (!m_pAppCompat) return nullptr;
    m_pAppCompat->InitAppCompatInfo();
  }
  return m_pAppCompat;
}
