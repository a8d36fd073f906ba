#include "xml_strings.h"

#include <cstdint>

namespace kv::xml {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
  }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<uint8_t>(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      AppendUtf16(out, 0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    }
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      AppendUtf16(out, 0xFFFD);
      ++i;
      continue;
    }
    AppendUtf16(out, c);
    i += extra + 1;
  }
  return out;
}

std::u16string ToUtf16(const unsigned char* text) {
  if (!text) return {};
  return ToUtf16(std::string_view(reinterpret_cast<const char*>(text)));
}

std::u16string_view View(BSTR text) {
  if (!text) return {};
  return std::u16string_view(text, SysStringLen(text));
}

HRESULT ReturnBstr(std::u16string_view text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnBstrUtf8(std::string_view text, BSTR* out) { return ReturnBstr(ToUtf16(text), out); }

HRESULT ReturnVariantBstr(std::u16string_view text, VARIANT* out) {
  if (!out) return E_INVALIDARG;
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
  if (v->vt == (VT_VARIANT | VT_BYREF) && v->byref) v = static_cast<const VARIANT*>(v->byref);
  auto number = [text](long long n) {
    const std::string s = std::to_string(n);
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
