// Text conversions at the boundary between the DOM (UTF-16 BSTRs) and libxml2 (UTF-8).
#pragma once
#include <string>
#include <string_view>

#include "platform/oleauto.h"

namespace kv::xml {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::u16string ToUtf16(const unsigned char* text);  // null gives an empty text

// The characters of a BSTR (a null BSTR is the empty text).
std::u16string_view View(BSTR text);
inline std::u16string_view View(const WCHAR* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

// *out = a new BSTR holding `text`; E_OUTOFMEMORY when it cannot be allocated.
HRESULT ReturnBstr(std::u16string_view text, BSTR* out);
HRESULT ReturnBstrUtf8(std::string_view text, BSTR* out);
// A VARIANT holding a new BSTR.
HRESULT ReturnVariantBstr(std::u16string_view text, VARIANT* out);

// The text of a VARIANT given as a value: strings, integers and booleans (as "-1"/"0",
// the way VARIANT_BOOL reads). False for other types.
bool VariantText(const VARIANT& value, std::u16string* text);

// ASCII-only case-insensitive comparison, for property names and the like.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace kv::xml
