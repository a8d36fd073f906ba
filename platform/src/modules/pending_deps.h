// Functions that other parts of the platform provide, referenced weakly until they are
// in: while one is missing the loader answers as a fresh English system would.
#pragma once

#include <string>

#include "platform/base.h"

namespace kv::host {
__attribute__((weak)) std::u16string ImagePath();
}  // namespace kv::host

extern "C" {
__attribute__((weak)) LANGID GetUserDefaultUILanguage(void);
__attribute__((weak)) int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                              LPWSTR lpWideCharStr, int cchWideChar);
__attribute__((weak)) int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                              LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                              LPBOOL lpUsedDefaultChar);
}

namespace kv::modules {

inline std::u16string ProcessImagePath() {
  return kv::host::ImagePath ? kv::host::ImagePath() : u"C:\\Windows\\System32\\kvhost.exe";
}

inline LANGID UserInterfaceLanguage() { return GetUserDefaultUILanguage ? GetUserDefaultUILanguage() : 0x0409; }

// The A functions' code page (CP_ACP, 0); Latin-1 while the conversions are missing.
inline std::u16string AnsiToWide(const char* text) {
  std::u16string out;
  if (!MultiByteToWideChar) {
    for (const char* p = text; *p; ++p) out += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return out;
  }
  const int n = MultiByteToWideChar(0, 0, text, -1, nullptr, 0);
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  MultiByteToWideChar(0, 0, text, -1, out.data(), n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

inline std::string WideToAnsi(std::u16string_view text) {
  std::string out;
  if (text.empty()) return out;
  if (!WideCharToMultiByte) {
    for (char16_t c : text) out += c < 0x100 ? static_cast<char>(c) : '?';
    return out;
  }
  const int len = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(0, 0, text.data(), len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(0, 0, text.data(), len, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace kv::modules
