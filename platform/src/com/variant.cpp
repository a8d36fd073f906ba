// VARIANT life cycle (VariantInit, VariantClear, VariantCopy) and VariantChangeType.
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "platform/oleauto.h"

namespace {

constexpr VARTYPE kTypeMask = 0x0FFF;

bool IsSimpleType(VARTYPE t) {
  switch (t) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY:
    case VT_DATE: case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN:
    case VT_DECIMAL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8:
    case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

// Types VariantClear and VariantCopy handle. Arrays are not: there is no SAFEARRAY here.
bool IsValidType(VARTYPE vt) {
  const VARTYPE base = vt & kTypeMask;
  if ((vt & ~kTypeMask) == VT_BYREF) return IsSimpleType(base) || base == VT_VARIANT;
  if ((vt & ~kTypeMask) != 0) return false;
  return IsSimpleType(base);
}

// ---- VariantChangeType ----

struct IntegerType {
  VARTYPE vt;
  bool is_signed;
  LONGLONG min;
  ULONGLONG max;
};

constexpr IntegerType kIntegerTypes[] = {
    {VT_I1, true, -128, 127},
    {VT_UI1, false, 0, 0xFF},
    {VT_I2, true, -32768, 32767},
    {VT_UI2, false, 0, 0xFFFF},
    {VT_I4, true, std::numeric_limits<INT32>::min(), 0x7FFFFFFF},
    {VT_INT, true, std::numeric_limits<INT32>::min(), 0x7FFFFFFF},
    {VT_UI4, false, 0, 0xFFFFFFFFu},
    {VT_UINT, false, 0, 0xFFFFFFFFu},
    {VT_I8, true, std::numeric_limits<LONGLONG>::min(), static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max())},
    {VT_UI8, false, 0, std::numeric_limits<ULONGLONG>::max()},
};

const IntegerType* FindInteger(VARTYPE vt) {
  for (const IntegerType& t : kIntegerTypes)
    if (t.vt == vt) return &t;
  return nullptr;
}

// A source value read out of its VARIANT.
struct Value {
  enum Kind { Empty, Null, Bool, Signed, Unsigned, Real, Text, Interface } kind = Empty;
  bool b = false;
  LONGLONG i = 0;
  ULONGLONG u = 0;
  double d = 0;
  bool single = false;  // Real read from VT_R4: formatted with its own precision
  const OLECHAR* text = nullptr;
  UINT text_len = 0;
};

bool ReadValue(const VARIANT& v, Value* out) {
  Value& r = *out;
  switch (v.vt) {
    case VT_EMPTY: r.kind = Value::Empty; return true;
    case VT_NULL: r.kind = Value::Null; return true;
    case VT_BOOL: r.kind = Value::Bool; r.b = v.boolVal != VARIANT_FALSE; return true;
    case VT_I1: r.kind = Value::Signed; r.i = v.cVal; return true;
    case VT_I2: r.kind = Value::Signed; r.i = v.iVal; return true;
    case VT_I4: r.kind = Value::Signed; r.i = v.lVal; return true;
    case VT_INT: r.kind = Value::Signed; r.i = v.intVal; return true;
    case VT_I8: r.kind = Value::Signed; r.i = v.llVal; return true;
    case VT_UI1: r.kind = Value::Unsigned; r.u = v.bVal; return true;
    case VT_UI2: r.kind = Value::Unsigned; r.u = v.uiVal; return true;
    case VT_UI4: r.kind = Value::Unsigned; r.u = v.ulVal; return true;
    case VT_UINT: r.kind = Value::Unsigned; r.u = v.uintVal; return true;
    case VT_UI8: r.kind = Value::Unsigned; r.u = v.ullVal; return true;
    case VT_R4: r.kind = Value::Real; r.d = v.fltVal; r.single = true; return true;
    case VT_R8: r.kind = Value::Real; r.d = v.dblVal; return true;
    case VT_BSTR:
      r.kind = Value::Text;
      r.text = v.bstrVal;
      r.text_len = SysStringLen(v.bstrVal);
      return true;
    case VT_UNKNOWN: case VT_DISPATCH: r.kind = Value::Interface; return true;
    default: return false;
  }
}

bool IsSpace(OLECHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Parses text as a number, the same in every locale: blanks, a sign, digits with an
// optional "." fraction, an optional exponent, blanks. Integers without fraction or
// exponent are read exactly.
HRESULT ParseNumber(const OLECHAR* s, UINT n, Value* out) {
  UINT p = 0;
  while (p < n && IsSpace(s[p])) ++p;
  UINT end = n;
  while (end > p && IsSpace(s[end - 1])) --end;
  std::string a;
  for (UINT k = p; k < end; ++k) {
    if (s[k] > 0x7F) return DISP_E_TYPEMISMATCH;
    a.push_back(static_cast<char>(s[k]));
  }
  size_t k = 0;
  if (k < a.size() && (a[k] == '+' || a[k] == '-')) ++k;
  size_t digits = 0;
  bool integral = true;
  while (k < a.size() && a[k] >= '0' && a[k] <= '9') ++k, ++digits;
  if (k < a.size() && a[k] == '.') {
    integral = false;
    ++k;
    while (k < a.size() && a[k] >= '0' && a[k] <= '9') ++k, ++digits;
  }
  if (digits == 0) return DISP_E_TYPEMISMATCH;
  bool negative_exponent = false;
  if (k < a.size() && (a[k] == 'e' || a[k] == 'E')) {
    integral = false;
    ++k;
    if (k < a.size() && (a[k] == '+' || a[k] == '-')) negative_exponent = a[k++] == '-';
    size_t exp_digits = 0;
    while (k < a.size() && a[k] >= '0' && a[k] <= '9') ++k, ++exp_digits;
    if (exp_digits == 0) return DISP_E_TYPEMISMATCH;
  }
  if (k != a.size()) return DISP_E_TYPEMISMATCH;

  // from_chars takes no leading "+".
  const char* first = a.data() + (a[0] == '+' ? 1 : 0);
  const char* last = a.data() + a.size();
  const bool negative = a[0] == '-';
  if (integral) {
    if (negative) {
      LONGLONG v;
      if (std::from_chars(first, last, v).ec == std::errc()) {
        out->kind = Value::Signed;
        out->i = v;
        return S_OK;
      }
    } else {
      ULONGLONG v;
      if (std::from_chars(first, last, v).ec == std::errc()) {
        out->kind = Value::Unsigned;
        out->u = v;
        return S_OK;
      }
    }
  }
  double d = 0;
  const auto res = std::from_chars(first, last, d);
  if (res.ec == std::errc::result_out_of_range) {
    if (!negative_exponent) return DISP_E_OVERFLOW;
    d = 0;  // too small to tell from zero
  } else if (res.ec != std::errc() || res.ptr != last) {
    return DISP_E_TYPEMISMATCH;
  }
  out->kind = Value::Real;
  out->d = d;
  return S_OK;
}

bool EqualsAsciiNoCase(const OLECHAR* s, UINT n, const char* word) {
  UINT p = 0;
  while (p < n && IsSpace(s[p])) ++p;
  while (n > p && IsSpace(s[n - 1])) --n;
  const size_t len = std::strlen(word);
  if (n - p != len) return false;
  for (size_t k = 0; k < len; ++k) {
    OLECHAR c = s[p + k];
    if (c >= u'A' && c <= u'Z') c = static_cast<OLECHAR>(c - u'A' + u'a');
    if (c != static_cast<OLECHAR>(word[k])) return false;
  }
  return true;
}

// Rounds half to even, as conversions of reals to integers do.
double RoundHalfEven(double d) {
  const double f = std::floor(d);
  const double diff = d - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

void StoreInteger(VARIANT* out, VARTYPE vt, LONGLONG i, ULONGLONG u, bool is_signed) {
  out->vt = vt;
  out->ullVal = 0;
  switch (vt) {
    case VT_I1: out->cVal = static_cast<CHAR>(i); break;
    case VT_UI1: out->bVal = static_cast<BYTE>(u); break;
    case VT_I2: out->iVal = static_cast<SHORT>(i); break;
    case VT_UI2: out->uiVal = static_cast<USHORT>(u); break;
    case VT_I4: out->lVal = static_cast<LONG>(i); break;
    case VT_INT: out->intVal = static_cast<INT>(i); break;
    case VT_UI4: out->ulVal = static_cast<ULONG>(u); break;
    case VT_UINT: out->uintVal = static_cast<UINT>(u); break;
    case VT_I8: out->llVal = is_signed ? i : static_cast<LONGLONG>(u); break;
    case VT_UI8: out->ullVal = is_signed ? static_cast<ULONGLONG>(i) : u; break;
    default: break;
  }
}

HRESULT ToInteger(const Value& v, const IntegerType& t, VARIANT* out) {
  switch (v.kind) {
    case Value::Empty:
      StoreInteger(out, t.vt, 0, 0, t.is_signed);
      return S_OK;
    case Value::Bool:
      // True is -1 in every integer type; unsigned ones take its bit pattern.
      StoreInteger(out, t.vt, v.b ? -1 : 0, v.b ? std::numeric_limits<ULONGLONG>::max() : 0, t.is_signed);
      return S_OK;
    case Value::Signed:
      if (v.i < t.min || (v.i > 0 && static_cast<ULONGLONG>(v.i) > t.max)) return DISP_E_OVERFLOW;
      StoreInteger(out, t.vt, v.i, static_cast<ULONGLONG>(v.i), t.is_signed);
      return S_OK;
    case Value::Unsigned:
      if (v.u > t.max) return DISP_E_OVERFLOW;
      StoreInteger(out, t.vt, static_cast<LONGLONG>(v.u), v.u, t.is_signed);
      return S_OK;
    case Value::Real: {
      if (!std::isfinite(v.d)) return DISP_E_OVERFLOW;
      const double r = RoundHalfEven(v.d);
      if (r < 0) {
        // -2^63 is exact as a double; anything below it does not fit any type.
        if (r < -9223372036854775808.0) return DISP_E_OVERFLOW;
        Value s;
        s.kind = Value::Signed;
        s.i = static_cast<LONGLONG>(r);
        return ToInteger(s, t, out);
      }
      if (r >= 18446744073709551616.0) return DISP_E_OVERFLOW;
      Value u;
      u.kind = Value::Unsigned;
      u.u = static_cast<ULONGLONG>(r);
      return ToInteger(u, t, out);
    }
    case Value::Text: {
      Value n;
      const HRESULT hr = ParseNumber(v.text, v.text_len, &n);
      if (FAILED(hr)) return hr;
      return ToInteger(n, t, out);
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToReal(const Value& v, VARTYPE vt, VARIANT* out) {
  double d;
  switch (v.kind) {
    case Value::Empty: d = 0; break;
    case Value::Bool: d = v.b ? -1.0 : 0.0; break;
    case Value::Signed: d = static_cast<double>(v.i); break;
    case Value::Unsigned: d = static_cast<double>(v.u); break;
    case Value::Real: d = v.d; break;
    case Value::Text: {
      Value n;
      const HRESULT hr = ParseNumber(v.text, v.text_len, &n);
      if (FAILED(hr)) return hr;
      return ToReal(n, vt, out);
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  out->ullVal = 0;
  if (vt == VT_R4) {
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return DISP_E_OVERFLOW;
    out->fltVal = static_cast<float>(d);
  } else {
    out->dblVal = d;
  }
  out->vt = vt;
  return S_OK;
}

HRESULT ToBool(const Value& v, VARIANT* out) {
  bool b;
  switch (v.kind) {
    case Value::Empty: b = false; break;
    case Value::Bool: b = v.b; break;
    case Value::Signed: b = v.i != 0; break;
    case Value::Unsigned: b = v.u != 0; break;
    case Value::Real: b = v.d != 0; break;
    case Value::Text: {
      if (EqualsAsciiNoCase(v.text, v.text_len, "true")) {
        b = true;
      } else if (EqualsAsciiNoCase(v.text, v.text_len, "false")) {
        b = false;
      } else {
        Value n;
        const HRESULT hr = ParseNumber(v.text, v.text_len, &n);
        if (FAILED(hr)) return hr;
        return ToBool(n, out);
      }
      break;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  out->ullVal = 0;
  out->vt = VT_BOOL;
  out->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ToText(const Value& v, USHORT flags, VARIANT* out) {
  char buf[64];
  const char* text = buf;
  size_t len = 0;
  switch (v.kind) {
    case Value::Empty: break;
    case Value::Bool:
      if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
        text = v.b ? "True" : "False";
      else
        text = v.b ? "-1" : "0";
      len = std::strlen(text);
      break;
    case Value::Signed: len = std::to_chars(buf, buf + sizeof buf, v.i).ptr - buf; break;
    case Value::Unsigned: len = std::to_chars(buf, buf + sizeof buf, v.u).ptr - buf; break;
    case Value::Real: {
      // As many significant digits as the type holds reliably; no "-0".
      const double d = v.d == 0 ? 0.0 : v.d;
      auto res = v.single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(d), std::chars_format::general, 7)
                          : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
      len = res.ptr - buf;
      for (size_t k = 0; k < len; ++k)
        if (buf[k] == 'e') buf[k] = 'E';
      break;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  BSTR b = SysAllocStringLen(nullptr, static_cast<UINT>(len));
  if (b == nullptr) return E_OUTOFMEMORY;
  for (size_t k = 0; k < len; ++k) b[k] = static_cast<OLECHAR>(text[k]);
  out->ullVal = 0;
  out->vt = VT_BSTR;
  out->bstrVal = b;
  return S_OK;
}

HRESULT ToInterface(const VARIANT& src, VARTYPE vt, VARIANT* out) {
  IUnknown* p = src.punkVal;  // the same slot as pdispVal
  void* q = nullptr;
  if (p != nullptr) {
    const HRESULT hr = p->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &q);
    if (FAILED(hr)) return hr;
  }
  out->ullVal = 0;
  out->vt = vt;
  out->byref = q;
  return S_OK;
}

// Builds the converted value in `out`, which the caller has initialised.
HRESULT Convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT* out) {
  Value v;
  if (!ReadValue(src, &v)) return DISP_E_BADVARTYPE;
  if (vt == VT_EMPTY) return S_OK;
  // Null becomes nothing but empty, and nothing else becomes null.
  if (v.kind == Value::Null || vt == VT_NULL) return DISP_E_TYPEMISMATCH;
  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    if (v.kind != Value::Interface) return DISP_E_TYPEMISMATCH;
    return ToInterface(src, vt, out);
  }
  if (const IntegerType* t = FindInteger(vt)) return ToInteger(v, *t, out);
  switch (vt) {
    case VT_R4: case VT_R8: return ToReal(v, vt, out);
    case VT_BOOL: return ToBool(v, out);
    case VT_BSTR: return ToText(v, flags, out);
    default: return DISP_E_BADVARTYPE;
  }
}

}  // namespace

void VariantInit(VARIANTARG* pvarg) {
  if (pvarg == nullptr) return;
  std::memset(pvarg, 0, sizeof *pvarg);
  pvarg->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
  if (pvarg == nullptr) return E_INVALIDARG;
  if (!IsValidType(pvarg->vt)) return DISP_E_BADVARTYPE;
  const VARTYPE vt = pvarg->vt;
  // Emptied first: a Release that reaches this variant again finds nothing to free.
  pvarg->vt = VT_EMPTY;
  switch (vt) {
    case VT_BSTR:
      SysFreeString(pvarg->bstrVal);
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (IUnknown* p = pvarg->punkVal) {
        pvarg->punkVal = nullptr;
        p->Release();
      }
      break;
    default:
      break;
  }
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (pvargDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
  if (pvargDest == pvargSrc) return S_OK;
  if (!IsValidType(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  HRESULT hr = VariantClear(pvargDest);
  if (FAILED(hr)) return hr;
  VARIANT copy = *pvargSrc;
  switch (copy.vt) {
    case VT_BSTR:
      if (pvargSrc->bstrVal != nullptr) {
        // By bytes, so that embedded zeros and an odd byte count survive.
        copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(pvargSrc->bstrVal),
                                             SysStringByteLen(pvargSrc->bstrVal));
        if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
      }
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (copy.punkVal != nullptr) copy.punkVal->AddRef();
      break;
    default:
      break;
  }
  *pvargDest = copy;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
  if (pvargDest == nullptr || pvarSrc == nullptr) return E_INVALIDARG;
  if (pvarSrc->vt == vt) return VariantCopy(pvargDest, pvarSrc);
  VARIANT out;
  VariantInit(&out);
  HRESULT hr = Convert(*pvarSrc, wFlags, vt, &out);
  if (FAILED(hr)) return hr;
  // The source is read completely before the destination, which may be the same
  // variant, is cleared.
  hr = VariantClear(pvargDest);
  if (FAILED(hr)) {
    VariantClear(&out);
    return hr;
  }
  *pvargDest = out;
  return S_OK;
}
