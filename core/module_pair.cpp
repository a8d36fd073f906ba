#include "core/module_pair.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <new>

#include "platform/codepage.h"
#include "platform/heap.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

// A new block holding the text made of the parts, locked; raises ERROR_NOT_ENOUGH_MEMORY.
CMemBlock* NewPathBlock(std::initializer_list<std::u16string_view> parts, LPWSTR* ppszPath, DWORD* pcch) {
  size_t cch = 0;
  for (auto part : parts) cch += part.size();
  auto* block = new (std::nothrow) CMemBlock();
  if (!block) throw CExceptSetLastErr(ERROR_NOT_ENOUGH_MEMORY);
  if (block->Alloc((cch + 1) * sizeof(WCHAR), kMemZeroInit | kMemAlign4) != kMemBlockOk) {
    delete block;
    throw CExceptSetLastErr(ERROR_NOT_ENOUGH_MEMORY);
  }
  auto* path = static_cast<LPWSTR>(block->Lock());
  size_t at = 0;
  for (auto part : parts) {
    std::memcpy(path + at, part.data(), part.size() * sizeof(WCHAR));
    at += part.size();
  }
  *ppszPath = path;
  *pcch = static_cast<DWORD>(cch);
  return block;
}

void ReleaseBlock(CMemBlock*& pBlock) {
  if (!pBlock) return;
  pBlock->Unlock();
  pBlock->Free();
  delete pBlock;  // also lets go of any lock still held
  pBlock = nullptr;
}

void Unload(HMODULE& hModule) {
  if (hModule) FreeLibrary(hModule);
  hModule = nullptr;
}

std::u16string WideOf(LPCSTR psz) {
  int cch = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
  if (cch <= 0) throw CExceptSetLastErr(GetLastError());
  std::u16string out(static_cast<size_t>(cch), u'\0');
  MultiByteToWideChar(CP_ACP, 0, psz, -1, out.data(), cch);
  out.resize(static_cast<size_t>(cch - 1));
  return out;
}

}  // namespace

DWORD GetPrinterDriverDirectory(HANDLE hPrinter, LPWSTR pszOut) {
  if (!hPrinter) throw CExceptSetLastErr(ERROR_INVALID_HANDLE);
  DWORD needed = 0;
  GetPrinterDriverW(hPrinter, nullptr, 2, nullptr, 0, &needed);
  if (needed == 0) throw CExceptSetLastErr(GetLastError());
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, needed));
  if (!buffer) throw CExceptSetLastErr(ERROR_NOT_ENOUGH_MEMORY);
  if (!GetPrinterDriverW(hPrinter, nullptr, 2, buffer, needed, &needed)) {
    DWORD error = GetLastError();
    LocalFree(buffer);
    throw CExceptSetLastErr(error);
  }
  auto* info = reinterpret_cast<DRIVER_INFO_2W*>(buffer);
  LPCWSTR slash = info->pDriverPath ? kv_wcsrchr(info->pDriverPath, u'\\') : nullptr;
  if (!slash) {
    LocalFree(buffer);
    throw CExceptSetLastErr(ERROR_INVALID_DATA);
  }
  auto cch = static_cast<DWORD>(slash - info->pDriverPath);
  if (pszOut) {
    std::memcpy(pszOut, info->pDriverPath, cch * sizeof(WCHAR));
    pszOut[cch] = 0;
  }
  LocalFree(buffer);
  return cch;
}

void InitModulePair(CModulePair* pPair, LPCWSTR pszPrinterName, LPCSTR pszBaseName) {
  if (!pPair) return;
  std::memset(pPair, 0, sizeof(*pPair));
  pPair->cbSize = sizeof(CModulePair);
  if (!pszPrinterName || !pszBaseName) return;
  std::u16string dir;
  HANDLE hPrinter = nullptr;
  try {
    if (!OpenPrinterW(pszPrinterName, &hPrinter, nullptr)) throw CExceptSetLastErr(GetLastError());
    DWORD cch = GetPrinterDriverDirectory(hPrinter, nullptr);
    std::u16string buffer(cch + 1, u'\0');
    GetPrinterDriverDirectory(hPrinter, buffer.data());
    dir.assign(buffer.data(), cch);
  } catch (const CExceptSetLastErr&) {
    dir.clear();
  }
  if (hPrinter) ClosePrinter(hPrinter);
  if (dir.empty()) return;
  try {
    std::u16string base = WideOf(pszBaseName);
    pPair->pCodeBlock = NewPathBlock({dir, u"\\", base, u".dll"}, &pPair->pszCodePath, &pPair->cchCodePath);
  } catch (const CExceptSetLastErr&) {
  }
  try {
    pPair->pResourceBlock =
        NewPathBlock({dir, u"\\", kServicesResourceModule}, &pPair->pszResourcePath, &pPair->cchResourcePath);
  } catch (const CExceptSetLastErr&) {
  }
}

BOOL IsModulePairValid(const CModulePair* pPair) {
  return pPair && pPair->pCodeBlock && pPair->pResourceBlock && pPair->pCodeBlock->IsValid() &&
         pPair->pResourceBlock->IsValid() && pPair->pszCodePath && pPair->pszResourcePath &&
         kv_wcslen(pPair->pszCodePath) == pPair->cchCodePath &&
         kv_wcslen(pPair->pszResourcePath) == pPair->cchResourcePath;
}

BOOL LoadModulePair(CModulePair* pPair) {
  if (!IsModulePairValid(pPair)) return FALSE;
  Unload(pPair->hCode);
  pPair->hCode = LoadLibraryExW(pPair->pszCodePath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  Unload(pPair->hResource);
  pPair->hResource = LoadLibraryExW(pPair->pszResourcePath, nullptr, DONT_RESOLVE_DLL_REFERENCES);
  return pPair->hCode != nullptr;
}

FARPROC GetModulePairProc(CModulePair* pPair, LPCSTR pszProcName) {
  if (!IsModulePairValid(pPair) || !pszProcName) return nullptr;
  if (!pPair->hCode && !LoadModulePair(pPair)) return nullptr;
  return GetProcAddress(pPair->hCode, pszProcName);
}

void FreeModulePair(CModulePair* pPair) {
  if (!pPair) return;
  Unload(pPair->hCode);
  Unload(pPair->hResource);
  ReleaseBlock(pPair->pCodeBlock);
  ReleaseBlock(pPair->pResourceBlock);
  std::memset(pPair, 0, sizeof(*pPair));
}
