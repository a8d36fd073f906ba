// What the window manager asks of the graphics layer: one picture per top-level window
// (its whole window rectangle) and device contexts that draw into part of it.
#pragma once
#ifndef KV_IMPORTS_GDI
#error "internals of the platform module gdi: for the modules that import it"
#endif

#include <memory>
#include <string>
#include <vector>

#include "platform/base.h"

namespace kv::gdi {

class Pixmap;

struct WindowDCSpec {
  HWND hwnd = nullptr;     // the window the context belongs to (WindowFromDC)
  HWND top = nullptr;      // whose picture; null for the screen
  SIZE top_size{0, 0};     // the top-level window's size (its picture follows it)
  POINT origin{0, 0};      // the context's (0, 0) in the picture
  SIZE size{0, 0};         // the context's extent
  HRGN visible = nullptr;  // the part that may be drawn, context coordinates (copied)
  bool rtl = false;        // a right-to-left window: the context is mirrored
};

HDC OpenWindowDC(const WindowDCSpec& spec);
void CloseWindowDC(HDC hdc);

// The picture of a top-level window, made (black) or resized (keeping what was drawn).
std::shared_ptr<Pixmap> WindowPicture(HWND top, int width, int height);
std::shared_ptr<Pixmap> FindWindowPicture(HWND top);
void ForgetWindowPicture(HWND top);

// An object the system keeps (the system colours' brushes, dialog fonts): deleting it
// does nothing, as with stock objects.
void MarkPermanent(HGDIOBJ object);

// Part of a window's picture as a PNG file; false when there is no picture or the
// file cannot be written.
bool WritePictureRect(HWND top, const RECT& rect, const std::string& host_path);

}  // namespace kv::gdi
