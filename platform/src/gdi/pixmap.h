// A picture of 32-bit pixels 0xAARRGGBB in a cairo image surface. AA is the reserved
// byte of a 32-bit DIB (its alpha for AlphaBlend); the surface's format ignores it, so
// a PNG of the picture is its colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base.h"

typedef struct _cairo_surface cairo_surface_t;

namespace kv::gdi {

class Pixmap {
 public:
  // Every pixel 0 (black).
  Pixmap(int width, int height);
  ~Pixmap();
  Pixmap(const Pixmap&) = delete;
  Pixmap& operator=(const Pixmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t* Row(int y) { return reinterpret_cast<uint32_t*>(data_ + static_cast<size_t>(y) * stride_); }
  const uint32_t* Row(int y) const {
    return reinterpret_cast<const uint32_t*>(data_ + static_cast<size_t>(y) * stride_);
  }
  uint32_t& At(int x, int y) { return Row(y)[x]; }
  uint32_t At(int x, int y) const { return Row(y)[x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void Fill(uint32_t pixel);

  // The surface, flushed for reading by cairo (PNG output).
  cairo_surface_t* Surface();
  // A PNG file of the picture; false when it cannot be written.
  bool WritePng(const std::string& host_path);
  // The picture of a PNG file, or null.
  static std::unique_ptr<Pixmap> ReadPng(const std::string& host_path);

 private:
  cairo_surface_t* surface_ = nullptr;
  uint8_t* data_ = nullptr;
  int stride_ = 0;
  int width_ = 0;
  int height_ = 0;
  uint8_t empty_[4] = {};
};

// COLORREF (0x00BBGGRR) and pixels (0x00RRGGBB). Palette-relative colours keep their RGB.
inline uint32_t PixelOf(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ColorOf(uint32_t p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }

}  // namespace kv::gdi
