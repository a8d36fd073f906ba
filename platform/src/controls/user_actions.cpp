// The host's hands on the controls: what a user's mouse and keys do.
#include "controls_internal.h"
#include "platform/host/ui_user.h"

namespace kv::controls {

namespace {

std::u16string ClassOf(HWND hwnd) {
  WCHAR name[64] = {};
  const int n = GetClassNameW(hwnd, name, 64);
  return ui::FoldName(std::u16string(name, static_cast<size_t>(n > 0 ? n : 0)));
}

bool Is(HWND hwnd, LPCWSTR cls) { return ClassOf(hwnd) == ui::FoldName(cls); }

// A user reaches only what is shown and enabled.
bool Reachable(HWND hwnd) { return IsWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

bool Choose(HWND control, const ChooseEntryRecord& choice) {
  if (!Reachable(control)) return false;
  if (!Is(control, WC_COMBOBOXW) && !Is(control, WC_COMBOBOXEXW) && !Is(control, WC_LISTBOXW)) return false;
  return UserAct(control, kUserChoose, &choice) != 0;
}

// The edit that takes a user's typing in the control.
HWND TypingTarget(HWND control) {
  if (Is(control, WC_EDITW)) return control;
  if (Is(control, WC_COMBOBOXEXW)) control = reinterpret_cast<HWND>(SendMessageW(control, CBEM_GETCOMBOCONTROL, 0, 0));
  if (Is(control, WC_COMBOBOXW)) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(control, &info) && info.hwndItem != control) return info.hwndItem;
  }
  return nullptr;
}

}  // namespace

}  // namespace kv::controls

using namespace kv::controls;

bool kv::host::ClickControl(HWND control) {
  if (!Reachable(control)) return false;
  if (Is(control, WC_BUTTONW)) {
    if ((StyleOf(control) & BS_TYPEMASK) == BS_GROUPBOX) return false;
    SendMessageW(control, BM_CLICK, 0, 0);
    return true;
  }
  const RECT client = ClientOf(control);
  const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (IsWindow(control)) SendMessageW(control, WM_LBUTTONUP, 0, at);
  return true;
}

bool kv::host::ClickControl(HWND dialog, int id) { return ClickControl(GetDlgItem(dialog, id)); }

bool kv::host::ChooseEntry(HWND control, int index) {
  ChooseEntryRecord choice;
  choice.index = index;
  return Choose(control, choice);
}

bool kv::host::ChooseEntry(HWND dialog, int id, int index) { return ChooseEntry(GetDlgItem(dialog, id), index); }

bool kv::host::ChooseEntryByText(HWND control, std::u16string_view text) {
  ChooseEntryRecord choice;
  choice.by_text = true;
  choice.text = text;
  return Choose(control, choice);
}

bool kv::host::ChooseEntryByText(HWND dialog, int id, std::u16string_view text) {
  return ChooseEntryByText(GetDlgItem(dialog, id), text);
}

bool kv::host::TypeText(HWND control, std::u16string_view text, bool replace) {
  if (!Reachable(control)) return false;
  HWND edit = TypingTarget(control);
  if (!edit || !Reachable(edit) || (StyleOf(edit) & ES_READONLY)) return false;
  SetFocus(edit);
  if (replace) SendMessageW(edit, EM_SETSEL, 0, -1);
  for (char16_t c : text) {
    if (!IsWindow(edit)) break;
    SendMessageW(edit, WM_CHAR, c, 1);
  }
  return true;
}

bool kv::host::TypeText(HWND dialog, int id, std::u16string_view text, bool replace) {
  return TypeText(GetDlgItem(dialog, id), text, replace);
}

bool kv::host::MoveTrackbar(HWND control, int position) {
  if (!Reachable(control) || !Is(control, TRACKBAR_CLASSW)) return false;
  return UserAct(control, kUserTrackTo, &position) != 0;
}

bool kv::host::MoveTrackbar(HWND dialog, int id, int position) { return MoveTrackbar(GetDlgItem(dialog, id), position); }

bool kv::host::StepTrackbar(HWND control, int code) {
  if (!Reachable(control) || !Is(control, TRACKBAR_CLASSW)) return false;
  return UserAct(control, kUserStep, &code) != 0;
}

bool kv::host::ClickUpDown(HWND control, int steps) {
  if (!Reachable(control) || !Is(control, UPDOWN_CLASSW)) return false;
  return UserAct(control, kUserUpDown, &steps) != 0;
}

bool kv::host::ClickUpDown(HWND dialog, int id, int steps) { return ClickUpDown(GetDlgItem(dialog, id), steps); }

bool kv::host::ScrollByUser(HWND control, int code, int thumb) {
  if (!Reachable(control) || !Is(control, WC_SCROLLBARW)) return false;
  const int step[2] = {code, thumb};
  return UserAct(control, kUserStep, step) != 0;
}

bool kv::host::SelectTreeItem(HWND control, std::u16string_view text) {
  if (!Reachable(control) || !Is(control, WC_TREEVIEWW)) return false;
  FindEntry find;
  find.text = text;
  UserAct(control, kUserFindEntry, &find);
  if (!find.item) return false;
  return SendMessageW(control, UserActionMessage(), kUserSelectItem, reinterpret_cast<LPARAM>(find.item)) != 0;
}

bool kv::host::SelectTreeItem(HWND dialog, int id, std::u16string_view text) {
  return SelectTreeItem(GetDlgItem(dialog, id), text);
}

bool kv::host::PressKey(HWND dialog, UINT key) {
  if (!IsWindow(dialog)) return false;
  for (UINT message : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_KEYUP)}) {
    HWND focus = GetFocus();
    MSG m{};
    m.hwnd = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
    m.message = message;
    m.wParam = key;
    m.lParam = message == WM_KEYUP ? static_cast<LPARAM>(0xC0000001) : 1;
    if (!IsDialogMessageW(dialog, &m)) DispatchMessageW(&m);
    if (!IsWindow(dialog)) break;
  }
  return true;
}
