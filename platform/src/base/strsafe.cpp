// The safe-string family: bounded copies and appends that always terminate.
#include <string>

#include "platform/wstr.h"

namespace {

template <typename C>
HRESULT CopyN(C* dst, size_t cch_dst, const C* src, size_t max_copy) {
  if (!dst || cch_dst == 0 || cch_dst > STRSAFE_MAX_CCH) return STRSAFE_E_INVALID_PARAMETER;
  if (!src || max_copy > STRSAFE_MAX_CCH) {
    *dst = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  size_t i = 0;
  for (; i < max_copy && src[i]; ++i) {
    if (i == cch_dst - 1) {
      dst[i] = 0;
      return STRSAFE_E_INSUFFICIENT_BUFFER;
    }
    dst[i] = src[i];
  }
  dst[i] = 0;
  return S_OK;
}

// The length of a string that must end within max characters.
template <typename C>
HRESULT Length(const C* s, size_t max, size_t* length) {
  if (!s || max > STRSAFE_MAX_CCH) {
    if (length) *length = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  size_t n = 0;
  while (n < max && s[n]) ++n;
  if (n == max) {
    if (length) *length = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  if (length) *length = n;
  return S_OK;
}

template <typename C>
HRESULT CatN(C* dst, size_t cch_dst, const C* src, size_t max_append) {
  if (!dst || cch_dst == 0 || cch_dst > STRSAFE_MAX_CCH) return STRSAFE_E_INVALID_PARAMETER;
  size_t used = 0;
  // A destination that is not terminated within its size is left as it is.
  if (FAILED(Length(dst, cch_dst, &used))) return STRSAFE_E_INVALID_PARAMETER;
  if (!src || max_append > STRSAFE_MAX_CCH) return STRSAFE_E_INVALID_PARAMETER;
  return CopyN(dst + used, cch_dst - used, src, max_append);
}

constexpr size_t kAll = STRSAFE_MAX_CCH;

}  // namespace

HRESULT StringCchCopyW(LPWSTR dst, size_t cch_dst, LPCWSTR src) { return CopyN(dst, cch_dst, src, kAll); }
HRESULT StringCchCopyNW(LPWSTR dst, size_t cch_dst, LPCWSTR src, size_t cch_to_copy) {
  return CopyN(dst, cch_dst, src, cch_to_copy);
}
HRESULT StringCchCatW(LPWSTR dst, size_t cch_dst, LPCWSTR src) { return CatN(dst, cch_dst, src, kAll); }
HRESULT StringCchCatNW(LPWSTR dst, size_t cch_dst, LPCWSTR src, size_t cch_to_append) {
  return CatN(dst, cch_dst, src, cch_to_append);
}
HRESULT StringCchLengthW(LPCWSTR s, size_t cch_max, size_t* cch_length) { return Length(s, cch_max, cch_length); }

HRESULT StringCbCopyW(LPWSTR dst, size_t cb_dst, LPCWSTR src) {
  if (cb_dst > STRSAFE_MAX_CCH * sizeof(WCHAR)) return STRSAFE_E_INVALID_PARAMETER;
  return CopyN(dst, cb_dst / sizeof(WCHAR), src, kAll);
}
HRESULT StringCbCopyNW(LPWSTR dst, size_t cb_dst, LPCWSTR src, size_t cb_to_copy) {
  if (cb_dst > STRSAFE_MAX_CCH * sizeof(WCHAR) || cb_to_copy > STRSAFE_MAX_CCH * sizeof(WCHAR)) {
    return STRSAFE_E_INVALID_PARAMETER;
  }
  return CopyN(dst, cb_dst / sizeof(WCHAR), src, cb_to_copy / sizeof(WCHAR));
}
HRESULT StringCbCatW(LPWSTR dst, size_t cb_dst, LPCWSTR src) {
  if (cb_dst > STRSAFE_MAX_CCH * sizeof(WCHAR)) return STRSAFE_E_INVALID_PARAMETER;
  return CatN(dst, cb_dst / sizeof(WCHAR), src, kAll);
}
HRESULT StringCbLengthW(LPCWSTR s, size_t cb_max, size_t* cb_length) {
  if (cb_max > STRSAFE_MAX_CCH * sizeof(WCHAR)) {
    if (cb_length) *cb_length = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  size_t n = 0;
  HRESULT hr = Length(s, cb_max / sizeof(WCHAR), &n);
  if (cb_length) *cb_length = n * sizeof(WCHAR);
  return hr;
}

HRESULT StringCchCopyA(LPSTR dst, size_t cch_dst, LPCSTR src) { return CopyN(dst, cch_dst, src, kAll); }
HRESULT StringCchCopyNA(LPSTR dst, size_t cch_dst, LPCSTR src, size_t cch_to_copy) {
  return CopyN(dst, cch_dst, src, cch_to_copy);
}
HRESULT StringCchCatA(LPSTR dst, size_t cch_dst, LPCSTR src) { return CatN(dst, cch_dst, src, kAll); }
HRESULT StringCchLengthA(LPCSTR s, size_t cch_max, size_t* cch_length) { return Length(s, cch_max, cch_length); }
HRESULT StringCbCopyA(LPSTR dst, size_t cb_dst, LPCSTR src) { return CopyN(dst, cb_dst, src, kAll); }
HRESULT StringCbCatA(LPSTR dst, size_t cb_dst, LPCSTR src) { return CatN(dst, cb_dst, src, kAll); }
