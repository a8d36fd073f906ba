// A small dialog that shows the page preview as the tabs do: two owner-drawn preview
// buttons on top of each other, its WM_PAINT hands the record to the renderer and
// paints, WM_DRAWITEM of a preview button only invalidates the preview's rectangle.
// The icons come from the built plug-in module, loaded as data.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/module_entry.h"
#include "platform/host/gdi.h"
#include "platform/host/ui.h"
#include "platform/modules.h"
#include "platform/windows.h"
#include "preview/page_preview.h"
#include "tests/preview/preview_states.h"

namespace previewtest {

class PreviewDialog {
 public:
  static constexpr int kButtonSize = 140;

  PreviewDialog() {
    const std::string path = std::string(KV_BUILD_MODULE_DIR) + "/KVDRVUI.DLL";
    module_ = LoadLibraryExW(std::u16string(path.begin(), path.end()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    saved_module_ = g_hModule;
    g_hModule = module_;
    static const ATOM atom = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = Proc;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
      wc.lpszClassName = u"KvPreviewTestDialog";
      return RegisterClassExW(&wc);
    }();
    EXPECT_NE(atom, 0);
    dialog_ = CreateWindowExW(0, u"KvPreviewTestDialog", u"preview", WS_POPUP | WS_VISIBLE, 50, 40, 200, 190,
                              nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(dialog_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // As in the tabs' templates, the portrait button first, the landscape one at its place.
    for (int id : {442, 441}) {
      CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 20, 20, kButtonSize,
                      kButtonSize, dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    Pump();
  }
  ~PreviewDialog() {
    DestroyWindow(dialog_);
    g_hModule = saved_module_;
    if (module_) FreeLibrary(module_);
  }

  HWND dialog() const { return dialog_; }
  HWND Button(int id) const { return GetDlgItem(dialog_, id); }
  CPagePreview& renderer() { return preview_; }
  int paints() const { return paints_; }

  // Shows the record: a change invalidates the preview, and the repaint comes through
  // the dialog's WM_PAINT.
  void Show(const PreviewState& state) {
    state_ = state;
    RECT r;
    CPagePreview::GetPreviewInvalidateRect(dialog_, 442, 441, &r);
    InvalidateRect(dialog_, &r, TRUE);
    Pump();
  }

  // Messages until none is left, at most `limit` of them; the number handled.
  int Pump(int limit = 1000) {
    int handled = 0;
    MSG msg;
    while (handled < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&msg);
      ++handled;
    }
    return handled;
  }

  // The picture of the preview button that is shown.
  std::optional<kv::host::Picture> Picture() const {
    HWND shown = IsWindowVisible(Button(442)) ? Button(442) : Button(441);
    HDC dc = GetDC(shown);
    auto picture = dc ? kv::host::PictureOfDC(dc) : std::nullopt;
    if (dc) ReleaseDC(shown, dc);
    return picture;
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<PreviewDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      PreviewState s = self->state_;
      s.hPortraitButton = GetDlgItem(hwnd, 442);
      s.hLandscapeButton = GetDlgItem(hwnd, 441);
      self->preview_.SetPreviewState(&s);
      self->preview_.PaintPreview();
      ++self->paints_;
      return 0;
    }
    if (self && msg == WM_DRAWITEM) {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item->CtlID == 441 || item->CtlID == 442) {
        RECT r;
        CPagePreview::GetPreviewInvalidateRect(hwnd, 442, 441, &r);
        InvalidateRect(hwnd, &r, TRUE);
      }
      return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }

  HMODULE module_ = nullptr;
  HINSTANCE saved_module_ = nullptr;
  HWND dialog_ = nullptr;
  CPagePreview preview_;
  PreviewState state_ = LetterPage();
  int paints_ = 0;
};

}  // namespace previewtest
