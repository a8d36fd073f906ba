/*
 * Keeps a picture in a cairo image surface while letting callers write its pixels directly. The
 * constructor caches the data pointer and stride that Row() uses, and Surface() tells cairo about
 * direct writes before cairo reads them. An empty picture has no surface.
 */
#include "pixmap.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace kv::gdi {

Pixmap::Pixmap(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) {
    data_ = empty_;
    return;
  }
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  // On failure cairo returns an error surface, not null. The object then becomes an empty picture,
  // so callers notice by its 0 x 0 size.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
    data_ = empty_;
    return;
  }
  // cairo asks for a flush before its pixel memory is accessed directly.
  cairo_surface_flush(surface_);
  data_ = cairo_image_surface_get_data(surface_);
  stride_ = cairo_image_surface_get_stride(surface_);
  std::memset(data_, 0, static_cast<size_t>(stride_) * height_);
}

Pixmap::~Pixmap() {
  if (surface_) cairo_surface_destroy(surface_);
}

void Pixmap::Fill(uint32_t pixel) {
  for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, pixel);
}

cairo_surface_t* Pixmap::Surface() {
  // Pixels change behind cairo's back through Row(), so anything cached for the surface must be
  // invalidated here.
  if (surface_) cairo_surface_mark_dirty(surface_);
  return surface_;
}

bool Pixmap::WritePng(const std::string& host_path) {
  if (!surface_) {
    // cairo has no empty surfaces: a 1 x 1 picture stands for it.
    Pixmap one(1, 1);
    return one.WritePng(host_path);
  }
  return cairo_surface_write_to_png(Surface(), host_path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<Pixmap> Pixmap::ReadPng(const std::string& host_path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(host_path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const cairo_format_t format = cairo_image_surface_get_format(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto out = std::make_unique<Pixmap>(w, h);
  for (int y = 0; y < h && data; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    uint32_t* dst = out->Row(y);
    for (int x = 0; x < w; ++x) {
      uint32_t p = src[x];
      if (format == CAIRO_FORMAT_ARGB32) {
        // Premultiplied: pictures of ours are opaque, so this only matters for others.
        const uint32_t a = p >> 24;
        if (a != 0 && a != 255) {
          // Undoes the premultiplication with rounding: a channel of 64 at alpha 128 gives (16320
          // + 64) / 128 = 128. The cap covers channels larger than their alpha.
          auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
          p = (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
      }
      dst[x] = p & 0xFFFFFFu;
    }
  }
  cairo_surface_destroy(s);
  return out;
}

}  // namespace kv::gdi
