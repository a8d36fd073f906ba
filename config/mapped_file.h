// A whole file mapped read-only for the length of a scope.
#pragma once
#include "platform/base.h"

class CMappedFile {
 public:
  CMappedFile() = default;
  ~CMappedFile();
  CMappedFile(const CMappedFile&) = delete;
  CMappedFile& operator=(const CMappedFile&) = delete;

  // FALSE when the file cannot be opened or mapped (a file of no bytes cannot).
  BOOL Open(LPCWSTR pszPath);
  void Close();
  const BYTE* Data() const { return m_pView; }
  DWORD Size() const { return m_cbSize; }

 private:
  const BYTE* m_pView = nullptr;
  DWORD m_cbSize = 0;
};
