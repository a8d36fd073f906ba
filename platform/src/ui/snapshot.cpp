// Pictures of windows for the host: a full redraw of the top-level window, then its
// picture cut to the window asked for.
#include "gdi/window_pictures.h"
#include "platform/host/ui.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

// Rounds of painting before the picture is taken: a window that invalidates itself
// again on every paint still lets the picture be taken.
constexpr int kPaintRounds = 8;

// The visible windows of the tree with something to paint, parents before children and
// lower siblings before those above them.
void Pending(HWND hwnd, std::vector<HWND>& out) {
  std::vector<HWND> children;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return;
    if ((w->update_pending || w->frame_pending) && w->painting == 0) out.push_back(hwnd);
    children.assign(w->children.rbegin(), w->children.rend());
  }
  for (HWND c : children) Pending(c, out);
}

void PaintNow(HWND hwnd) {
  bool frame_only = false;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return;
    frame_only = !w->update_pending;
    if (frame_only) w->frame_pending = false;
  }
  // BeginPaint draws the frame; a window with only its frame to draw gets WM_NCPAINT.
  if (frame_only) {
    Send(hwnd, WM_NCPAINT, 1, 0);
  } else {
    SendPaint(hwnd);
  }
}

}  // namespace

}  // namespace kv::ui

using namespace kv::ui;

bool kv::host::SnapshotWindow(HWND window, const std::string& host_path) {
  HWND root = nullptr;
  {
    Guard g(Lock());
    if (!Find(window)) return false;
    root = RootLocked(window);
  }
  RedrawWindow(root, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  for (int round = 0; round < kPaintRounds; ++round) {
    std::vector<HWND> pending;
    Pending(root, pending);
    if (pending.empty()) break;
    for (HWND h : pending) PaintNow(h);
  }
  RECT rect{};
  {
    Guard g(Lock());
    Window* w = Find(window);
    Window* r = Find(root);
    if (!w || !r) return false;
    const RECT mine = WindowRectOnScreen(*w);
    const RECT top = WindowRectOnScreen(*r);
    rect = RECT{mine.left - top.left, mine.top - top.top, mine.right - top.left, mine.bottom - top.top};
    // The picture follows the top-level window's size.
    kv::gdi::WindowPicture(root, top.right - top.left, top.bottom - top.top);
  }
  return kv::gdi::WritePictureRect(root, rect, host_path);
}
