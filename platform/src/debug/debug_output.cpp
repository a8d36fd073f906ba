// OutputDebugString: kept in memory for the host, since no debugger listens.
#include <mutex>
#include <string>

#include "paths/path_text.h"
#include "platform/codepage.h"
#include "platform/debugapi.h"
#include "platform/host/debug_output.h"

namespace {

constexpr size_t kKeptBytes = 1u << 20;

struct DebugOutput {
  std::mutex mutex;
  std::string text;
};

DebugOutput& Output() {
  // Never destroyed: modules may write while the process shuts down.
  static DebugOutput* output = new DebugOutput;
  return *output;
}

void Append(const std::string& text) {
  DebugOutput& out = Output();
  std::lock_guard lock(out.mutex);
  out.text += text;
  if (out.text.size() > kKeptBytes) out.text.erase(0, out.text.size() - kKeptBytes);
}

}  // namespace

void OutputDebugStringA(LPCSTR lpOutputString) {
  if (!lpOutputString) return;
  const int n = MultiByteToWideChar(CP_ACP, 0, lpOutputString, -1, nullptr, 0);
  if (n <= 1) return;
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, lpOutputString, -1, wide.data(), n);
  wide.resize(static_cast<size_t>(n - 1));
  Append(kv::paths::ToUtf8(wide));
}

void OutputDebugStringW(LPCWSTR lpOutputString) {
  if (!lpOutputString) return;
  std::u16string_view text(lpOutputString);
  Append(kv::paths::ToUtf8(text));
}

namespace kv::host {

std::string TakeDebugOutput() {
  DebugOutput& out = Output();
  std::lock_guard lock(out.mutex);
  std::string text;
  text.swap(out.text);
  return text;
}

}  // namespace kv::host
