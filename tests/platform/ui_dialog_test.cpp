// Dialogs from the test module's templates: controls, initialisation, the dialog
// procedure's answers, items by id, the keyboard and dialog units.
#include "tests/platform/ui_test_support.h"

namespace {

using uitest::Journal;
using uitest::RectIn;
using uitest::UiModule;

// Opens dialogs through Sample and compares what the window calls report with fixed handles, texts
// and pixels; a few modal runs cover templates that are not found or lie in memory.
// RecordingDlgProc puts each message it gets into the Journal, and Journal::Take hands the list
// over and empties it. A test therefore calls Take just before the action it watches, so that
// creation messages do not mix in. g_init_answer is shared by the tests and has to be TRUE again
// when one ends, because the keyboard test starts from the focus that answer gives.
class UiDialogTest : public uitest::UiTest {};

// A variable rather than a constant, so that one procedure serves both passes of the focus test.
INT_PTR g_init_answer = TRUE;
// The message is stored before the answer is chosen, so the journal keeps the order of arrival.
// FALSE for the rest means not handled: Enter, Escape and Tab get the dialog manager's own
// treatment, and no command closes the dialog.
INT_PTR CALLBACK RecordingDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) {
  Journal::Add(uitest::Seen{d, m, w, l, 0});
  return m == WM_INITDIALOG ? g_init_answer : FALSE;
}

// Modeless: the call returns with the dialog still open, and by then WM_INITDIALOG is in the
// journal with param as its lParam.
HWND Sample(LPARAM param = 0, HWND parent = nullptr) {
  return CreateDialogParamW(UiModule(), MAKEINTRESOURCEW(IDD_SAMPLE), parent, RecordingDlgProc, param);
}

// The zeroed buffer gives an empty string if the call fails; a name beyond 63 characters would be
// cut.
std::u16string ClassOf(HWND h) {
  WCHAR name[64] = {};
  GetClassNameW(h, name, 64);
  return name;
}

TEST_F(UiDialogTest, ControlsComeFromTheTemplateInPixels) {
  HWND d = Sample();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(kv::host::WindowText(d), u"Sample");
  EXPECT_EQ(ClassOf(d), u"#32770");
  RECT r;
  GetClientRect(d, &r);
  // A horizontal unit is 6/4 of a pixel and a vertical one 13/8: 200 * 6 / 4 = 300 and 120 * 13 /
  // 8 = 195.
  EXPECT_EQ(r, (RECT{0, 0, 300, 195}));  // 200 x 120 dialog units
  const DWORD ex = static_cast<DWORD>(GetWindowLongW(d, GWL_EXSTYLE));
  EXPECT_TRUE(ex & WS_EX_DLGMODALFRAME);
  EXPECT_TRUE(ex & WS_EX_CONTEXTHELP);

  // The mask picks the style bits to compare. Types such as SS_LEFT and BS_PUSHBUTTON are 0, so
  // testing for a set bit would prove nothing; the whole type field has to equal the value.
  struct Row {
    int id;
    std::u16string cls;
    std::u16string text;
    DWORD mask, value;
    RECT pixels;
  } rows[] = {
      {IDC_NAME_LABEL, u"Static", u"&Name:", SS_TYPEMASK, SS_LEFT, {11, 15, 71, 28}},
      {IDC_NAME, u"Edit", u"", ES_AUTOHSCROLL | WS_TABSTOP, ES_AUTOHSCROLL | WS_TABSTOP, {75, 11, 225, 34}},
      {IDC_CHECK, u"Button", u"Check", BS_TYPEMASK, BS_AUTOCHECKBOX, {11, 46, 101, 62}},
      {IDC_SLIDER, u"msctls_trackbar32", u"", TBS_AUTOTICKS | WS_TABSTOP, TBS_AUTOTICKS | WS_TABSTOP, {11, 124, 161, 148}},
      {IDC_NUMBER, u"Edit", u"", ES_NUMBER, ES_NUMBER, {180, 94, 240, 117}},
      {IDC_ICON_STATIC, u"Static", u"", SS_TYPEMASK, SS_ICON, {255, 11, 255, 11}},  // an icon takes its own size
      {IDOK, u"Button", u"OK", BS_TYPEMASK, BS_DEFPUSHBUTTON, {129, 161, 204, 184}},
      {IDCANCEL, u"Button", u"Cancel", BS_TYPEMASK, BS_PUSHBUTTON, {215, 161, 290, 184}},
  };
  for (const Row& row : rows) {
    HWND c = GetDlgItem(d, row.id);
    ASSERT_NE(c, nullptr) << row.id;
    EXPECT_EQ(ClassOf(c), row.cls) << row.id;
    EXPECT_EQ(kv::host::WindowText(c), row.text) << row.id;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE)) << row.id;
    EXPECT_EQ(style & row.mask, row.value) << row.id;
    EXPECT_EQ(RectIn(d, c), row.pixels) << row.id;
  }
  // Without an owner the template's position is on the screen.
  GetWindowRect(d, &r);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 33);
}

TEST_F(UiDialogTest, FontThenInitDialogWithTheParameterAndTheFirstTabStop) {
  for (INT_PTR answer : {TRUE, FALSE}) {
    g_init_answer = answer;
    // Drops what the previous pass or the fixture left, so the two messages found below belong to
    // this dialog.
    Journal::Take();
    HWND d = Sample(0x5150);
    ASSERT_NE(d, nullptr);
    HWND name = GetDlgItem(d, IDC_NAME);
    std::vector<uitest::Seen> seen;
    for (const auto& s : Journal::Take()) {
      if (s.msg == WM_SETFONT || s.msg == WM_INITDIALOG) seen.push_back(s);
    }
    // The font has to arrive before WM_INITDIALOG, so that a procedure that measures or fills
    // controls there already works with the final font.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_SETFONT));
    EXPECT_EQ(seen[1].lparam, 0x5150);
    EXPECT_EQ(seen[1].wparam, reinterpret_cast<WPARAM>(name));
    // TRUE lets the dialog manager give the focus to that control.
    EXPECT_EQ(GetFocus(), answer ? name : nullptr);

    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0));
    // The same handle, not just an equal font: the control shares the one its dialog got.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(name, WM_GETFONT, 0, 0)), font);
    auto info = kv::host::DescribeUiObject(font);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->face, u"MS Shell Dlg");
    EXPECT_EQ(info->points, 8);
    EXPECT_EQ(info->weight, 400);
    // Destroyed inside the loop so that the focus goes with it; otherwise the FALSE pass could
    // find the focus still on the first dialog's edit.
    DestroyWindow(d);
  }
  // The other tests expect the focus on the first tab stop, so the shared answer goes back.
  g_init_answer = TRUE;
}

TEST_F(UiDialogTest, OwnedDialogsAndPagesArePlacedOnTheirWindows) {
  HWND owner = uitest::TopLevel();  // at 100, 50, without a frame
  HWND d = Sample(0, owner);
  RECT r;
  GetWindowRect(d, &r);
  // The owner's corner plus the offsets the unowned dialog has on the screen: 100 + 15 and 50 +
  // 33.
  EXPECT_EQ(r.left, 115);
  EXPECT_EQ(r.top, 83);
  EXPECT_EQ(GetWindow(d, GW_OWNER), owner);

  HWND page = CreateDialogParamW(UiModule(), MAKEINTRESOURCEW(IDD_PAGE), d, RecordingDlgProc, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GetParent(page), d);
  // This style lets the tab search go into the page, which TabAndGroupOrder relies on.
  EXPECT_TRUE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  // A page sits in its parent's client area and has no frame, so its rectangle is the template's
  // 120 x 40 units: 180 x 65 pixels.
  EXPECT_EQ(RectIn(d, page), (RECT{0, 0, 180, 65}));
}

TEST_F(UiDialogTest, TheStandardFormByNameAndTemplatesByNumberString) {
  // The lower-case spelling is deliberate: the lookup by name must not depend on case.
  HWND d = CreateDialogParamW(UiModule(), u"plaindlg", nullptr, RecordingDlgProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(kv::host::WindowText(d), u"Plain");
  EXPECT_EQ(kv::host::ControlText(d, IDC_LABEL), u"Label");
  EXPECT_EQ(ClassOf(GetDlgItem(d, IDC_GO)), u"Button");
  EXPECT_EQ(RectIn(d, GetDlgItem(d, IDC_GO)), (RECT{8, 33, 68, 56}));
  // A string of # and decimal digits stands for the numeric id, here template 100.
  EXPECT_NE(CreateDialogParamW(UiModule(), u"#100", nullptr, RecordingDlgProc, 0), nullptr);
}

TEST_F(UiDialogTest, MissingTemplatesSayWhatIsMissing) {
  HMODULE other = LoadLibraryW(kvtest::BuiltModuleW("KVTESTMOD.DLL").c_str());  // no dialogs at all
  ASSERT_NE(other, nullptr);
  // A module that has dialogs but not this one reports the name as missing; a module without any
  // dialog reports the type.
  struct Case {
    HMODULE module;
    LPCWSTR name;
    DWORD error;
  } cases[] = {
      {UiModule(), MAKEINTRESOURCEW(IDD_MISSING), ERROR_RESOURCE_NAME_NOT_FOUND},
      {UiModule(), u"NOSUCHDIALOG", ERROR_RESOURCE_NAME_NOT_FOUND},
      {other, MAKEINTRESOURCEW(IDD_SAMPLE), ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // Cleared before both calls, so that each has to set the error itself and cannot pass on the
    // other's. The failure values differ too: null for the modeless call, -1 for the modal one.
    SetLastError(0);
    EXPECT_EQ(CreateDialogParamW(c.module, c.name, nullptr, RecordingDlgProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    SetLastError(0);
    EXPECT_EQ(DialogBoxParamW(c.module, c.name, nullptr, RecordingDlgProc, 0), -1);
    EXPECT_EQ(GetLastError(), c.error);
  }
  const auto sessions = kv::host::DialogSessions();
  // Six calls give three sessions: the modal runs are logged even when they fail, the modeless
  // ones are not.
  ASSERT_EQ(sessions.size(), 3u);
  EXPECT_EQ(sessions[0].template_id, IDD_MISSING);
  EXPECT_EQ(sessions[1].template_name, u"NOSUCHDIALOG");
  for (const auto& s : sessions) EXPECT_EQ(s.result, -1);
  FreeLibrary(other);
}

TEST_F(UiDialogTest, DialogItemIntegers) {
  HWND d = Sample();
  // Blanks around the number are accepted, and a minus when reading signed; a plus, trailing
  // letters, a lone minus and an empty text are refused. The limits are those of 32 bits, so
  // 4294967295 passes as unsigned while 2147483648 fails as signed. A refused text gives 0, so the
  // flag alone tells it from a real 0.
  struct Case {
    std::u16string text;
    BOOL is_signed;
    UINT value;
    BOOL translated;
  } cases[] = {
      {u"42", FALSE, 42, TRUE},
      {u"  -17 ", TRUE, static_cast<UINT>(-17), TRUE},
      {u"-17", FALSE, 0, FALSE},
      {u"4294967295", FALSE, 0xFFFFFFFFu, TRUE},
      {u"4294967296", FALSE, 0, FALSE},
      {u"2147483647", TRUE, 0x7FFFFFFFu, TRUE},
      {u"2147483648", TRUE, 0, FALSE},
      {u"-2147483648", TRUE, 0x80000000u, TRUE},
      {u"12abc", FALSE, 0, FALSE},
      {u"+5", TRUE, 0, FALSE},
      {u"-", TRUE, 0, FALSE},
      {u"", FALSE, 0, FALSE},
  };
  for (const auto& c : cases) {
    SetDlgItemTextW(d, IDC_NUMBER, c.text.c_str());
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched fails
    // the check.
    BOOL translated = !c.translated;
    EXPECT_EQ(GetDlgItemInt(d, IDC_NUMBER, &translated, c.is_signed), c.value) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(translated, c.translated) << std::string(c.text.begin(), c.text.end());
  }
  EXPECT_TRUE(SetDlgItemInt(d, IDC_NUMBER, static_cast<UINT>(-5), TRUE));
  EXPECT_EQ(kv::host::ControlText(d, IDC_NUMBER), u"-5");
  // The same bits written as unsigned: 4294967296 - 5 = 4294967291.
  SetDlgItemInt(d, IDC_NUMBER, static_cast<UINT>(-5), FALSE);
  EXPECT_EQ(kv::host::ControlText(d, IDC_NUMBER), u"4294967291");
  BOOL translated = TRUE;
  EXPECT_EQ(GetDlgItemInt(d, 9999, &translated, FALSE), 0u);
  EXPECT_FALSE(translated);
  EXPECT_FALSE(SetDlgItemInt(d, 9999, 1, FALSE));
  // Filled beforehand, so the terminator checked below has to come from the call: a missing item
  // gives length 0 and an empty string, not the old contents.
  WCHAR text[8] = u"xxx";
  EXPECT_EQ(GetDlgItemTextW(d, 9999, text, 8), 0u);
  EXPECT_EQ(text[0], 0);
}

TEST_F(UiDialogTest, CheckStatesThroughTheButtons) {
  HWND d = Sample();
  EXPECT_TRUE(CheckDlgButton(d, IDC_CHECK, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_CHECK), static_cast<UINT>(BST_CHECKED));
  // The second round matters most: choosing IDC_RADIO3 has to clear the IDC_RADIO2 set in the
  // first.
  for (int chosen : {IDC_RADIO2, IDC_RADIO3}) {
    EXPECT_TRUE(CheckRadioButton(d, IDC_RADIO1, IDC_RADIO3, chosen));
    for (int id : {IDC_RADIO1, IDC_RADIO2, IDC_RADIO3}) {
      EXPECT_EQ(IsDlgButtonChecked(d, id), id == chosen ? 1u : 0u) << chosen << " " << id;
    }
  }
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_CHECK), static_cast<UINT>(BST_CHECKED));  // outside the range
  EXPECT_FALSE(CheckDlgButton(d, 9999, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(d, 9999), 0u);
}

// Covers the ways a dialog procedure can answer. TRUE means handled, and the sender gets what was
// stored in DWLP_MSGRESULT; for WM_CTLCOLORDLG the return value goes to the sender directly; FALSE
// hands the message to the dialog manager, and a stored result is dropped.
INT_PTR CALLBACK AnsweringProc(HWND d, UINT m, WPARAM, LPARAM l) {
  switch (m) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(d, DWLP_USER, l);
      return TRUE;
    case WM_NOTIFY:
      SetWindowLongPtrW(d, DWLP_MSGRESULT, 77);
      return TRUE;
    case WM_CTLCOLORDLG:
      return 0x1234;  // the brush itself is the answer
    case WM_APP:
      return TRUE;  // handled, no result set
    case WM_APP + 1:
      SetWindowLongPtrW(d, DWLP_MSGRESULT, 5);
      return FALSE;  // not handled after all
    default:
      return FALSE;
  }
}

TEST_F(UiDialogTest, TheDialogProceduresAnswersAndWindowData) {
  HWND d = CreateDialogParamW(UiModule(), MAKEINTRESOURCEW(IDD_SAMPLE), nullptr, AnsweringProc, 0xBEEF);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(d, DWLP_USER), 0xBEEF);
  EXPECT_EQ(GetWindowLongPtrW(d, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(AnsweringProc));
  NMHDR header{};
  EXPECT_EQ(SendMessageW(d, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 77);
  EXPECT_EQ(SendMessageW(d, WM_CTLCOLORDLG, 0, 0), 0x1234);
  // The 77 stored for WM_NOTIFY must not show up here: the result is back at 0 for a new message.
  EXPECT_EQ(SendMessageW(d, WM_APP, 0, 0), 0);
  EXPECT_EQ(SendMessageW(d, WM_APP + 1, 0, 0), 0);
  // Not handled: the dialog manager answers, here with the default push button.
  EXPECT_EQ(SendMessageW(d, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
}

TEST_F(UiDialogTest, EnterEscapeTabAndCloseAsTheDialogManagerHandlesThem) {
  HWND d = Sample();
  HWND ok = GetDlgItem(d, IDOK);
  HWND cancel = GetDlgItem(d, IDCANCEL);
  // Takes the whole journal and keeps the commands, so a second call sees just what happened since
  // the first.
  auto commands = [] {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const auto& s : Journal::Take()) {
      if (s.msg == WM_COMMAND) out.emplace_back(s.wparam, s.lparam);
    }
    return out;
  };
  using Commands = std::vector<std::pair<WPARAM, LPARAM>>;
  // The id is in the low word and BN_CLICKED in the high word; lParam is the button's handle, as
  // if the button had been clicked with the mouse.
  const auto click = [](int id, HWND h) {
    return std::make_pair(MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(h));
  };
  ASSERT_EQ(GetFocus(), GetDlgItem(d, IDC_NAME));
  Journal::Take();
  // The edit has the focus, so Enter goes to the default button, OK.
  kv::host::PressEnter(d);
  EXPECT_EQ(commands(), (Commands{click(IDOK, ok)}));

  SetFocus(cancel);  // a focused push button takes Enter
  Journal::Take();   // the edit's EN_KILLFOCUS
  kv::host::PressEnter(d);
  EXPECT_EQ(commands(), (Commands{click(IDCANCEL, cancel)}));

  SetFocus(GetDlgItem(d, IDC_NAME));
  // Moves the default from OK to Cancel, so Enter in the edit now gives IDCANCEL.
  SendMessageW(d, DM_SETDEFID, IDCANCEL, 0);
  Journal::Take();
  kv::host::PressEnter(d);
  EnableWindow(cancel, FALSE);
  kv::host::PressEnter(d);  // a disabled default button does nothing
  kv::host::PressEscape(d);
  EnableWindow(cancel, TRUE);
  kv::host::PressEscape(d);
  // Two commands from four key presses: the Enter and the Escape made while Cancel was disabled
  // give nothing.
  EXPECT_EQ(commands(), (Commands{click(IDCANCEL, cancel), click(IDCANCEL, cancel)}));

  // The close box posts Cancel.
  kv::host::CloseWindowByUser(d);
  EXPECT_TRUE(commands().empty());
  // The command was posted, not sent, so it reaches the procedure when the queue is pumped.
  kv::host::PumpMessages();
  EXPECT_EQ(commands(), (Commands{click(IDCANCEL, cancel)}));
  EXPECT_TRUE(IsWindow(d));

  MSG tab{};
  tab.hwnd = GetFocus();
  tab.message = WM_KEYDOWN;
  tab.wParam = VK_TAB;
  // IsDialogMessageW uses up the Tab and moves the focus itself; a message for a window outside
  // the dialog is refused below, and the caller's loop would dispatch it.
  EXPECT_TRUE(IsDialogMessageW(d, &tab));
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_CHECK));
  MSG foreign{};
  foreign.hwnd = uitest::TopLevel();
  foreign.message = WM_KEYDOWN;
  EXPECT_FALSE(IsDialogMessageW(d, &foreign));
}

TEST_F(UiDialogTest, TabAndGroupOrder) {
  HWND d = Sample();
  auto item = [d](int id) { return GetDlgItem(d, id); };
  EXPECT_EQ(GetNextDlgTabItem(d, item(IDC_NAME), FALSE), item(IDC_CHECK));
  EXPECT_EQ(GetNextDlgTabItem(d, item(IDC_NAME), TRUE), item(IDCANCEL));  // cyclic
  // With no starting control the search begins at the first tab stop; the label before the edit is
  // passed over.
  EXPECT_EQ(GetNextDlgTabItem(d, nullptr, FALSE), item(IDC_NAME));
  EnableWindow(item(IDC_CHECK), FALSE);
  EXPECT_EQ(GetNextDlgTabItem(d, item(IDC_NAME), FALSE), item(IDC_RADIO1));
  EnableWindow(item(IDC_CHECK), TRUE);

  // The radio buttons make one group; the combo box starts the next one.
  EXPECT_EQ(GetNextDlgGroupItem(d, item(IDC_RADIO1), FALSE), item(IDC_RADIO2));
  // The group wraps within itself: after the last radio button comes the first, not the combo box.
  EXPECT_EQ(GetNextDlgGroupItem(d, item(IDC_RADIO3), FALSE), item(IDC_RADIO1));
  EXPECT_EQ(GetNextDlgGroupItem(d, item(IDC_RADIO1), TRUE), item(IDC_RADIO3));

  // The controls of a page join the tab order of the dialog that holds it.
  HWND page = CreateDialogParamW(UiModule(), MAKEINTRESOURCEW(IDD_PAGE), d, RecordingDlgProc, 0);
  // Controls in a hidden page are skipped by the tab search, so the page has to be shown first.
  ShowWindow(page, SW_SHOW);
  HWND page_edit = GetDlgItem(page, IDC_PAGE_EDIT);
  // The page was created last, so its controls follow Cancel, and after its button the order wraps
  // to the dialog's first edit.
  EXPECT_EQ(GetNextDlgTabItem(d, item(IDCANCEL), FALSE), page_edit);
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(page, IDC_PAGE_BUTTON), FALSE), item(IDC_NAME));
}

// An in-memory template in the standard form: a dialog with one push button.
std::vector<WORD> PlainTemplate() {
  // Built from 16-bit words, the unit of the format. The style has no DS_SETFONT, so no font size
  // or face follows the title.
  std::vector<WORD> t;
  // The low word goes first, which is how a DWORD lies in memory on a little-endian machine.
  auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  dword(WS_POPUP | WS_CAPTION);  // style
  dword(0);                      // extended style
  t.insert(t.end(), {1, 0, 0, 80, 40});  // one item; x, y, cx, cy
  t.insert(t.end(), {0, 0});             // no menu, the dialog class
  for (char16_t c : std::u16string(u"Mem")) t.push_back(c);
  t.push_back(0);
  // The header takes 11 words and the title with its terminator 4, which makes 15; one word of
  // padding puts the item at word 16, byte 32.
  if (t.size() % 2) t.push_back(0);  // items start on a 32-bit boundary
  dword(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
  dword(0);
  // Position, size and id, then the class: 0xFFFF says that a number follows instead of a name,
  // and 0x0080 is the button class.
  t.insert(t.end(), {4, 4, 40, 14, IDOK, 0xFFFF, 0x0080});
  for (char16_t c : std::u16string(u"OK")) t.push_back(c);
  t.insert(t.end(), {0, 0});  // end of the title, no creation data
  return t;
}

TEST_F(UiDialogTest, InMemoryTemplates) {
  const auto t = PlainTemplate();
  // Points into the vector's storage, so t has to stay alive and unchanged for both dialogs.
  const auto* tmpl = reinterpret_cast<LPCDLGTEMPLATEW>(t.data());
  HWND d = CreateDialogIndirectParamW(nullptr, tmpl, nullptr, RecordingDlgProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(kv::host::WindowText(d), u"Mem");
  EXPECT_EQ(kv::host::ControlText(d, IDOK), u"OK");
  EXPECT_EQ(ClassOf(GetDlgItem(d, IDOK)), u"Button");
  // The template has no default push button, so Enter falls back to IDOK.
  kv::host::QueueDialogScript([](HWND dialog) { kv::host::PressEnter(dialog); });
  // The procedure ignores IDOK, so the session ends as cancelled.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, tmpl, nullptr, RecordingDlgProc, 0), IDCANCEL);
  const auto sessions = kv::host::DialogSessions();
  // One session, although two dialogs were created: the modeless one is not logged. A template
  // passed by address has neither number nor name to record.
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].template_id, 0);
  EXPECT_TRUE(sessions[0].template_name.empty());
  EXPECT_TRUE(sessions[0].scripted);
}

TEST_F(UiDialogTest, DialogUnitsUseOneMapping) {
  HWND d = Sample();
  // Worked through: 7 * 6 / 4 = 10.5 becomes 11, 9 * 13 / 8 = 14.625 becomes 15, and -3 * 13 / 8 =
  // -4.875 becomes -5.
  struct Case {
    RECT dlu, pixels;
  } cases[] = {
      {{0, 0, 4, 8}, {0, 0, 6, 13}},
      {{7, 9, 50, 14}, {11, 15, 75, 23}},  // halves round away from zero
      {{-2, -3, 1, 1}, {-3, -5, 2, 2}},
  };
  for (const auto& c : cases) {
    // The call converts in place, so it gets a copy of the table's rectangle.
    RECT r = c.dlu;
    EXPECT_TRUE(MapDialogRect(d, &r));
    EXPECT_EQ(r, c.pixels);
  }
}

}  // namespace
