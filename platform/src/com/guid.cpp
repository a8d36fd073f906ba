// GUID creation and the registry form of GUIDs, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <functional>
#include <mutex>
#include <random>

#include "platform/com.h"
#include "platform/host/com.h"

namespace {

constexpr int kGuidChars = 38;  // without the terminator

std::mutex g_generator_mutex;
// Never destroyed: identifiers are made while the process exits, too.
std::function<GUID()>& Generator() {
  static auto* generator = new std::function<GUID()>;
  return *generator;
}

GUID RandomGuid() {
  static std::mutex random_mutex;
  static std::mt19937_64 engine{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  ULONGLONG hi, lo;
  {
    std::lock_guard<std::mutex> lock(random_mutex);
    hi = engine();
    lo = engine();
  }
  GUID g;
  g.Data1 = static_cast<DWORD>(hi >> 32);
  g.Data2 = static_cast<WORD>(hi >> 16);
  // Version 4 (random) in the high nibble of Data3, the RFC 4122 variant in Data4[0].
  g.Data3 = static_cast<WORD>((hi & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<BYTE>(lo >> (56 - 8 * i));
  g.Data4[0] = static_cast<BYTE>((g.Data4[0] & 0x3F) | 0x80);
  return g;
}

int HexValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads `digits` hexadecimal characters at s[pos]; false at any other character.
bool ReadHex(LPCWSTR s, int pos, int digits, ULONGLONG* out) {
  ULONGLONG v = 0;
  for (int i = 0; i < digits; ++i) {
    const int h = HexValue(s[pos + i]);
    if (h < 0) return false;
    v = (v << 4) | static_cast<ULONGLONG>(h);
  }
  *out = v;
  return true;
}

bool ParseGuid(LPCWSTR s, GUID* g) {
  // Each character is checked before the next is read, so a short string stops at its
  // terminator and nothing past it is touched.
  static constexpr int kDashes[] = {9, 14, 19, 24};
  if (s[0] != u'{') return false;
  ULONGLONG v;
  if (!ReadHex(s, 1, 8, &v) || s[kDashes[0]] != u'-') return false;
  g->Data1 = static_cast<DWORD>(v);
  if (!ReadHex(s, 10, 4, &v) || s[kDashes[1]] != u'-') return false;
  g->Data2 = static_cast<WORD>(v);
  if (!ReadHex(s, 15, 4, &v) || s[kDashes[2]] != u'-') return false;
  g->Data3 = static_cast<WORD>(v);
  if (!ReadHex(s, 20, 4, &v) || s[kDashes[3]] != u'-') return false;
  g->Data4[0] = static_cast<BYTE>(v >> 8);
  g->Data4[1] = static_cast<BYTE>(v);
  for (int i = 0; i < 6; ++i) {
    if (!ReadHex(s, 25 + 2 * i, 2, &v)) return false;
    g->Data4[2 + i] = static_cast<BYTE>(v);
  }
  return s[37] == u'}' && s[38] == 0;
}

HRESULT GuidFromString(LPCWSTR lpsz, GUID* out, HRESULT malformed) {
  if (out == nullptr) return E_INVALIDARG;
  if (lpsz == nullptr) {
    *out = GUID_NULL;
    return S_OK;
  }
  GUID g;
  if (!ParseGuid(lpsz, &g)) {
    *out = GUID_NULL;
    return malformed;
  }
  *out = g;
  return S_OK;
}

}  // namespace

namespace kv::host {

void SetGuidGenerator(std::function<GUID()> generator) {
  std::lock_guard<std::mutex> lock(g_generator_mutex);
  Generator() = std::move(generator);
}

void ResetGuidGenerator() { SetGuidGenerator(nullptr); }

}  // namespace kv::host

HRESULT CoCreateGuid(GUID* pguid) {
  if (pguid == nullptr) return E_INVALIDARG;
  std::function<GUID()> generator;
  {
    std::lock_guard<std::mutex> lock(g_generator_mutex);
    generator = Generator();
  }
  *pguid = generator ? generator() : RandomGuid();
  return S_OK;
}

int StringFromGUID2(REFGUID rguid, LPWSTR lpsz, int cchMax) {
  if (lpsz == nullptr || cchMax < kGuidChars + 1) return 0;
  static constexpr char kHex[] = "0123456789ABCDEF";
  int pos = 0;
  auto put_hex = [&](ULONGLONG v, int digits) {
    for (int i = digits - 1; i >= 0; --i) lpsz[pos++] = static_cast<WCHAR>(kHex[(v >> (4 * i)) & 0xF]);
  };
  lpsz[pos++] = u'{';
  put_hex(rguid.Data1, 8);
  lpsz[pos++] = u'-';
  put_hex(rguid.Data2, 4);
  lpsz[pos++] = u'-';
  put_hex(rguid.Data3, 4);
  lpsz[pos++] = u'-';
  put_hex(rguid.Data4[0], 2);
  put_hex(rguid.Data4[1], 2);
  lpsz[pos++] = u'-';
  for (int i = 2; i < 8; ++i) put_hex(rguid.Data4[i], 2);
  lpsz[pos++] = u'}';
  lpsz[pos++] = 0;
  return pos;
}

HRESULT CLSIDFromString(LPCWSTR lpsz, LPCLSID pclsid) { return GuidFromString(lpsz, pclsid, CO_E_CLASSSTRING); }

HRESULT IIDFromString(LPCWSTR lpsz, LPIID lpiid) { return GuidFromString(lpsz, lpiid, E_INVALIDARG); }
