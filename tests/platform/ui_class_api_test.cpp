// The window manager's interface for controls: system classes, per-window state,
// notifications and the seams for device contexts and dialog fonts.
#include "ui/dialog_template.h"
#include "ui/window_core.h"
#include "tests/platform/ui_test_support.h"

namespace {

using uitest::Journal;
using uitest::UiModule;

class UiClassApiTest : public uitest::UiTest {};

INT_PTR CALLBACK QuietDlgProc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

// A page needs a window to sit on.
HWND Page() {
  HWND holder = uitest::TopLevel();
  return CreateDialogParamW(UiModule(), MAKEINTRESOURCEW(IDD_PAGE), holder, QuietDlgProc, 0);
}

TEST_F(UiClassApiTest, ARegisteredSystemClassTakesOverFromThePlainWindow) {
  // Registration lasts for the process: only its first run sees the class unregistered.
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  const bool first_run = !GetClassInfoExW(nullptr, u"KvLateControl", &known);
  HWND plain = GetDlgItem(Page(), IDC_PAGE_LATE);
  ASSERT_NE(plain, nullptr);
  if (first_run) {
    // Made before anybody registered the class: a plain window that keeps a check.
    SendMessageW(plain, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
  }

  kv::ui::SystemClassSpec spec;
  spec.name = u"KvLateControl";
  spec.proc = uitest::RecordingProc;
  spec.window_extra = 8;
  const ATOM atom = kv::ui::RegisterSystemClass(spec);
  EXPECT_NE(atom, 0);
  EXPECT_EQ(kv::ui::RegisterSystemClass(spec), atom);  // registering again replaces it
  Journal::Take();
  HWND after = Page();
  HWND control = GetDlgItem(after, IDC_PAGE_LATE);
  std::vector<UINT> seen;
  for (const auto& s : Journal::Take()) {
    if (s.hwnd == control) seen.push_back(s.msg);
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(kv::host::WindowText(control), u"late");
  EXPECT_EQ(SetWindowLongPtrW(control, 0, 5), 0);  // its extra bytes
  // Every module sees it.
  EXPECT_NE(CreateWindowExW(0, u"KvLateControl", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            reinterpret_cast<HINSTANCE>(0x5000), nullptr),
            nullptr);
  // The plain window made before keeps its procedure.
  if (first_run) {
    EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
  }
}

void InstallLateButton() {
  kv::ui::SystemClassSpec spec;
  spec.name = u"KvInstalledLate";
  spec.proc = DefWindowProcW;
  kv::ui::RegisterSystemClass(spec);
}

TEST_F(UiClassApiTest, AnInstallerAddedAfterTheFirstUseRunsAtOnce) {
  uitest::TopLevel();  // the window manager is in use
  EXPECT_TRUE(kv::ui::AddClassInstaller(InstallLateButton));
  EXPECT_NE(CreateWindowExW(0, u"KvInstalledLate", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

struct State {
  bool* released;
  ~State() { *released = true; }
};
bool g_state_during_ncdestroy = false;
LRESULT CALLBACK StatefulProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCDESTROY) g_state_during_ncdestroy = kv::ui::GetWindowState(h) != nullptr;
  return DefWindowProcW(h, m, w, l);
}

TEST_F(UiClassApiTest, WindowStateLivesUntilAfterNcDestroy) {
  HWND w = uitest::TopLevel();
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StatefulProc));
  bool released = false;
  kv::ui::SetWindowState(w, std::make_shared<State>(State{&released}));
  EXPECT_EQ(kv::ui::WindowStateAs<State>(w)->released, &released);
  DestroyWindow(w);
  EXPECT_TRUE(g_state_during_ncdestroy);
  EXPECT_TRUE(released);
}

TEST_F(UiClassApiTest, NotificationsToTheParent) {
  HWND parent = uitest::TopLevel();
  HWND child = uitest::Child(parent, 42);
  Journal::Take();
  kv::ui::NotifyParentCommand(child, BN_CLICKED);
  NMHDR header{};
  header.code = static_cast<UINT>(-2);  // NM_CLICK
  kv::ui::NotifyParent(child, &header);
  std::vector<uitest::Seen> seen;
  for (const auto& s : Journal::Take()) {
    if (s.hwnd == parent && (s.msg == WM_COMMAND || s.msg == WM_NOTIFY)) seen.push_back(s);
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].wparam, MAKEWPARAM(42, BN_CLICKED));
  EXPECT_EQ(seen[0].lparam, reinterpret_cast<LPARAM>(child));
  EXPECT_EQ(seen[1].wparam, 42u);
  EXPECT_EQ(header.hwndFrom, child);
  EXPECT_EQ(header.idFrom, 42u);
}

TEST_F(UiClassApiTest, PaintingHandsOutContextsOfTheWindowAndRealFonts) {
  HWND w = uitest::TopLevel();
  kv::host::PumpMessages();
  InvalidateRect(w, nullptr, TRUE);
  Journal::Take();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
  EXPECT_EQ(WindowFromDC(dc), w);
  EXPECT_TRUE(ps.fErase);  // asked with WM_ERASEBKGND, which a class without a brush leaves undone
  bool erased = false;
  for (const auto& s : Journal::Take()) erased |= s.msg == WM_ERASEBKGND && s.wparam == reinterpret_cast<WPARAM>(dc);
  EXPECT_TRUE(erased);
  EndPaint(w, &ps);
  EXPECT_EQ(GetObjectType(dc), 0u);  // released
  EXPECT_EQ(ReleaseDC(w, GetDC(w)), 1);
  HWND page = Page();
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(page, WM_GETFONT, 0, 0));
  LOGFONTW lf{};
  ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Shell Dlg");
  EXPECT_EQ(lf.lfHeight, -11);  // 8 points at 96 dots per inch
  EXPECT_TRUE(DeleteObject(font));  // the dialog manager keeps it
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
}

TEST(UiTemplateTest, ATemplateCutShortIsRefusedAtEveryLength) {
  HMODULE module = UiModule();
  HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(IDD_SAMPLE), RT_DIALOG);
  ASSERT_NE(res, nullptr);
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
  const DWORD size = SizeofResource(module, res);
  kv::ui::DialogTemplate t;
  ASSERT_TRUE(kv::ui::ParseDialogTemplate(data, size, t));
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(t.items.size(), 12u);
  EXPECT_EQ(t.face, u"MS Shell Dlg");
  // Each shorter copy sits at the end of its own buffer, so a read past it is caught.
  size_t accepted = 0;
  for (DWORD n = 0; n < size; ++n) {
    std::vector<BYTE> cut(data, data + n);
    accepted += kv::ui::ParseDialogTemplate(cut.data(), cut.size(), t);
  }
  EXPECT_EQ(accepted, 0u) << size;
}

}  // namespace
