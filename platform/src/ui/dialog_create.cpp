// Dialogs from templates, the dialog procedure's defaults and dialog units.
#include <cstring>

#include "ui/dialog_template.h"
#include "platform/lasterror.h"
#include "platform/resources.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

// The resource compiler writes class names in capitals; a class that nobody has
// registered yet keeps the spelling its registration will have.
constexpr const char16_t* kKnownClasses[] = {
    u"Button",           u"Edit",           u"Static",          u"ListBox",           u"ScrollBar",
    u"ComboBox",         u"ComboLBox",      u"msctls_trackbar32", u"msctls_updown32", u"msctls_progress32",
    u"msctls_hotkey32",  u"msctls_statusbar32", u"SysTreeView32", u"SysListView32",   u"SysHeader32",
    u"SysTabControl32",  u"ComboBoxEx32",   u"tooltips_class32", u"SysLink",          u"SysAnimate32",
    u"SysDateTimePick32", u"SysMonthCal32", u"SysIPAddress32",  u"ToolbarWindow32",   u"ReBarWindow32",
    u"RichEdit20W",      u"RICHEDIT50W",
};

// Both sides are folded before comparing, and a match returns the table's spelling instead of the
// caller's.
std::u16string RegisteredSpelling(const std::u16string& name) {
  const std::u16string folded = FoldName(name);
  for (const char16_t* known : kKnownClasses) {
    if (FoldName(known) == folded) return known;
  }
  // A name outside the table keeps the spelling of the template.
  return name;
}

// With 8-byte pointers the three slots start at 0, 8 and 16 and end at 24, so half of this is
// spare.
constexpr size_t kDialogExtra = 48;  // DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER and room

// Callers hold the lock. A slot outside the extra bytes reads as zero, so a window without dialog
// bytes simply has a null procedure.
template <class T>
T ReadExtraLocked(const Window& w, int index) {
  T value{};
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. An
  // 8-byte value at index 8 needs at least 16 extra bytes.
  if (index >= 0 && static_cast<size_t>(index) + sizeof(T) <= w.extra.size()) {
    std::memcpy(&value, w.extra.data() + index, sizeof(T));
  }
  return value;
}

// A write that does not fit is dropped silently. DefDlgProcW relies on this for messages that
// arrive before CreateDialogFromTemplate has sized the extra bytes.
template <class T>
void WriteExtraLocked(Window& w, int index, T value) {
  if (index >= 0 && static_cast<size_t>(index) + sizeof(T) <= w.extra.size()) {
    std::memcpy(w.extra.data() + index, &value, sizeof(T));
  }
}

// Gives a control the focus as the dialog manager does: an edit's text is selected.
void FocusControl(HWND control) {
  // Callers pass on what GetNextDlgTabItem found, which is null when no control can take the
  // focus.
  if (!control) return;
  SetFocus(control);
  if (Send(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) Send(control, EM_SETSEL, 0, -1);
}

// The position of a top-level dialog in screen coordinates.
POINT PlaceTopLevel(const DialogTemplate& t, HWND owner, int width, int height) {
  if (t.style & (DS_CENTER | DS_CENTERMOUSE)) {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // On a work area from 0 to 1920 a dialog 400 wide lands at 760; one 2000 wide starts at -40,
    // past the left edge.
    return POINT{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
  }
  POINT p{DluToPixelsX(t.x), DluToPixelsY(t.y)};
  // Without DS_ABSALIGN the template's position counts from the owner's client area; with no owner
  // it already is a screen position.
  if (owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &p);
  return p;
}

// Goes by what the children answer now, not by default_id, so it also finds a default button that
// came from the template's styles.
HWND DefaultButton(HWND dialog) {
  for (HWND child : SnapshotChildren(dialog)) {
    if (Send(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return child;
  }
  return nullptr;
}

// Reached from DefDlgProcW when the dialog has no procedure or its procedure answered zero.
LRESULT DialogDefaults(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      // The dialog's procedure may choose the brush; the face colour otherwise.
      HBRUSH brush = reinterpret_cast<HBRUSH>(
          Send(dialog, WM_CTLCOLORDLG, wparam, reinterpret_cast<LPARAM>(dialog)));
      // WM_CTLCOLORDLG is among the messages of IsDialogResultMessage, so a brush returned by the
      // procedure arrives here as the answer itself and not through DWLP_MSGRESULT.
      if (!brush) brush = GetSysColorBrush(COLOR_3DFACE);
      EraseBackground(dialog, reinterpret_cast<HDC>(wparam), brush);
      return 1;
    }
    case WM_SETFOCUS: {
      HWND target = nullptr;
      {
        // The lock covers only the lookup and is released before the focus moves, because that
        // sends messages.
        Guard g(Lock());
        Window* w = Find(dialog);
        if (w && w->saved_focus && IsDescendantLocked(dialog, w->saved_focus)) target = w->saved_focus;
      }
      // The remembered control may have been hidden or disabled since; the first tab stop then
      // takes its place.
      if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target)) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
      FocusControl(target);
      return 0;
    }
    case WM_CLOSE: {
      // The close box is the Cancel button, unless that button is disabled.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel)) {
        // The command is posted, so WM_CLOSE returns before it is handled, and nothing is
        // destroyed here. A dialog without a Cancel button still gets IDCANCEL, with a null
        // control handle.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      }
      return 0;
    }
    case WM_GETFONT: {
      Guard g(Lock());
      Window* w = Find(dialog);
      return w ? reinterpret_cast<LRESULT>(w->dialog_font) : 0;
    }
    case WM_SETFONT: {
      Guard g(Lock());
      if (Window* w = Find(dialog)) w->dialog_font = reinterpret_cast<HFONT>(wparam);
      return 0;
    }
    // An id set by DM_SETDEFID wins over the button found by asking. Id 1 comes back as low word 1
    // with DC_HASDEFID in the high word; a plain 0 means no default, and the Enter key then falls
    // back to IDOK.
    case DM_GETDEFID: {
      WORD id = 0;
      {
        Guard g(Lock());
        if (Window* w = Find(dialog)) id = w->default_id;
      }
      if (!id) {
        if (HWND button = DefaultButton(dialog)) id = static_cast<WORD>(GetDlgCtrlID(button));
      }
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      // The old default must be looked up before any style changes, since the messages below alter
      // what DefaultButton would find.
      HWND old = DefaultButton(dialog);
      {
        Guard g(Lock());
        if (Window* w = Find(dialog)) w->default_id = static_cast<WORD>(wparam);
      }
      HWND now = GetDlgItem(dialog, static_cast<int>(wparam));
      if (old && old != now) Send(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      // Only a control that reports itself as an ordinary push button is promoted. The id of an
      // edit, for example, is stored but changes no style.
      if (now && (Send(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) Send(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      return TRUE;
    }
    case DM_REPOSITION:
      return 0;
    case WM_NEXTDLGCTL: {
      // With a nonzero low word in lparam, wparam is the handle of the control itself; otherwise
      // it is a direction, where nonzero means the previous tab stop.
      HWND target = LOWORD(lparam) ? reinterpret_cast<HWND>(wparam)
                                    : GetNextDlgTabItem(dialog, GetFocus(), wparam ? TRUE : FALSE);
      FocusControl(target);
      return 0;
    }
    // A procedure that answers FALSE ends up here, and the zero tells CreateDialogFromTemplate to
    // leave the focus alone.
    case WM_INITDIALOG:
      return 0;
    default:
      return DefWindowProcW(dialog, msg, wparam, lparam);
  }
}

}  // namespace

// For these messages the procedure's answer is the result. For others, such as WM_COMMAND, a
// nonzero answer only means "handled" and the result is read from DWLP_MSGRESULT.
bool IsDialogResultMessage(UINT msg) {
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM ||
         msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

// Builds the frame, then the controls, then sends WM_INITDIALOG, and only then shows a modeless
// dialog. Null means that the frame or a required control failed, or that the dialog was destroyed
// along the way.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param,
                              bool modal) {
  DWORD style = t.style;
  DWORD ex_style = t.ex_style;
  if (style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTEXTHELP) ex_style |= WS_EX_CONTEXTHELP;
  if (style & DS_CONTROL) {
    style &= ~(WS_CAPTION | WS_SYSMENU);
    ex_style |= WS_EX_CONTROLPARENT;
  }
  const bool visible = (style & WS_VISIBLE) != 0;
  // The window is made hidden whatever the template says, so that it is not seen while its
  // controls are still being added.
  style &= ~WS_VISIBLE;
  // Dropping WS_CHILD makes a modal dialog a top-level window, which also sends it through
  // PlaceTopLevel below.
  if (modal) style &= ~WS_CHILD;

  HFONT font = nullptr;
  if (t.has_font) font = MakeDialogFont(DialogFontSpec{t.face, t.points, t.weight, t.italic, t.charset});

  const RECT insets = NonClientInsets(style, ex_style);
  // The template's size is that of the client area, so the frame and caption come on top of it.
  const int width = DluToPixelsX(t.cx) + insets.left + insets.right;
  const int height = DluToPixelsY(t.cy) + insets.top + insets.bottom;
  POINT at{DluToPixelsX(t.x), DluToPixelsY(t.y)};
  if (!(style & WS_CHILD)) {
    HWND owner = parent;
    if (owner) {
      Guard g(Lock());
      // A child window may be given as parent; the position is still measured from its top-level
      // window.
      owner = RootLocked(parent);
    }
    at = PlaceTopLevel(t, owner, width, height);
  }

  std::u16string class_name;
  LPCWSTR cls = WC_DIALOG;
  if (t.cls.present) {
    if (t.cls.ordinal) {
      cls = MAKEINTATOM(t.cls.ordinal);
    } else {
      // The copy has to outlive the CreateWindowExW call, because cls points into it.
      class_name = t.cls.text;
      cls = class_name.c_str();
    }
  }
  HWND dialog = CreateWindowExW(ex_style, cls, t.title.c_str(), style, at.x, at.y, width, height, parent, nullptr,
                                instance, reinterpret_cast<LPVOID>(param));
  if (!dialog) return nullptr;
  {
    // The procedure is stored only after CreateWindowExW returns, so it does not see the messages
    // sent during creation.
    Guard g(Lock());
    Window* w = Find(dialog);
    if (!w) return nullptr;
    w->dialog = true;
    // Only grows the buffer: a class that reserved more extra bytes keeps them.
    if (w->extra.size() < kDialogExtra) w->extra.resize(kDialogExtra, 0);
    WriteExtraLocked(*w, DWLP_DLGPROC, proc);
    w->dialog_font = font;
  }
  if (t.has_font) Send(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  for (const DialogItem& item : t.items) {
    std::u16string name;
    LPCWSTR item_class = nullptr;
    if (item.cls.ordinal) {
      if (const char16_t* known = PredefinedClassName(item.cls.ordinal)) {
        name = known;
      } else {
        item_class = MAKEINTATOM(item.cls.ordinal);
      }
    } else {
      name = item.cls.text;
    }
    if (!item_class) {
      item_class = name.c_str();
      // A class that nobody registered yet is still made, as a plain window.
      Guard g(Lock());
      // The search and the placeholder share one lock, so no other thread can register the class
      // in between.
      if (!name.empty() && !FindClassLocked(item_class, instance)) PlaceholderClassLocked(RegisteredSpelling(name));
    }
    // A title given by ordinal is passed in the template's own form, 0xFFFF followed by the
    // number, and not as text.
    const WCHAR ordinal_title[3] = {0xFFFF, item.title.ordinal, 0};
    LPCWSTR title = item.title.ordinal ? ordinal_title : item.title.text.c_str();
    // WS_CHILD is forced whatever the template says, and WS_EX_NOPARENTNOTIFY spares the dialog a
    // WM_PARENTNOTIFY for each control.
    HWND control = CreateWindowExW(item.ex_style | WS_EX_NOPARENTNOTIFY, item_class, title, item.style | WS_CHILD,
                                   DluToPixelsX(item.x), DluToPixelsY(item.y), DluToPixelsX(item.cx),
                                   DluToPixelsY(item.cy), dialog,
                                   reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), instance,
                                   const_cast<BYTE*>(item.creation_data));
    if (!control) {
      if (t.style & DS_NOFAILCREATE) continue;
      // Destroying the dialog can change the last error, so the control's own error is kept and
      // put back.
      const DWORD error = GetLastError();
      DestroyWindow(dialog);
      SetLastError(error);
      return nullptr;
    }
    if (t.has_font) Send(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const LRESULT focus = Send(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The procedure may have destroyed the dialog. EndDialog only marks it, so a dialog ended during
  // WM_INITDIALOG passes this test.
  if (!IsWindow(dialog)) return nullptr;
  if (focus) {
    // The procedure may also have destroyed the control that was first in the tab order, so it is
    // looked up again.
    if (!first || !IsWindow(first)) first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    FocusControl(first);
  }
  // A modal dialog stays hidden here; RunDialogBox shows it once the owner is disabled.
  if (visible && !modal) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

}  // namespace kv::ui

using namespace kv::ui;

LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  DLGPROC proc = nullptr;
  {
    Guard g(Lock());
    if (Window* w = Find(dialog)) {
      proc = ReadExtraLocked<DLGPROC>(*w, DWLP_DLGPROC);
      // Cleared before each call, so that a result left by an earlier message is not returned for
      // this one. A message sent from within the procedure clears it too, so the procedure should
      // store its result last.
      WriteExtraLocked<LRESULT>(*w, DWLP_MSGRESULT, 0);
    }
  }
  if (proc) {
    const INT_PTR answer = proc(dialog, msg, wparam, lparam);
    if (answer) {
      if (IsDialogResultMessage(msg)) return answer;
      Guard g(Lock());
      // The window is looked up again because the procedure may have destroyed it; the result is
      // then 0.
      Window* w = Find(dialog);
      return w ? ReadExtraLocked<LRESULT>(*w, DWLP_MSGRESULT) : 0;
    }
  }
  return DialogDefaults(dialog, msg, wparam, lparam);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  HRSRC res = FindResourceW(instance, name, RT_DIALOG);
  if (!res) return nullptr;
  const void* data = LockResource(LoadResource(instance, res));
  DialogTemplate t;
  if (!ParseDialogTemplate(data, SizeofResource(instance, res), t)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return CreateDialogFromTemplate(instance, t, parent, proc, param, false);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  // An in-memory template comes without a byte count, so SIZE_MAX sets no real bound and the
  // caller must pass a complete template.
  if (!ParseDialogTemplate(tmpl, SIZE_MAX, t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateDialogFromTemplate(instance, t, parent, proc, param, false);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect || !IsWindow(dialog)) {
    // A null rectangle decides the error even when the window is invalid as well.
    SetLastError(rect ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  rect->left = DluToPixelsX(rect->left);
  rect->right = DluToPixelsX(rect->right);
  rect->top = DluToPixelsY(rect->top);
  rect->bottom = DluToPixelsY(rect->bottom);
  return TRUE;
}
