// Shared by the controls' tests: the dialog with every kind of control, and a dialog
// procedure that writes down what its controls tell it as short lines
// ("command 1006 0", "notify 1060 TVN_SELCHANGED", "hscroll 1052 4 37", ...).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/ui.h"
#include "platform/host/ui_user.h"
#include "platform/windows.h"
#include "tests/fixtures/kvctltest/kvctltest_ids.h"
#include "tests/platform/loader_test_support.h"

namespace ctltest {

using Lines = std::vector<std::string>;

// Turns a notification code into the word used in the recorded lines. The search goes through a
// short table, and a code without an entry comes back as a number, so an unexpected notification
// still shows up in a failed comparison.
inline std::string NotifyName(UINT code) {
  struct Name {
    UINT code;
    const char* name;
  };
  static const Name names[] = {
      {TVN_SELCHANGINGW, "TVN_SELCHANGING"}, {TVN_SELCHANGEDW, "TVN_SELCHANGED"},
      {TVN_ITEMEXPANDINGW, "TVN_ITEMEXPANDING"}, {TVN_ITEMEXPANDEDW, "TVN_ITEMEXPANDED"},
      {TVN_DELETEITEMW, "TVN_DELETEITEM"}, {TVN_GETDISPINFOW, "TVN_GETDISPINFO"},
      {TVN_KEYDOWN, "TVN_KEYDOWN"}, {NM_CLICK, "NM_CLICK"}, {NM_SETFOCUS, "NM_SETFOCUS"},
      {NM_KILLFOCUS, "NM_KILLFOCUS"}, {UDN_DELTAPOS, "UDN_DELTAPOS"},
      {TRBN_THUMBPOSCHANGING, "TRBN_THUMBPOSCHANGING"}, {CBEN_INSERTITEM, "CBEN_INSERTITEM"},
      {CBEN_DELETEITEM, "CBEN_DELETEITEM"}, {TTN_GETDISPINFOW, "TTN_GETDISPINFO"},
  };
  for (const Name& n : names) {
    if (n.code == code) return n.name;
  }
  // Notification codes are negative numbers kept in an unsigned type. The cast prints NM_RCLICK as
  // "-5" and not as 4294967291.
  return std::to_string(static_cast<int>(code));
}

// What the dialog procedure heard, and how it answers.
struct Heard {
  // Kept in order of arrival. Take() empties this list but none of the record lists below, which a
  // test has to clear itself.
  Lines lines;
  // TVN_DELETEITEM records are kept here too. The structures are copied, but not the text they
  // point to.
  std::vector<NMTREEVIEWW> tree;        // TVN_SELCHANG* and TVN_ITEMEXPAND* records
  std::vector<NMUPDOWN> deltas;         // UDN_DELTAPOS records
  std::vector<DRAWITEMSTRUCT> draws;    // WM_DRAWITEM records
  std::vector<MEASUREITEMSTRUCT> measures;
  int colours = 0;                      // WM_CTLCOLOR* messages
  // Answers for WM_NOTIFY by code (nonzero refuses what can be refused).
  std::function<LRESULT(const NMHDR&)> notify_answer;
  // Runs after the command's line is recorded. Left empty, it does nothing.
  std::function<void(HWND dialog, WPARAM, LPARAM)> on_command;
  UINT measure_height = 0;  // given to WM_MEASUREITEM when nonzero
  HWND dialog = nullptr;
};

// One record for the whole process, since the dialog procedure is a plain function and has no
// fixture to write to. A test that assigns H() = Heard{} resets the same object, so references to
// it stay valid.
inline Heard& H() {
  static Heard heard;
  return heard;
}

// The lines heard since the last call, those starting with prefix only when given.
inline Lines Take(const std::string& prefix = "") {
  Lines out;
  for (const std::string& line : H().lines) {
    // Searching backward from position 0 can match only at the start of the line. An empty prefix
    // matches every line.
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  // Lines that did not match are dropped as well, so a second call with another prefix can't find
  // them.
  H().lines.clear();
  return out;
}

// A dialog procedure can't simply return its answer to WM_NOTIFY, because its return value only
// says whether the message was handled. The answer goes into DWLP_MSGRESULT, and TRUE tells the
// dialog manager to use it.
inline INT_PTR Answer(HWND dialog, LRESULT value) {
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, value);
  return TRUE;
}

inline INT_PTR CALLBACK RecordingDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  Heard& h = H();
  switch (msg) {
    case WM_INITDIALOG:
      h.dialog = dialog;
      // FALSE keeps the dialog manager from setting the default focus.
      return FALSE;
    case WM_COMMAND:
      // The notification code is read as signed, so CBN_ERRSPACE is written as -1 and not as
      // 65535.
      h.lines.push_back("command " + std::to_string(LOWORD(wparam)) + " " + std::to_string(static_cast<SHORT>(HIWORD(wparam))));
      if (h.on_command) h.on_command(dialog, wparam, lparam);
      return TRUE;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lparam);
      h.lines.push_back("notify " + std::to_string(hdr->idFrom) + " " + NotifyName(hdr->code));
      // Only codes that carry an NMTREEVIEWW may be copied this way. TVN_GETDISPINFO and
      // TVN_KEYDOWN come with other structures and leave only their line.
      if (hdr->code == TVN_SELCHANGINGW || hdr->code == TVN_SELCHANGEDW || hdr->code == TVN_ITEMEXPANDINGW ||
          hdr->code == TVN_ITEMEXPANDEDW || hdr->code == TVN_DELETEITEMW) {
        h.tree.push_back(*reinterpret_cast<const NMTREEVIEWW*>(lparam));
      }
      if (hdr->code == UDN_DELTAPOS) h.deltas.push_back(*reinterpret_cast<const NMUPDOWN*>(lparam));
      // The answer is asked for after recording, so refused notifications appear in the lines too.
      return Answer(dialog, h.notify_answer ? h.notify_answer(*hdr) : 0);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      h.lines.push_back(std::string(msg == WM_HSCROLL ? "hscroll " : "vscroll ") +
                        std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(lparam))) + " " +
                        std::to_string(LOWORD(wparam)) + " " + std::to_string(HIWORD(wparam)));
      return TRUE;
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      h.draws.push_back(*dis);
      // An itemID of all one bits means no item and is written as -1.
      h.lines.push_back("draw " + std::to_string(dis->CtlID) + " " + std::to_string(static_cast<int>(dis->itemID)));
      return TRUE;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      if (h.measure_height) mis->itemHeight = h.measure_height;
      // Copied after the height is filled in, so the record shows what the control was told.
      h.measures.push_back(*mis);
      h.lines.push_back("measure " + std::to_string(mis->CtlID) + " " + std::to_string(static_cast<int>(mis->itemID)));
      return TRUE;
    }
    case WM_DELETEITEM: {
      const auto* dis = reinterpret_cast<const DELETEITEMSTRUCT*>(lparam);
      h.lines.push_back("delete " + std::to_string(dis->CtlID) + " " + std::to_string(dis->itemID) + " " +
                        std::to_string(dis->itemData));
      return TRUE;
    }
    case WM_COMPAREITEM: {
      const auto* cis = reinterpret_cast<const COMPAREITEMSTRUCT*>(lparam);
      h.lines.push_back("compare " + std::to_string(cis->CtlID));
      // WM_COMPAREITEM is among the few messages whose result a dialog procedure returns directly.
      // Items are ordered by the number in their item data.
      return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
      ++h.colours;
      // FALSE leaves the control its default colours.
      return FALSE;
    default:
      return FALSE;
  }
}

// Loaded on first use and kept for the rest of the process. A failed load is kept too, so every
// later call reports it again.
inline HMODULE ControlsModule() {
  static HMODULE module = LoadLibraryW(kvtest::BuiltModuleW("KVCTLTEST.DLL").c_str());
  EXPECT_NE(module, nullptr);
  return module;
}

// A control's rectangle in its dialog's client coordinates.
inline RECT RectIn(HWND dialog, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  // A null source window means screen coordinates. The rectangle is converted as two points, its
  // top left and bottom right corners.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A fresh dialog with every control for each test.
class ControlsTest : public ::testing::Test {
 protected:
  // The order matters. The record is emptied before the dialog exists, because the procedure
  // already writes to it during creation. The closing Take() drops the lines of creating and
  // showing, so that a test sees only what it causes.
  void SetUp() override {
    kv::host::ResetUi();
    H() = Heard{};
    dialog_ = CreateDialogParamW(ControlsModule(), MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, RecordingDlgProc, 0);
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
    Take();
  }
  // The record is reset last, which also clears anything heard while the UI goes away and releases
  // the answer functions a test installed.
  void TearDown() override {
    kv::host::ResetUi();
    H() = Heard{};
  }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  LRESULT Send(int id, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return SendDlgItemMessageW(dialog_, id, msg, wparam, lparam);
  }
  // The pointer holds only while the call runs, which is enough because SendDlgItemMessageW
  // returns after the control has handled the message.
  LRESULT SendText(int id, UINT msg, WPARAM wparam, const std::u16string& text) const {
    return Send(id, msg, wparam, reinterpret_cast<LPARAM>(text.c_str()));
  }
  std::u16string Text(int id) const { return kv::host::ControlText(dialog_, id); }
  // Paints what is waiting to be painted.
  void Paint() const { kv::host::PumpMessages(); }

  HWND dialog_ = nullptr;
};

}  // namespace ctltest
