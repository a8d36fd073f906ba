#include "config/mapped_file.h"

#include "platform/fileapi.h"
#include "platform/memoryapi.h"
#include "platform/threads.h"

CMappedFile::~CMappedFile() { Close(); }

BOOL CMappedFile::Open(LPCWSTR pszPath) {
  Close();
  if (!pszPath || !*pszPath) return FALSE;
  HANDLE file = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  HANDLE mapping = high == 0 && size != INVALID_FILE_SIZE
                       ? CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)
                       : nullptr;
  CloseHandle(file);
  if (!mapping) return FALSE;
  m_pView = static_cast<const BYTE*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  CloseHandle(mapping);
  if (!m_pView) return FALSE;
  m_cbSize = size;
  return TRUE;
}

void CMappedFile::Close() {
  if (m_pView) UnmapViewOfFile(m_pView);
  m_pView = nullptr;
  m_cbSize = 0;
}
