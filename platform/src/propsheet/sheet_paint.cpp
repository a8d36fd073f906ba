// The sheet's own drawing: the row of tabs with the pages' titles, the current one
// raised and joined to the frame around the page area, in the classic look.
#include <algorithm>
#include <vector>

#include "platform/wingdi.h"
#include "propsheet/propsheet_internal.h"
#include "ui/ui_internal.h"

namespace kv::psh {

namespace {

// Dialog units of the sheet's frame, as the sheet lays it out.
constexpr int kMargin = 7;
constexpr int kTabRow = 14;
constexpr int kTabPadding = 12;  // pixels around a tab's title
constexpr int kRaise = 2;        // pixels the current tab stands above the others

void Line(HDC dc, int x0, int y0, int x1, int y1, int colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A tab's outline: highlight on the left and top, the shadows on the right, the top
// corners cut.
void Tab(HDC dc, const RECT& r) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
  Line(dc, r.left, r.bottom - 1, r.left, r.top + 2, COLOR_3DHIGHLIGHT);
  Line(dc, r.left + 1, r.top + 1, r.left + 2, r.top, COLOR_3DHIGHLIGHT);
  Line(dc, r.left + 2, r.top, r.right - 2, r.top, COLOR_3DHIGHLIGHT);
  Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom, COLOR_3DSHADOW);
  Line(dc, r.right - 1, r.top + 2, r.right - 1, r.bottom, COLOR_3DDKSHADOW);
  Line(dc, r.right - 2, r.top + 1, r.right - 1, r.top + 2, COLOR_3DDKSHADOW);
}

}  // namespace

void PaintSheet(Sheet& s, HDC dc) {
  RECT frame = s.page_area;
  InflateRect(&frame, 4, 4);
  frame.top = kMargin + kTabRow;
  MapDialogRect(s.hwnd, &frame);
  RECT row{kMargin, kMargin, s.page_area.right, kMargin + kTabRow};
  MapDialogRect(s.hwnd, &row);
  row.right = frame.right;
  // The frame around the pages.
  RECT edge = frame;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_SOFT);
  // The tabs: each as wide as its title, narrowed alike when they do not fit.
  HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(s.hwnd, WM_GETFONT, 0, 0))
                                          ? reinterpret_cast<HFONT>(SendMessageW(s.hwnd, WM_GETFONT, 0, 0))
                                          : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  std::vector<std::u16string> titles;
  std::vector<int> widths;
  int total = 0;
  for (const SheetPage& p : s.pages) {
    titles.push_back(PageTitle(p.handle));
    SIZE size{};
    const std::u16string& t = titles.back();
    GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &size);
    widths.push_back(size.cx + kTabPadding);
    total += widths.back();
  }
  const int room = row.right - row.left - 2 * kRaise;
  if (total > room && total > 0) {
    for (int& w : widths) w = std::max(16, w * room / total);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  RECT current{};
  int x = row.left + kRaise;
  for (size_t i = 0; i < titles.size(); ++i) {
    RECT tab{x, row.top + kRaise, x + widths[i], row.bottom + 1};
    x += widths[i];
    if (static_cast<int>(i) == s.current) {
      current = RECT{tab.left - kRaise, row.top, tab.right + kRaise, row.bottom + 2};
      continue;
    }
    Tab(dc, tab);
    RECT text = tab;
    InflateRect(&text, -3, 0);
    DrawTextW(dc, titles[i].c_str(), static_cast<int>(titles[i].size()), &text,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  if (current.right > current.left) {
    // The current tab is drawn last, over its neighbours and the frame's top line.
    Tab(dc, current);
    RECT text = current;
    InflateRect(&text, -3, 0);
    text.bottom -= 2;
    const std::u16string& t = titles[static_cast<size_t>(s.current)];
    DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &text,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (GetFocus() == s.hwnd) {
      InflateRect(&text, -1, -2);
      DrawFocusRect(dc, &text);
    }
  }
  SelectObject(dc, old_font);
}

}  // namespace kv::psh
