/*
 * Converts text between UTF-16 and UTF-8 and carries it into and out of BSTRs and VARIANTs. The
 * conversions are left to the utf helpers, and the functions that return text all go through
 * ReturnBstr, where the allocation and its failure are handled. VariantText goes the other way and
 * reads a value as text.
 */
#include "xml_strings.h"

#include "base/utf_convert.h"

#include <cstdint>

namespace kv::xml {


std::string ToUtf8(std::u16string_view text) { return utf::ToUtf8(text); }

std::u16string ToUtf16(std::string_view text) { return utf::FromUtf8(text); }

std::u16string ToUtf16(const unsigned char* text) {
  if (!text) return {};
  return ToUtf16(std::string_view(reinterpret_cast<const char*>(text)));
}

// Uses the stored length, so embedded zeros are kept. The view borrows the memory of the BSTR and
// must not outlive it.
std::u16string_view View(BSTR text) {
  if (!text) return {};
  return std::u16string_view(text, SysStringLen(text));
}

// An empty text gives an allocated BSTR of length 0, not a null one, so null can stand for a
// failed allocation.
HRESULT ReturnBstr(std::u16string_view text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnBstrUtf8(std::string_view text, BSTR* out) { return ReturnBstr(ToUtf16(text), out); }

HRESULT ReturnVariantBstr(std::u16string_view text, VARIANT* out) {
  if (!out) return E_INVALIDARG;
  // VariantInit does not release earlier contents, so out must not own anything. The type is set
  // only once the string exists; on failure the VARIANT stays empty.
  VariantInit(out);
  BSTR b = nullptr;
  const HRESULT hr = ReturnBstr(text, &b);
  if (FAILED(hr)) return hr;
  out->vt = VT_BSTR;
  out->bstrVal = b;
  return S_OK;
}

bool VariantText(const VARIANT& value, std::u16string* text) {
  const VARIANT* v = &value;
  // Follows one level of reference to another VARIANT, as script callers may pass variables that
  // way.
  if (v->vt == (VT_VARIANT | VT_BYREF) && v->byref) v = static_cast<const VARIANT*>(v->byref);
  auto number = [text](long long n) {
    const std::string s = std::to_string(n);
    // The digits and the minus sign are ASCII, so widening char by char gives correct UTF-16.
    text->assign(s.begin(), s.end());
    return true;
  };
  switch (v->vt) {
    case VT_BSTR:
      *text = std::u16string(View(v->bstrVal));
      return true;
    case VT_BSTR | VT_BYREF:
      if (!v->byref) return false;
      *text = std::u16string(View(*static_cast<BSTR*>(v->byref)));
      return true;
    case VT_I1: return number(v->cVal);
    case VT_UI1: return number(v->bVal);
    case VT_I2: return number(v->iVal);
    case VT_UI2: return number(v->uiVal);
    case VT_I4:
    case VT_INT: return number(v->lVal);
    case VT_UI4:
    case VT_UINT: return number(v->ulVal);
    case VT_I8: return number(v->llVal);
    case VT_UI8: return number(static_cast<long long>(v->ullVal));
    case VT_BOOL: return number(v->boolVal ? -1 : 0);
    default: return false;
  }
}

// Folding A to Z never changes the length, so texts of different length can be refused at once.
// Letters outside ASCII must match exactly.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char16_t>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char16_t>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace kv::xml
