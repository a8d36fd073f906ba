// A small canvas for the graphics layer's tests: a memory context with a white colour
// bitmap, and pictures written as rows of characters.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/host/gdi.h"
#include "platform/windows.h"

namespace gditest {

// The colours of the pictures' characters.
inline const std::map<char, COLORREF>& Legend() {
  static const std::map<char, COLORREF> legend = {
      {'.', RGB(255, 255, 255)}, {'#', RGB(0, 0, 0)},     {'r', RGB(255, 0, 0)},   {'g', RGB(0, 255, 0)},
      {'b', RGB(0, 0, 255)},     {'y', RGB(255, 255, 0)}, {'c', RGB(0, 255, 255)}, {'m', RGB(255, 0, 255)},
      {'-', RGB(128, 128, 128)}, {'+', RGB(192, 192, 192)},
  };
  return legend;
}

// Rows of characters of the legend ('?' for any other colour), one string per row.
inline std::vector<std::string> Art(const kv::host::Picture& p) {
  std::vector<std::string> rows;
  for (int y = 0; y < p.height; ++y) {
    std::string row;
    for (int x = 0; x < p.width; ++x) {
      char c = '?';
      for (const auto& [ch, colour] : Legend()) {
        if (colour == p.ColourAt(x, y)) c = ch;
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    HBRUSH b = CreateSolidBrush(fill);
    HGDIOBJ was = SelectObject(dc_, b);
    PatBlt(dc_, 0, 0, width, height, PATCOPY);
    SelectObject(dc_, was);
    DeleteObject(b);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  kv::host::Picture Picture() const { return *kv::host::PictureOfDC(dc_); }
  std::vector<std::string> Rows() const { return Art(Picture()); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A memory context holding a bitmap made from rows of the legend's characters.
class Source {
 public:
  explicit Source(const std::vector<std::string>& rows, bool mono = false) {
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(w, h, 1, mono ? 1 : 32, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) SetPixel(dc_, x, y, Legend().at(rows[y][x]));
    }
  }
  ~Source() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace gditest
