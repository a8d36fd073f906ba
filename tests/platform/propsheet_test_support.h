// Shared by the property-sheet and common-interface tests: pages from in-memory templates
// whose procedure records every notification and answers as the test says.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/propsheet.h"
#include "platform/host/ui.h"
#include "platform/windows.h"
#include "platform/prsht.h"

namespace pstest {

// One entry per event: "B setactive", "C apply ok", ...
inline std::vector<std::string>& Log() {
  // A static inside an inline function is one object for the whole program, so the page procedure
  // and the tests share the same log. It lasts from test to test until SetUp clears it.
  static std::vector<std::string> log;
  return log;
}

// A page of the tests: its name, and what it answers to each notification.
struct TestPage {
  explicit TestPage(std::string n) : name(std::move(n)) {}
  std::string name;
  // The answers are read when each notification arrives, so a script can change them while the
  // sheet is up.
  LRESULT setactive = 0;
  LRESULT killactive = 0;
  LRESULT apply = PSNRET_NOERROR;
  LRESULT querycancel = 0;
  // Null until the page is first made; TestPageProc sets it on WM_INITDIALOG.
  HWND hwnd = nullptr;
  std::function<void(HWND)> on_apply;  // runs after PSN_APPLY is logged, before the answer
};

inline const char* NotificationName(UINT code) {
  switch (code) {
    case PSN_SETACTIVE:
      return "setactive";
    case PSN_KILLACTIVE:
      return "killactive";
    case PSN_APPLY:
      return "apply";
    case PSN_RESET:
      return "reset";
    case PSN_QUERYCANCEL:
      return "querycancel";
    case PSN_HELP:
      return "help";
    // Other codes are still logged, so a test that compares the whole log notices a notification
    // it did not expect.
    default:
      return "other";
  }
}

// WM_INITDIALOG brings the page record, whose lParam is the TestPage. The pointer is stored in
// DWLP_USER, where later messages find it.
inline INT_PTR CALLBACK TestPageProc(HWND hwnd, UINT msg, WPARAM, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    auto* page = reinterpret_cast<TestPage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lparam)->lParam);
    page->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
    Log().push_back(page->name + " init");
    return TRUE;
  }
  auto* page = reinterpret_cast<TestPage*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG find no page stored and are left unhandled.
  if (!page || msg != WM_NOTIFY) return FALSE;
  const auto* n = reinterpret_cast<const PSHNOTIFY*>(lparam);
  std::string entry = page->name + " " + NotificationName(n->hdr.code);
  LRESULT answer = 0;
  switch (n->hdr.code) {
    case PSN_SETACTIVE:
      answer = page->setactive;
      break;
    case PSN_KILLACTIVE:
      answer = page->killactive;
      break;
    case PSN_APPLY:
      // PSHNOTIFY's lParam is nonzero for OK and zero for Apply.
      entry += n->lParam ? " ok" : " now";
      Log().push_back(entry);
      // The entry is already in the log, ahead of whatever on_apply adds; emptying it stops the
      // common code below from logging it twice.
      entry.clear();
      if (page->on_apply) page->on_apply(hwnd);
      answer = page->apply;
      break;
    case PSN_QUERYCANCEL:
      answer = page->querycancel;
      break;
    default:
      break;
  }
  EXPECT_NE(nullptr, n->hdr.hwndFrom) << entry;
  if (!entry.empty()) Log().push_back(entry);
  // A dialog procedure's TRUE says only that the message was handled. The sheet reads the real
  // answer from DWLP_MSGRESULT, so a refusal would be lost without this line.
  SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, answer);
  return TRUE;
}

// A page template in the standard form with a caption, kept for the process.
inline LPCDLGTEMPLATEW PageTemplate(const std::u16string& caption, short cx = 200, short cy = 120) {
  // References to map elements stay valid when others are added, so templates handed out earlier
  // keep their addresses.
  static std::map<std::u16string, std::vector<DWORD>> kept;
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  DLGTEMPLATE head{};
  head.style = WS_CHILD | DS_CONTROL | WS_CAPTION;
  head.cx = cx;
  head.cy = cy;
  std::memcpy(words.data(), &head, sizeof(head));
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  for (char16_t c : caption) words.push_back(c);
  words.push_back(0);
  // The size is part of the key, so one caption in two sizes gets two blocks. Repeating a call
  // rewrites the same block with the same contents.
  std::vector<DWORD>& block = kept[caption + u"/" + std::u16string(1, static_cast<char16_t>(cx)) +
                                   std::u16string(1, static_cast<char16_t>(cy))];
  // Dialog templates must start on a DWORD boundary, which a vector of DWORDs provides. The byte
  // count is rounded up: 26 bytes take (26 + 3) / 4 = 7 DWORDs.
  block.assign((words.size() * sizeof(WORD) + 3) / 4, 0);
  std::memcpy(block.data(), words.data(), words.size() * sizeof(WORD));
  return reinterpret_cast<LPCDLGTEMPLATEW>(block.data());
}

// The record holds the page's address and a borrowed title, so the page must outlive the sheet
// that uses it.
inline PROPSHEETPAGEW PageRecord(TestPage& page, const std::u16string& title = {}) {
  PROPSHEETPAGEW psp{};
  psp.dwSize = sizeof(psp);
  psp.dwFlags = PSP_DLGINDIRECT | (title.empty() ? 0 : PSP_USETITLE);
  psp.pResource = PageTemplate(std::u16string(page.name.begin(), page.name.end()));
  psp.pfnDlgProc = TestPageProc;
  psp.lParam = reinterpret_cast<LPARAM>(&page);
  // A deque does not move its elements on push_back. In a vector, growth would move short strings
  // along with their characters and leave earlier pszTitle pointers dangling.
  static std::deque<std::u16string> titles;
  if (!title.empty()) {
    titles.push_back(title);
    psp.pszTitle = titles.back().c_str();
  }
  return psp;
}

inline std::vector<std::u16string> Tabs(HWND sheet) {
  std::vector<std::u16string> out;
  // A handle the host does not know gives an empty list.
  if (auto info = kv::host::DescribeSheet(sheet))
    for (const auto& t : info->tabs) out.push_back(t.title);
  return out;
}

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::host::ResetUi();
    // A script left queued by an earlier test would otherwise run in this test's first sheet.
    kv::host::ClearSheetScripts();
    kv::host::ClearSheetSessions();
    Log().clear();
  }
  void TearDown() override {
    kv::host::ClearSheetScripts();
    kv::host::ResetUi();
  }
};

}  // namespace pstest
