// Modal property sheets: their scripts and the record of their sessions.
#include <deque>
#include <mutex>

#include "propsheet/propsheet_internal.h"

namespace kv::psh {
namespace {

struct Sessions {
  std::mutex mu;
  std::deque<kv::host::SheetScript> queued;
  kv::host::SheetScriptHandler handler;
  std::vector<kv::host::SheetSession> ended;
};

Sessions& S() {
  static auto* sessions = new Sessions;
  return *sessions;
}

}  // namespace

kv::host::SheetScript FindSheetScript(HWND sheet, const std::u16string& caption) {
  Sessions& s = S();
  kv::host::SheetScriptHandler handler;
  {
    std::lock_guard lock(s.mu);
    handler = s.handler;
  }
  if (handler) {
    if (kv::host::SheetScript script = handler(sheet, caption)) return script;
  }
  std::lock_guard lock(s.mu);
  if (s.queued.empty()) return nullptr;
  kv::host::SheetScript next = std::move(s.queued.front());
  s.queued.pop_front();
  return next;
}

void RecordSheetSession(kv::host::SheetSession session) {
  Sessions& s = S();
  std::lock_guard lock(s.mu);
  s.ended.push_back(std::move(session));
}

int& SheetDepth() {
  thread_local int depth = 0;
  return depth;
}

}  // namespace kv::psh

namespace kv::host {

void QueueSheetScript(SheetScript script) {
  auto& s = kv::psh::S();
  std::lock_guard lock(s.mu);
  s.queued.push_back(std::move(script));
}

void SetSheetScriptHandler(SheetScriptHandler handler) {
  auto& s = kv::psh::S();
  std::lock_guard lock(s.mu);
  s.handler = std::move(handler);
}

void ClearSheetScripts() {
  auto& s = kv::psh::S();
  std::lock_guard lock(s.mu);
  s.queued.clear();
  s.handler = nullptr;
}

std::vector<SheetSession> SheetSessions() {
  auto& s = kv::psh::S();
  std::lock_guard lock(s.mu);
  return s.ended;
}

void ClearSheetSessions() {
  auto& s = kv::psh::S();
  std::lock_guard lock(s.mu);
  s.ended.clear();
}

}  // namespace kv::host
