// Host side of the graphics layer: the pixels of a bitmap or a device context as a
// picture, and pictures as PNG files (host paths).
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_GDI)
#error "the host's hands on gdi: for host/, tests and the platform modules that import gdi"
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/wingdi.h"

namespace kv::host {

// Pixels 0x00RRGGBB, row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // As a COLORREF (0x00BBGGRR).
  COLORREF ColourAt(int x, int y) const {
    const uint32_t p = At(x, y);
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
  }
};

// A bitmap's pixels (a DIB section's as its bits now hold them).
std::optional<Picture> PictureOfBitmap(HBITMAP bitmap);
// What a device context draws into, over its whole extent (a memory context: its
// bitmap; a window context: its window's part of the window's picture).
std::optional<Picture> PictureOfDC(HDC dc);

bool WritePng(const Picture& picture, const std::string& host_path);
std::optional<Picture> ReadPng(const std::string& host_path);

}  // namespace kv::host
