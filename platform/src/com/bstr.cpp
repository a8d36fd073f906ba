// BSTR: characters preceded by their 32-bit byte count and followed by a zero character.
// The block starts 8 bytes before the characters (4 unused, then the count), so that the
// characters are as aligned as the allocator's blocks.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/oleauto.h"

namespace {

constexpr size_t kHeader = 8;
constexpr size_t kTerminator = sizeof(OLECHAR);
// The count is 32-bit; the whole block must also fit in it, as callers compute with it.
constexpr size_t kMaxBytes = std::numeric_limits<UINT>::max() - kHeader - kTerminator - 1;

char* Block(BSTR b) { return reinterpret_cast<char*>(b) - kHeader; }

UINT ByteCount(BSTR b) {
  UINT n;
  std::memcpy(&n, reinterpret_cast<char*>(b) - sizeof(UINT), sizeof n);
  return n;
}

// A new BSTR of `bytes` bytes copied from `data`, or zero-filled when `data` is null.
BSTR Allocate(const void* data, size_t bytes) {
  if (bytes > kMaxBytes) return nullptr;
  // One extra byte keeps an odd byte count followed by a whole zero character.
  char* block = static_cast<char*>(std::malloc(kHeader + bytes + kTerminator + 1));
  if (block == nullptr) return nullptr;
  std::memset(block, 0, kHeader - sizeof(UINT));
  const UINT count = static_cast<UINT>(bytes);
  std::memcpy(block + kHeader - sizeof(UINT), &count, sizeof count);
  char* chars = block + kHeader;
  if (data != nullptr)
    std::memcpy(chars, data, bytes);
  else
    std::memset(chars, 0, bytes);
  std::memset(chars + bytes, 0, kTerminator + 1);
  return reinterpret_cast<BSTR>(chars);
}

size_t Length(const OLECHAR* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
  if (psz == nullptr) return nullptr;
  return Allocate(psz, Length(psz) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  return Allocate(strIn, static_cast<size_t>(ui) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) { return Allocate(psz, len); }

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (pbstr == nullptr) return FALSE;
  if (psz == nullptr) {
    SysFreeString(*pbstr);
    *pbstr = nullptr;
    return TRUE;
  }
  // `psz` may lie inside the old string: copy before freeing.
  BSTR fresh = SysAllocString(psz);
  if (fresh == nullptr) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
  if (pbstr == nullptr) return FALSE;
  BSTR fresh = Allocate(psz, static_cast<size_t>(len) * sizeof(OLECHAR));
  if (fresh == nullptr) return FALSE;
  // Without a source the old characters are kept, as far as they reach.
  if (psz == nullptr && *pbstr != nullptr) {
    const size_t keep = std::min<size_t>(ByteCount(*pbstr), static_cast<size_t>(len) * sizeof(OLECHAR));
    std::memcpy(fresh, *pbstr, keep);
  }
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}

void SysFreeString(BSTR bstrString) {
  if (bstrString != nullptr) std::free(Block(bstrString));
}

UINT SysStringLen(BSTR pbstr) { return pbstr == nullptr ? 0 : ByteCount(pbstr) / sizeof(OLECHAR); }

UINT SysStringByteLen(BSTR bstr) { return bstr == nullptr ? 0 : ByteCount(bstr); }
