// The property sheet: its window, the pages' notifications, the messages pages send it,
// and the modal session.
#include <algorithm>
#include <map>
#include <mutex>

#include "ui/ui_internal.h"
#include "platform/actctx.h"
#include "platform/lasterror.h"
#include "platform/resources.h"
#include "propsheet/propsheet_internal.h"

namespace kv::psh {
namespace {

// Dialog units of the sheet's frame around its pages.
constexpr short kMargin = 7;
constexpr short kTabRow = 14;
constexpr short kInset = 4;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;
constexpr short kMinPageWidth = 100;
constexpr short kMinPageHeight = 50;

struct Sheets {
  std::mutex mu;
  std::map<HWND, Sheet*> live;
};

Sheets& S() {
  static auto* sheets = new Sheets;
  return *sheets;
}

void Register(HWND hwnd, Sheet* s) {
  Sheets& all = S();
  std::lock_guard lock(all.mu);
  all.live[hwnd] = s;
}

Sheet* Unregister(HWND hwnd) {
  Sheets& all = S();
  std::lock_guard lock(all.mu);
  auto it = all.live.find(hwnd);
  if (it == all.live.end()) return nullptr;
  Sheet* s = it->second;
  all.live.erase(it);
  return s;
}

std::u16string LoadText(HINSTANCE instance, LPCWSTR text) {
  if (!text) return {};
  if (!IS_INTRESOURCE(text)) return text;
  const WCHAR* found = nullptr;
  const int n = LoadStringW(instance, LOWORD(reinterpret_cast<ULONG_PTR>(text)), reinterpret_cast<LPWSTR>(&found), 0);
  return n > 0 && found ? std::u16string(found, static_cast<size_t>(n)) : std::u16string();
}

std::u16string Caption(HINSTANCE instance, LPCWSTR text, DWORD flags) {
  std::u16string caption = LoadText(instance, text);
  if (flags & PSH_PROPTITLE) caption += u" Properties";
  return caption;
}

// The page's template, as the page's dialog is made from it.
bool PageTemplate(const PROPSHEETPAGEW& psp, kv::ui::DialogTemplate& t) {
  const void* data = nullptr;
  size_t size = SIZE_MAX;
  if (psp.dwFlags & PSP_DLGINDIRECT) {
    data = psp.pResource;
  } else {
    HRSRC res = FindResourceW(psp.hInstance, psp.pszTemplate, RT_DIALOG);
    if (!res) return false;
    data = LockResource(LoadResource(psp.hInstance, res));
    size = SizeofResource(psp.hInstance, res);
  }
  return data && kv::ui::ParseDialogTemplate(data, size, t);
}

int IndexOfWindow(const Sheet& s, HWND page) {
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (page && s.pages[i].hwnd == page) return static_cast<int>(i);
  return -1;
}

int IndexOfHandle(const Sheet& s, HPROPSHEETPAGE page) {
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (s.pages[i].handle == page) return static_cast<int>(i);
  return -1;
}

bool Valid(const Sheet& s, int i) { return i >= 0 && i < static_cast<int>(s.pages.size()); }

LRESULT Notify(Sheet& s, int i, UINT code, LPARAM lparam) {
  if (!Valid(s, i) || !s.pages[static_cast<size_t>(i)].hwnd) return 0;
  PSHNOTIFY n{};
  n.hdr.hwndFrom = s.hwnd;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lParam = lparam;
  return SendMessageW(s.pages[static_cast<size_t>(i)].hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

void UpdateApply(Sheet& s) {
  HWND apply = GetDlgItem(s.hwnd, ID_APPLY_NOW);
  if (!apply) return;
  const bool any = std::any_of(s.pages.begin(), s.pages.end(), [](const SheetPage& p) { return p.changed; });
  EnableWindow(apply, any ? TRUE : FALSE);
}

// Makes the page's dialog, the first time it is shown.
bool CreatePage(Sheet& s, int i) {
  if (s.pages[static_cast<size_t>(i)].hwnd) return true;
  const HPROPSHEETPAGE handle = s.pages[static_cast<size_t>(i)].handle;
  PageRecord* record = FindPage(handle);
  if (!record) return false;
  PROPSHEETPAGEW* psp = record->psp();
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback && !psp->pfnCallback(nullptr, PSPCB_CREATE, psp))
    return false;
  kv::ui::DialogTemplate t;
  if (!PageTemplate(*psp, t)) return false;
  // A page is a control of the sheet, whatever frame its template asks for.
  t.style &= ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE |
                                 WS_DISABLED | DS_SYSMODAL);
  t.style |= WS_CHILD | DS_CONTROL | DS_3DLOOK;
  t.ex_style |= WS_EX_CONTROLPARENT;
  // Every page fills the page area (the largest page's size).
  t.x = static_cast<short>(s.page_area.left);
  t.y = static_cast<short>(s.page_area.top);
  t.cx = static_cast<short>(s.page_area.right - s.page_area.left);
  t.cy = static_cast<short>(s.page_area.bottom - s.page_area.top);
  ULONG_PTR cookie = 0;
  const bool fusion = (psp->dwFlags & PSP_USEFUSIONCONTEXT) && psp->hActCtx && psp->hActCtx != INVALID_HANDLE_VALUE &&
                      ActivateActCtx(psp->hActCtx, &cookie);
  HWND page = kv::ui::CreateDialogFromTemplate(psp->hInstance, t, s.hwnd, psp->pfnDlgProc,
                                               reinterpret_cast<LPARAM>(psp), false);
  if (fusion) DeactivateActCtx(0, cookie);
  if (!page) return false;
  // The page may have changed the sheet's pages while it started.
  const int at = IndexOfHandle(s, handle);
  if (at < 0) {
    DestroyWindow(page);
    return false;
  }
  s.pages[static_cast<size_t>(at)].hwnd = page;
  return true;
}

// Shows page `index` (creating it), or the first page after it that takes PSN_SETACTIVE.
bool Activate(Sheet& s, int index) {
  const int old = s.current;
  for (int i = index; Valid(s, i); ++i) {
    if (!CreatePage(s, i)) continue;
    if (Notify(s, i, PSN_SETACTIVE, 0) == -1) continue;
    if (!Valid(s, i)) return false;
    HWND page = s.pages[static_cast<size_t>(i)].hwnd;
    if (Valid(s, old) && old != i && s.pages[static_cast<size_t>(old)].hwnd)
      ShowWindow(s.pages[static_cast<size_t>(old)].hwnd, SW_HIDE);
    s.current = i;
    ShowWindow(page, SW_SHOW);
    // The tabs show the new page as the current one.
    InvalidateRect(s.hwnd, nullptr, TRUE);
    return true;
  }
  return false;
}

// OK (ok true) or Apply: true when every created page applied.
bool Apply(Sheet& s, bool ok) {
  if (Valid(s, s.current) && Notify(s, s.current, PSN_KILLACTIVE, 0) != 0) return false;
  for (int i = 0; Valid(s, i); ++i) {
    if (!s.pages[static_cast<size_t>(i)].hwnd) continue;
    const LRESULT r = Notify(s, i, PSN_APPLY, ok ? TRUE : FALSE);
    if (r == PSNRET_INVALID) {
      if (i != s.current) Activate(s, i);
      return false;
    }
    if (r == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  for (SheetPage& p : s.pages) p.changed = false;
  s.applied = true;
  UpdateApply(s);
  return true;
}

bool Cancel(Sheet& s, bool close_box) {
  if (Valid(s, s.current) && Notify(s, s.current, PSN_QUERYCANCEL, 0) != 0) return false;
  for (int i = 0; Valid(s, i); ++i)
    if (s.pages[static_cast<size_t>(i)].hwnd) Notify(s, i, PSN_RESET, close_box ? TRUE : FALSE);
  s.done = true;
  return true;
}

void RemovePage(Sheet& s, int i) {
  if (!Valid(s, i)) return;
  SheetPage gone = s.pages[static_cast<size_t>(i)];
  s.pages.erase(s.pages.begin() + i);
  if (s.current == i) {
    s.current = -1;
    if (!s.pages.empty() && !Activate(s, std::min<int>(i, static_cast<int>(s.pages.size()) - 1))) Activate(s, 0);
  } else if (s.current > i) {
    --s.current;
  }
  if (gone.hwnd) DestroyWindow(gone.hwnd);
  ReleasePage(gone.handle);
  UpdateApply(s);
}

bool InsertPage(Sheet& s, int at, HPROPSHEETPAGE page) {
  if (!FindPage(page) || IndexOfHandle(s, page) >= 0) return false;
  at = std::clamp(at, 0, static_cast<int>(s.pages.size()));
  s.pages.insert(s.pages.begin() + at, SheetPage{page, nullptr, false});
  if (s.current >= at) ++s.current;
  if (s.current < 0) Activate(s, at);
  return true;
}

LRESULT HandleSheetMessage(Sheet& s, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case PSM_SETCURSEL: {
      const int i = lparam ? IndexOfHandle(s, reinterpret_cast<HPROPSHEETPAGE>(lparam)) : static_cast<int>(wparam);
      return Valid(s, i) && SwitchTo(s, i);
    }
    case PSM_SETCURSELID:
      for (int i = 0; Valid(s, i); ++i) {
        PageRecord* r = FindPage(s.pages[static_cast<size_t>(i)].handle);
        if (r && reinterpret_cast<LPARAM>(r->psp()->pszTemplate) == lparam) return SwitchTo(s, i);
      }
      return FALSE;
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      const int i = IndexOfWindow(s, reinterpret_cast<HWND>(wparam));
      if (i < 0) return FALSE;
      s.pages[static_cast<size_t>(i)].changed = msg == PSM_CHANGED;
      UpdateApply(s);
      return TRUE;
    }
    case PSM_APPLY:
      return Apply(s, false);
    case PSM_ADDPAGE:
      return InsertPage(s, static_cast<int>(s.pages.size()), reinterpret_cast<HPROPSHEETPAGE>(lparam));
    case PSM_INSERTPAGE: {
      // A small number is a position; anything else is the page to insert after.
      int at = static_cast<int>(wparam);
      if (wparam > 0xFFFF) {
        at = IndexOfHandle(s, reinterpret_cast<HPROPSHEETPAGE>(wparam));
        if (at < 0) return FALSE;
        ++at;
      }
      return InsertPage(s, at, reinterpret_cast<HPROPSHEETPAGE>(lparam));
    }
    case PSM_REMOVEPAGE: {
      const int i = lparam ? IndexOfHandle(s, reinterpret_cast<HPROPSHEETPAGE>(lparam)) : static_cast<int>(wparam);
      RemovePage(s, i);
      return 0;
    }
    case PSM_PRESSBUTTON:
      return PressButton(s, static_cast<int>(wparam));
    case PSM_CANCELTOCLOSE:
      if (HWND cancel = GetDlgItem(s.hwnd, IDCANCEL)) EnableWindow(cancel, FALSE);
      SetDlgItemTextW(s.hwnd, IDOK, u"Close");
      return 0;
    case PSM_QUERYSIBLINGS:
      for (int i = 0; Valid(s, i); ++i) {
        HWND page = s.pages[static_cast<size_t>(i)].hwnd;
        if (!page) continue;
        if (LRESULT r = SendMessageW(page, PSM_QUERYSIBLINGS, wparam, lparam)) return r;
      }
      return 0;
    case PSM_RESTARTWINDOWS:
      s.restart |= ID_PSRESTARTWINDOWS;
      return 0;
    case PSM_REBOOTSYSTEM:
      s.restart |= ID_PSREBOOTSYSTEM;
      return 0;
    case PSM_SETTITLEW: {
      PageRecord* start = Valid(s, 0) ? FindPage(s.pages[0].handle) : nullptr;
      s.caption = Caption(start ? start->psp()->hInstance : nullptr, reinterpret_cast<LPCWSTR>(lparam),
                          static_cast<DWORD>(wparam));
      SetWindowTextW(s.hwnd, s.caption.c_str());
      return 0;
    }
    case PSM_GETTABCONTROL:
      return 0;
    case PSM_ISDIALOGMESSAGE:
      return lparam && IsDialogMessageW(s.hwnd, reinterpret_cast<LPMSG>(lparam));
    case PSM_GETCURRENTPAGEHWND:
      return s.done || !Valid(s, s.current) ? 0 : reinterpret_cast<LRESULT>(s.pages[static_cast<size_t>(s.current)].hwnd);
    case PSM_HWNDTOINDEX:
      return IndexOfWindow(s, reinterpret_cast<HWND>(wparam));
    case PSM_INDEXTOHWND:
      return Valid(s, static_cast<int>(wparam)) ? reinterpret_cast<LRESULT>(s.pages[wparam].hwnd) : 0;
    case PSM_PAGETOINDEX:
      return IndexOfHandle(s, reinterpret_cast<HPROPSHEETPAGE>(lparam));
    case PSM_INDEXTOPAGE:
      return Valid(s, static_cast<int>(wparam)) ? reinterpret_cast<LRESULT>(s.pages[wparam].handle) : 0;
    case PSM_IDTOINDEX:
      for (int i = 0; Valid(s, i); ++i) {
        PageRecord* r = FindPage(s.pages[static_cast<size_t>(i)].handle);
        if (r && reinterpret_cast<LPARAM>(r->psp()->pszTemplate) == lparam) return i;
      }
      return -1;
    case PSM_INDEXTOID: {
      PageRecord* r = Valid(s, static_cast<int>(wparam)) ? FindPage(s.pages[wparam].handle) : nullptr;
      return r ? reinterpret_cast<LRESULT>(r->psp()->pszTemplate) : 0;
    }
    case PSM_GETRESULT:
      return s.done ? ResultOf(s) : -1;
    case PSM_RECALCPAGESIZES:
      return TRUE;
    default:
      return 0;
  }
}

bool IsSheetMessage(UINT msg) { return msg >= PSM_SETCURSEL && msg <= PSM_RECALCPAGESIZES; }

INT_PTR CALLBACK SheetProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    auto* s = reinterpret_cast<Sheet*>(lparam);
    s->hwnd = hwnd;
    Register(hwnd, s);
    return FALSE;
  }
  if (msg == WM_NCDESTROY) {
    // The pages' windows are gone by now; the pages go with the sheet.
    if (Sheet* s = Unregister(hwnd)) {
      std::vector<SheetPage> pages = std::move(s->pages);
      s->pages.clear();
      s->current = -1;
      s->done = true;
      if (!s->kept) delete s;
      for (const SheetPage& p : pages) ReleasePage(p.handle);
    }
    return FALSE;
  }
  Sheet* s = FindSheet(hwnd);
  if (!s) return FALSE;
  if (IsSheetMessage(msg)) {
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, HandleSheetMessage(*s, msg, wparam, lparam));
    return TRUE;
  }
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) PaintSheet(*s, dc);
      EndPaint(hwnd, &ps);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          if (!s->done && Apply(*s, true)) s->done = true;
          return TRUE;
        case IDCANCEL:
          if (!s->done) Cancel(*s, false);
          return TRUE;
        case ID_APPLY_NOW:
          if (!s->done) Apply(*s, false);
          return TRUE;
        case IDHELP:
          Notify(*s, s->current, PSN_HELP, 0);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      if (!s->done) Cancel(*s, true);
      return TRUE;
    default:
      return FALSE;
  }
}

kv::ui::DialogItem Button(int id, const char16_t* text, DWORD style, short x, short y) {
  kv::ui::DialogItem item;
  item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
  item.x = x;
  item.y = y;
  item.cx = kButtonWidth;
  item.cy = kButtonHeight;
  item.id = static_cast<DWORD>(id);
  item.cls.present = true;
  item.cls.ordinal = 0x0080;
  item.title.present = true;
  item.title.text = text;
  return item;
}

}  // namespace

Sheet* FindSheet(HWND hwnd) {
  Sheets& all = S();
  std::lock_guard lock(all.mu);
  auto it = all.live.find(hwnd);
  return it == all.live.end() ? nullptr : it->second;
}

bool SwitchTo(Sheet& s, int index) {
  if (!Valid(s, index) || s.done) return false;
  if (index == s.current) return true;
  if (Valid(s, s.current) && Notify(s, s.current, PSN_KILLACTIVE, 0) != 0) return false;
  const int old = s.current;
  if (Activate(s, index)) return true;
  // Nothing took it: the old page stays.
  if (Valid(s, old)) Notify(s, old, PSN_SETACTIVE, 0);
  return false;
}

bool PressButton(Sheet& s, int button) {
  int id = 0;
  switch (button) {
    case PSBTN_OK:
    case PSBTN_FINISH:
      id = IDOK;
      break;
    case PSBTN_CANCEL:
      id = IDCANCEL;
      break;
    case PSBTN_APPLYNOW:
      id = ID_APPLY_NOW;
      break;
    case PSBTN_HELP:
      id = IDHELP;
      break;
    default:
      return false;
  }
  HWND control = GetDlgItem(s.hwnd, id);
  if (!control || !IsWindowEnabled(control)) return false;
  SendMessageW(s.hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
  return true;
}

INT_PTR ResultOf(const Sheet& s) {
  if (s.restart) return s.restart;
  return s.applied ? 1 : 0;
}

}  // namespace kv::psh

using namespace kv::psh;

INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW h) {
  kv::ui::EnsureInstalled();
  if (!h || h->dwSize < PROPSHEETHEADERW_V1_SIZE || h->nPages == 0 || !h->phpage) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto* s = new Sheet;
  s->flags = h->dwFlags;
  s->modal = !(h->dwFlags & PSH_MODELESS);
  s->callback = (h->dwFlags & PSH_USECALLBACK) ? h->pfnCallback : nullptr;
  auto fail = [&](DWORD error) {
    for (const SheetPage& p : s->pages) ReleasePage(p.handle);
    delete s;
    SetLastError(error);
    return static_cast<INT_PTR>(-1);
  };
  if (h->dwFlags & PSH_PROPSHEETPAGE) {
    const auto* at = reinterpret_cast<const BYTE*>(h->ppsp);
    for (UINT i = 0; i < h->nPages; ++i) {
      const auto* psp = reinterpret_cast<LPCPROPSHEETPAGEW>(at);
      HPROPSHEETPAGE page = CreatePropertySheetPageW(psp);
      if (!page) return fail(ERROR_INVALID_PARAMETER);
      s->pages.push_back(SheetPage{page, nullptr, false});
      at += psp->dwSize;
    }
  } else {
    for (UINT i = 0; i < h->nPages; ++i) {
      if (!FindPage(h->phpage[i])) return fail(ERROR_INVALID_PARAMETER);
      s->pages.push_back(SheetPage{h->phpage[i], nullptr, false});
    }
  }
  s->caption = Caption(h->hInstance, h->pszCaption, h->dwFlags);

  // One page area for all pages: the largest of their templates.
  short width = kMinPageWidth, height = kMinPageHeight;
  for (const SheetPage& p : s->pages) {
    kv::ui::DialogTemplate t;
    PageRecord* r = FindPage(p.handle);
    if (r && PageTemplate(*r->psp(), t)) {
      width = std::max(width, t.cx);
      height = std::max(height, t.cy);
    }
  }
  s->page_area = RECT{kMargin + kInset, kMargin + kTabRow + kInset, kMargin + kInset + width,
                      kMargin + kTabRow + kInset + height};

  kv::ui::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK |
            ((h->dwFlags & PSH_NOCONTEXTHELP) ? 0 : DS_CONTEXTHELP);
  t.ex_style = WS_EX_CONTROLPARENT | ((h->dwFlags & PSH_RTLREADING) ? WS_EX_RTLREADING : 0);
  t.cx = static_cast<short>(s->page_area.right + kInset + kMargin);
  const short buttons_y = static_cast<short>(s->page_area.bottom + kInset + kMargin);
  t.cy = static_cast<short>(buttons_y + kButtonHeight + kMargin);
  t.title = s->caption;
  std::vector<std::pair<int, const char16_t*>> buttons = {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
  if (!(h->dwFlags & PSH_NOAPPLYNOW)) buttons.emplace_back(ID_APPLY_NOW, u"&Apply");
  if (h->dwFlags & PSH_HASHELP) buttons.emplace_back(IDHELP, u"Help");
  short x = static_cast<short>(t.cx - kMargin - static_cast<short>(buttons.size()) * (kButtonWidth + kButtonGap) +
                               kButtonGap);
  for (const auto& [id, text] : buttons) {
    t.items.push_back(Button(id, text, id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, x, buttons_y));
    if (id == ID_APPLY_NOW) t.items.back().style |= WS_DISABLED;
    x = static_cast<short>(x + kButtonWidth + kButtonGap);
  }

  // The sheet stays ours until PropertySheetW is done with it, even when its window goes.
  s->kept = true;
  HWND hwnd = kv::ui::CreateDialogFromTemplate(h->hInstance, t, h->hwndParent, SheetProc, reinterpret_cast<LPARAM>(s),
                                               s->modal);
  if (!hwnd) {
    if (s->hwnd) {  // made and destroyed while it started: its pages went with it
      delete s;
      return -1;
    }
    return fail(GetLastError());
  }
  if (s->callback) s->callback(hwnd, PSCB_INITIALIZED, 0);

  int start = 0;
  if (h->dwFlags & PSH_USEPSTARTPAGE) {
    const std::u16string wanted = LoadText(h->hInstance, h->pStartPage);
    for (int i = 0; Valid(*s, i); ++i)
      if (PageTitle(s->pages[static_cast<size_t>(i)].handle) == wanted) {
        start = i;
        break;
      }
  } else if (h->nStartPage < s->pages.size()) {
    start = static_cast<int>(h->nStartPage);
  }
  if (!FindSheet(hwnd) || (!Activate(*s, start) && !Activate(*s, 0))) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    delete s;
    SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  if (!s->modal) {
    // A modeless sheet goes with its window.
    s->kept = false;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(hwnd);
  }

  HWND owner = h->hwndParent ? GetAncestor(h->hwndParent, GA_ROOT) : nullptr;
  const bool disabled_owner = owner && IsWindowEnabled(owner);
  if (disabled_owner) EnableWindow(owner, FALSE);
  s->owner = owner;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  const kv::host::SheetScript script = FindSheetScript(hwnd, s->caption);
  ++SheetDepth();
  kv::ui::ModalLoop loop;
  loop.window = hwnd;
  loop.ended = [s] { return s->done; };
  loop.cancel = [hwnd] {
    if (!IsWindow(hwnd)) return;
    MSG m{};
    m.hwnd = hwnd;
    m.message = WM_KEYDOWN;
    m.wParam = VK_ESCAPE;
    IsDialogMessageW(hwnd, &m);
  };
  kv::ui::RunModalLoop(loop, script ? std::function<void(HWND)>(script) : nullptr);
  const int depth = SheetDepth()--;

  kv::host::SheetSession session;
  session.owner = h->hwndParent;
  session.scripted = script != nullptr;
  session.depth = depth;
  session.caption = s->caption;
  for (const SheetPage& p : s->pages) session.tabs.push_back(PageTitle(p.handle));
  s->done = true;
  const INT_PTR result = ResultOf(*s);
  session.result = result;
  if (disabled_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  delete s;
  RecordSheetSession(std::move(session));
  return result;
}
