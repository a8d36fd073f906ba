// Pictures of bitmaps and contexts for the host, and PNG files.
#include <algorithm>

#include "gdi_internal.h"
#include "platform/host/gdi.h"
#include "raster_ops.h"
#include "gdi/window_pictures.h"

namespace kv::gdi {

namespace {

// Copies a rectangle that may reach outside the pixmap: points outside stay 0, a negative size
// becomes empty, and bits other than kColourBits are dropped.
kv::host::Picture Cut(const Pixmap& px, int x0, int y0, int w, int h) {
  kv::host::Picture p;
  p.width = std::max(0, w);
  p.height = std::max(0, h);
  p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (px.Inside(x0 + x, y0 + y)) p.pixels[static_cast<size_t>(y) * p.width + x] = px.At(x0 + x, y0 + y) & kColourBits;
    }
  }
  return p;
}

std::unique_ptr<Pixmap> ToPixmap(const kv::host::Picture& p) {
  auto px = std::make_unique<Pixmap>(p.width, p.height);
  // Copied row by row; the picture's pixels must hold width * height values.
  for (int y = 0; y < p.height; ++y) std::copy_n(&p.pixels[static_cast<size_t>(y) * p.width], p.width, px->Row(y));
  return px;
}

}  // namespace

bool WritePictureRect(HWND top, const RECT& rect, const std::string& host_path) {
  Guard g(Lock());
  // rect is in the coordinates of this picture; a window without one gives false.
  auto px = FindWindowPicture(top);
  if (!px) return false;
  return kv::host::WritePng(Cut(*px, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), host_path);
}

}  // namespace kv::gdi

using namespace kv::gdi;

std::optional<kv::host::Picture> kv::host::PictureOfBitmap(HBITMAP bitmap) {
  Guard g(Lock());
  auto b = Find<BitmapObj>(bitmap, OBJ_BITMAP);
  if (!b) return std::nullopt;
  // The caller can write a DIB section's bits directly, so the pixels are refreshed before they
  // are read.
  if (b->dib) b->LoadFromBits();
  return Cut(*b->px, 0, 0, b->Width(), b->Height());
}

std::optional<kv::host::Picture> kv::host::PictureOfDC(HDC hdc) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return std::nullopt;
  Target t = TargetOf(*dc);
  // The context's (0, 0) can lie inside a larger picture, so the cut starts at the origin. Nothing
  // was drawn, so there is nothing for Finish to store back.
  return Cut(*t.px, t.origin.x, t.origin.y, t.width, t.height);
}

bool kv::host::WritePng(const Picture& picture, const std::string& host_path) {
  return ToPixmap(picture)->WritePng(host_path);
}

std::optional<kv::host::Picture> kv::host::ReadPng(const std::string& host_path) {
  auto px = Pixmap::ReadPng(host_path);
  if (!px) return std::nullopt;
  return Cut(*px, 0, 0, px->width(), px->height());
}
