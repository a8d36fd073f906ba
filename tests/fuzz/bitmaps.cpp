// Packed DIBs (a bitmap resource's bytes: header, colour table, bits) as LoadImageW makes
// bitmaps of them: any bytes give a bitmap of the header's size with the bits read within
// the input, or none; a bitmap that is made draws and reads back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/wingdi.h"
#include "ui/ui_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses how it is loaded; the rest is the resource.
  if (size < 1) return 0;
  const UINT choices[] = {0, LR_CREATEDIBSECTION, LR_MONOCHROME, LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS};
  const UINT flags = choices[data[0] % 4];
  // A copy of exactly the resource's bytes, so that a read past them is caught.
  const std::vector<uint8_t> dib(data + 1, data + size);
  HBITMAP bitmap = kv::ui::BitmapFromPackedDib(dib.data(), dib.size(), flags);
  if (!bitmap) return 0;
  BITMAP bm{};
  if (!GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) {
    kvfuzz::Fail("a bitmap that is made has its size");
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBITMAP target = CreateBitmap(8, 8, 1, 32, nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ was = SelectObject(to, target);
  StretchBlt(to, 0, 0, 8, 8, dc, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  if (GetPixel(dc, 0, 0) == CLR_INVALID) kvfuzz::Fail("a bitmap's first pixel reads back");
  SelectObject(to, was);
  DeleteObject(target);
  DeleteDC(to);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return 0;
}
