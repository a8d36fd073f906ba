#include <climits>

#include "platform/codepage.h"
#include "registry_names.h"

namespace kv::reg {

std::u16string AnsiToWide(std::string_view ansi) {
  if (ansi.empty() || ansi.size() > static_cast<size_t>(INT_MAX)) return {};
  int len = static_cast<int>(ansi.size());
  int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), len, nullptr, 0);
  std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), len, out.data(), n);
  return out;
}

std::string WideToAnsi(std::u16string_view wide) {
  if (wide.empty() || wide.size() > static_cast<size_t>(INT_MAX)) return {};
  int len = static_cast<int>(wide.size());
  int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), len, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), len, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace kv::reg
