// Modal sessions run from scripts, message boxes and help calls.
#include "platform/host/modules.h"
#include "tests/platform/ui_test_support.h"

namespace {

using kv::host::DialogSession;
using uitest::UiModule;

// Runs blocking user interface calls with no user present: a test sets up scripts or answers,
// makes the call, then checks its return value and the host's log. For a dialog, the call creates
// it, lets it handle what was posted meanwhile, and then runs the chosen script with its handle on
// the same thread. The script clicks a button or calls EndDialog, and that result comes back from
// the call. RunForm does this with FormProc, whose globals outlive a test, so a test that depends
// on them sets them first.
class UiModalTest : public uitest::UiTest {};

// Ends on OK with 100 + the number typed into IDC_NAME, on Cancel with IDCANCEL;
// counts the Cancel commands it sees.
int g_cancels = 0;
// When set, FormProc still reports Cancel as handled but leaves the session open, which forces the
// host to end it.
bool g_ignore_cancel = false;
INT_PTR CALLBACK FormProc(HWND d, UINT m, WPARAM w, LPARAM) {
  if (m == WM_INITDIALOG) return TRUE;
  if (m == WM_COMMAND && LOWORD(w) == IDOK) {
    BOOL ok = FALSE;
    const UINT n = GetDlgItemInt(d, IDC_NAME, &ok, FALSE);
    EndDialog(d, ok ? 100 + n : -2);
    return TRUE;
  }
  if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
    // Counted before the flag is looked at, so an ignored Cancel counts as well.
    ++g_cancels;
    if (!g_ignore_cancel) EndDialog(d, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

// Returns when the session is over. FormProc makes no use of param, so a test finds it in the
// session log.
INT_PTR RunForm(LPCWSTR name = MAKEINTRESOURCEW(IDD_SAMPLE), HWND owner = nullptr, LPARAM param = 0) {
  return DialogBoxParamW(UiModule(), name, owner, FormProc, param);
}

TEST_F(UiModalTest, AScriptActsAsTheUserAndTheProcedureEndsTheSession) {
  // Registered by template number before the dialog exists. The click on OK reaches FormProc,
  // which reads 23 and ends the session with 100 + 23 = 123.
  kv::host::SetDialogScript(IDD_SAMPLE, [](HWND d) {
    kv::host::SetControlText(d, IDC_NAME, u"23");
    kv::host::ClickButton(d, IDOK);
  });
  EXPECT_EQ(RunForm(MAKEINTRESOURCEW(IDD_SAMPLE), nullptr, 0x77), 123);
  const auto sessions = kv::host::DialogSessions();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].module, UiModule());
  EXPECT_EQ(sessions[0].template_id, IDD_SAMPLE);
  EXPECT_EQ(sessions[0].param, 0x77);
  EXPECT_EQ(sessions[0].result, 123);
  EXPECT_TRUE(sessions[0].scripted);
  EXPECT_EQ(sessions[0].depth, 1);
  // The dialog is gone when the session is over.
  EXPECT_TRUE(kv::host::ThreadTopLevelWindows().empty());
}

TEST_F(UiModalTest, WithoutAScriptTheDialogIsCancelledAsEscapeCancelsIt) {
  // Both globals keep their values between tests, so they are set here before the counts are
  // compared.
  g_cancels = 0;
  g_ignore_cancel = false;
  EXPECT_EQ(RunForm(), IDCANCEL);
  EXPECT_EQ(g_cancels, 1);
  // A dialog that ignores Cancel is ended all the same.
  g_ignore_cancel = true;
  EXPECT_EQ(RunForm(), IDCANCEL);
  // One more Cancel than before: the dialog was asked once, kept itself open, and was then ended
  // with the same result.
  EXPECT_EQ(g_cancels, 2);
  g_ignore_cancel = false;
  const auto sessions = kv::host::DialogSessions();
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_FALSE(sessions[1].scripted);
  EXPECT_EQ(sessions[1].result, IDCANCEL);
}

TEST_F(UiModalTest, TheOwnerIsDisabledWhileTheSessionRuns) {
  HWND owner = uitest::TopLevel();
  HWND inner = uitest::Child(owner, 1);  // a tab inside the owner opens the dialog
  bool enabled_during = true;
  HWND dialog_owner = nullptr;
  // The script runs while RunForm is blocked, so it can look at the owner in mid-session; the
  // locals it captures by reference are still alive.
  kv::host::QueueDialogScript([&](HWND d) {
    enabled_during = IsWindowEnabled(owner);
    dialog_owner = GetWindow(d, GW_OWNER);
    EXPECT_TRUE(IsWindowVisible(d));
    EndDialog(d, 5);
  });
  EXPECT_EQ(RunForm(MAKEINTRESOURCEW(IDD_SAMPLE), inner), 5);
  EXPECT_FALSE(enabled_during);
  // A child window cannot own a dialog, so the top-level window above it becomes the owner and is
  // the one disabled. The log keeps the handle the caller passed, which is the child.
  EXPECT_EQ(dialog_owner, owner);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(kv::host::DialogSessions()[0].owner, inner);
}

TEST_F(UiModalTest, ScriptsAreChosenByModuleThenTemplateThenQueue) {
  // The result is captured by value because the script runs after ends_with has returned.
  auto ends_with = [](INT_PTR result) { return [result](HWND d) { EndDialog(d, result); }; };
  kv::host::QueueDialogScript(ends_with(3));
  kv::host::QueueDialogScript(ends_with(4));
  kv::host::SetDialogScript(MAKEINTRESOURCEW(IDD_SAMPLE), ends_with(1));
  // Now three sources fit the sample dialog: this script for module and template gives 2, the one
  // for the template in any module gives 1, and the queue would give 3. The most specific one
  // wins.
  kv::host::SetDialogScript(UiModule(), MAKEINTRESOURCEW(IDD_SAMPLE), ends_with(2));
  kv::host::SetDialogScript(UiModule(), u"PlainDlg", ends_with(9));
  EXPECT_EQ(RunForm(), 2);
  EXPECT_EQ(RunForm(u"PLAINDLG"), 9);  // names compare without regard to case
  // Still 2: a script set for a template stays in place after use, unlike a queued one.
  EXPECT_EQ(RunForm(), 2);
  // Drops the queue along with the registered scripts. Had the first 3 and 4 stayed, the last run
  // below would not come out as cancelled.
  kv::host::ClearDialogScripts();
  kv::host::QueueDialogScript(ends_with(3));
  kv::host::QueueDialogScript(ends_with(4));
  EXPECT_EQ(RunForm(), 3);
  EXPECT_EQ(RunForm(u"PLAINDLG"), 4);
  EXPECT_EQ(RunForm(), IDCANCEL);  // the queue is used up
}

TEST_F(UiModalTest, NestedSessionsRunTheirOwnScripts) {
  HWND outer = nullptr;
  kv::host::SetDialogScript(u"PLAINDLG", [&](HWND d) {
    // The outer dialog owns the inner one and waits for it.
    EXPECT_EQ(GetWindow(d, GW_OWNER), outer);
    EXPECT_FALSE(IsWindowEnabled(outer));
    EndDialog(d, 7);
  });
  // Runs first, although it is set second: it stores its handle for the inner script's checks, and
  // then opens the inner dialog from within its own session.
  kv::host::SetDialogScript(IDD_SAMPLE, [&](HWND d) {
    outer = d;
    const INT_PTR inner = DialogBoxParamW(UiModule(), u"PLAINDLG", d, FormProc, 0);
    // The inner call has returned, so its owner has to be usable again before the outer session
    // goes on.
    EXPECT_TRUE(IsWindowEnabled(d));
    EndDialog(d, inner + 1);
  });
  EXPECT_EQ(RunForm(), 8);
  const auto sessions = kv::host::DialogSessions();
  ASSERT_EQ(sessions.size(), 2u);
  // Sessions are listed in the order they end, so the inner one, at depth 2, comes first. Its 7
  // plus 1 gives the outer result 8.
  EXPECT_EQ(sessions[0].template_name, u"PLAINDLG");
  EXPECT_EQ(sessions[0].depth, 2);
  EXPECT_EQ(sessions[0].result, 7);
  EXPECT_EQ(sessions[1].template_id, IDD_SAMPLE);
  EXPECT_EQ(sessions[1].depth, 1);
  EXPECT_EQ(sessions[1].result, 8);
}

// Posts a message to itself while it initialises and notes when that arrives.
bool g_posted_seen = false;
INT_PTR CALLBACK PostingProc(HWND d, UINT m, WPARAM, LPARAM) {
  if (m == WM_INITDIALOG) {
    // Reset here, so a value left by an earlier dialog cannot satisfy the test.
    g_posted_seen = false;
    PostMessageW(d, WM_APP, 0, 0);
    return TRUE;
  }
  if (m == WM_APP) g_posted_seen = true;
  return FALSE;
}

TEST_F(UiModalTest, WhatInitialisationPostedIsHandledBeforeTheScript) {
  bool seen_by_script = false;
  kv::host::QueueDialogScript([&](HWND d) {
    // Copied when the script starts; reading the global after the call could not tell whether the
    // message came before or after the script.
    seen_by_script = g_posted_seen;
    EndDialog(d, 1);
  });
  EXPECT_EQ(DialogBoxParamW(UiModule(), MAKEINTRESOURCEW(IDD_SAMPLE), nullptr, PostingProc, 0), 1);
  EXPECT_TRUE(seen_by_script);
}

TEST_F(UiModalTest, QuitEndsTheSessionAndStaysQueued) {
  // The script ends without EndDialog; the quit message alone breaks the session, and the call
  // returns 0.
  kv::host::QueueDialogScript([](HWND) { PostQuitMessage(3); });
  EXPECT_EQ(RunForm(), 0);
  MSG m;
  // The modal loop has to put the quit message back with its exit code, so that the caller's own
  // loop can end too. Taking it here also clears it from the thread's queue.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(EndDialog(reinterpret_cast<HWND>(0x40), 1));
}

TEST_F(UiModalTest, MessageBoxAnswersByDefaultLikeAUserWhoDismissesIt) {
  // Cancel is the answer where the box has that button. Otherwise a lone OK gives IDOK, Yes/No
  // gives IDNO and Abort/Retry/Ignore gives IDABORT.
  struct Case {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, IDCANCEL},
      {MB_YESNO, IDNO},
      {MB_YESNOCANCEL, IDCANCEL},
      {MB_RETRYCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_CANCELTRYCONTINUE, IDCANCEL},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageBoxW(nullptr, u"t", u"c", c.type), c.answer) << c.type;
  SetLastError(0);
  EXPECT_EQ(MessageBoxW(nullptr, u"t", u"c", 7), 0);  // no such buttons
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(UiModalTest, MessageBoxScriptAndLog) {
  HWND owner = uitest::TopLevel();
  kv::host::QueueMessageBoxAnswer(IDYES);
  kv::host::QueueMessageBoxAnswer(IDRETRY);  // not a button of the next box
  EXPECT_EQ(MessageBoxW(owner, u"Replace it?", u"Quick Sets", MB_YESNO | MB_ICONQUESTION), IDYES);
  // The queued IDRETRY does not fit a Yes/No box, so the default IDNO is given instead of an
  // answer the caller could not expect.
  EXPECT_EQ(MessageBoxW(owner, u"Again?", u"Quick Sets", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxW(owner, u"Third", nullptr, MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "Caf\xE9", "8-bit", MB_OK), IDOK);  // the ANSI code page (1252)

  std::vector<std::u16string> asked;
  // A handler is asked before the queue: "take" gets its IDOK although IDCANCEL is queued.
  // Returning 0 means it has no answer for this box.
  kv::host::SetMessageBoxHandler([&](const kv::host::MessageBoxCall& call) {
    asked.push_back(call.text);
    return call.text == u"pass" ? 0 : IDOK;
  });
  kv::host::QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(MessageBoxW(nullptr, u"take", u"", MB_OKCANCEL), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"pass", u"", MB_OKCANCEL), IDCANCEL);  // the handler passed it on
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"take", u"pass"}));

  const auto log = kv::host::MessageBoxLog();
  // Four boxes before the handler was set and two after; those the handler answered are logged as
  // well.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].owner, owner);
  EXPECT_EQ(log[0].text, u"Replace it?");
  EXPECT_EQ(log[0].caption, u"Quick Sets");
  EXPECT_EQ(log[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(log[0].answer, IDYES);
  EXPECT_EQ(log[1].answer, IDNO);
  EXPECT_EQ(log[2].caption, u"Error");  // the system's caption for none
  EXPECT_EQ(log[3].text, u"Caf\u00E9");
}

TEST_F(UiModalTest, HelpCallsAreRecorded) {
  HWND w = uitest::TopLevel();
  // Pairs of control id and help id, ended by a pair of zeros. The 77s behind the end must not
  // turn up in the log.
  const DWORD ids[] = {892, static_cast<DWORD>(-1), 893, 15208, 0, 0, 77, 77};
  EXPECT_TRUE(WinHelpW(w, u"C:\\drv\\kvhelp.hlp", HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(ids)));
  EXPECT_TRUE(WinHelpW(w, u"C:\\drv\\kvhelp.hlp", HELP_CONTEXT, 42));
  const auto winhelp = kv::host::WinHelpLog();
  ASSERT_EQ(winhelp.size(), 2u);
  EXPECT_EQ(winhelp[0].command, static_cast<UINT>(HELP_WM_HELP));
  EXPECT_EQ(winhelp[0].ids, (std::vector<std::pair<DWORD, DWORD>>{{892, static_cast<DWORD>(-1)}, {893, 15208}}));
  EXPECT_EQ(winhelp[1].data, 42u);
  // For HELP_CONTEXT the data is a plain number, so it must not be read as a pointer to pairs.
  EXPECT_TRUE(winhelp[1].ids.empty());

  // HTML Help is reached as programs reach it: from its module, at run time.
  HMODULE hh = LoadLibraryW(u"hhctrl.ocx");
  ASSERT_NE(hh, nullptr);
  auto html_help = reinterpret_cast<PFN_HTMLHELPW>(GetProcAddress(hh, "HtmlHelpW"));
  ASSERT_NE(html_help, nullptr);
  HH_POPUP popup{};
  popup.cbStruct = sizeof popup;
  popup.idString = 4711;
  popup.pszText = u"";
  popup.pt = POINT{300, 200};
  popup.clrForeground = static_cast<COLORREF>(-1);
  popup.clrBackground = 0x00EEFFFF;
  popup.rcMargins = RECT{-1, -1, -1, -1};
  popup.pszFont = u"Arial, 10, ,";
  HWND shown = html_help(w, u"C:\\drv\\kvhelp.chm::/common elements.txt", HH_DISPLAY_TEXT_POPUP,
                         reinterpret_cast<DWORD_PTR>(&popup));
  EXPECT_TRUE(IsWindow(shown));
  EXPECT_EQ(html_help(nullptr, nullptr, HH_CLOSE_ALL, 0), nullptr);
  const auto html = kv::host::HtmlHelpLog();
  ASSERT_EQ(html.size(), 2u);
  EXPECT_EQ(html[0].caller, w);
  EXPECT_EQ(html[0].file, u"C:\\drv\\kvhelp.chm::/common elements.txt");
  ASSERT_TRUE(html[0].has_popup);
  // The size of HH_POPUP in a 64-bit build, where the handle and both string pointers take 8 bytes
  // each and the padding that aligns them counts too.
  EXPECT_EQ(html[0].popup_size, 72);
  EXPECT_EQ(html[0].popup_string_id, 4711u);
  EXPECT_EQ(html[0].popup_point.x, 300);
  EXPECT_EQ(html[0].popup_background, 0x00EEFFFFu);
  EXPECT_EQ(html[0].popup_margins, (RECT{-1, -1, -1, -1}));
  EXPECT_EQ(html[0].popup_font, u"Arial, 10, ,");
  // The closing call is logged like the first, although it returned null and named neither a
  // window nor a file.
  EXPECT_EQ(html[1].command, static_cast<UINT>(HH_CLOSE_ALL));
  // html_help points into this module, so it must not be called from here on.
  FreeLibrary(hh);
}

}  // namespace
