// Shared by the window manager's tests: a window class that records what it receives,
// the test module with the dialog templates, and a fixture that starts clean.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/ui.h"
#include "platform/windows.h"
#include "tests/fixtures/kvuitest/kvuitest_ids.h"
#include "tests/platform/loader_test_support.h"

namespace uitest {

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
  DWORD thread;
};

class Journal {
 public:
  static void Add(const Seen& s) {
    std::lock_guard lock(mutex());
    entries().push_back(s);
  }
  static std::vector<Seen> Take() {
    std::lock_guard lock(mutex());
    return std::exchange(entries(), {});
  }
  // The messages of the list that were seen, in order, as (window, message).
  static std::vector<std::pair<HWND, UINT>> Of(const std::vector<UINT>& wanted) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Seen& s : Take()) {
      if (std::find(wanted.begin(), wanted.end(), s.msg) != wanted.end()) out.emplace_back(s.hwnd, s.msg);
    }
    return out;
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<Seen>& entries() {
    static std::vector<Seen> e;
    return e;
  }
};

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Journal::Add(Seen{hwnd, msg, wparam, lparam, GetCurrentThreadId()});
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// "KvRecorder": RecordingProc with 16 extra bytes and the hand cursor.
inline LPCWSTR Recorder() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 16;
    wc.hCursor = LoadCursorW(nullptr, IDC_HAND);
    wc.lpszClassName = u"KvRecorder";
    return RegisterClassExW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return u"KvRecorder";
}

inline HWND TopLevel(DWORD style = WS_OVERLAPPED | WS_VISIBLE, HWND owner = nullptr) {
  return CreateWindowExW(0, Recorder(), u"top", style, 100, 50, 300, 200, owner, nullptr, nullptr, nullptr);
}

inline HWND Child(HWND parent, int id, DWORD style = WS_VISIBLE, DWORD ex_style = 0, RECT r = {10, 20, 60, 50}) {
  return CreateWindowExW(ex_style, Recorder(), u"child", WS_CHILD | style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// The test module with the dialog templates, loaded once for the process.
inline HMODULE UiModule() {
  static HMODULE module = LoadLibraryW(kvtest::BuiltModuleW("KVUITEST.DLL").c_str());
  EXPECT_NE(module, nullptr);
  return module;
}

// A control's rectangle in its dialog's client coordinates.
inline RECT RectIn(HWND dialog, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::host::ResetUi();
    Journal::Take();
  }
  void TearDown() override { kv::host::ResetUi(); }
};

}  // namespace uitest

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
