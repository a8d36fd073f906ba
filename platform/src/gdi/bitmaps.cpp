// Bitmaps: device-dependent bitmaps (monochrome or of the display's 32 bits), DIB
// sections with the caller's bits, conversions from and to DIB rows, and single pixels.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "raster.h"
#include "raster_ops.h"

namespace kv::gdi {

// A section holds its picture twice: in bits, which the caller can write directly, and in px,
// which the drawing code uses. This refreshes px from bits, and does nothing for a device bitmap.
// StorageRow turns a picture row into its row in memory.
void BitmapObj::LoadFromBits() {
  if (!dib || !bits || !px) return;
  for (int y = 0; y < format.height; ++y) {
    uint32_t* row = px->Row(y);
    const int storage = format.StorageRow(y);
    for (int x = 0; x < format.width; ++x) row[x] = format.Get(bits, x, storage);
  }
}

// The opposite direction: every row of bits is rewritten from px. Anything the caller wrote since
// the last LoadFromBits is lost, so the functions here load first, change px, then store.
void BitmapObj::StoreToBits() {
  if (!dib || !bits || !px) return;
  for (int y = 0; y < format.height; ++y) {
    const uint32_t* row = px->Row(y);
    const int storage = format.StorageRow(y);
    for (int x = 0; x < format.width; ++x) format.Put(bits, x, storage, row[x]);
  }
}

namespace {

std::shared_ptr<BitmapObj> NewBitmap(int width, int height, int bpp) {
  auto b = std::make_shared<BitmapObj>();
  b->px = std::make_shared<Pixmap>(width, height);
  // Only two device depths exist: any depth other than 1 is kept as 32.
  b->bpp = bpp == 1 ? 1 : 32;
  return b;
}

HBITMAP Add(std::shared_ptr<BitmapObj> b) { return static_cast<HBITMAP>(AddObject(std::move(b))); }

std::shared_ptr<BitmapObj> NewSection(const DibFormat& f, const BITMAPINFOHEADER& header) {
  auto b = std::make_shared<BitmapObj>();
  b->px = std::make_shared<Pixmap>(f.width, f.height);
  b->bpp = f.bpp;
  b->dib = true;
  b->format = f;
  b->header = header;
  b->bits_size = f.ImageBytes();
  // Zeroed, and at least one byte long, so that a null pointer can only mean that the allocation
  // failed.
  b->bits = static_cast<uint8_t*>(std::calloc(b->bits_size ? b->bits_size : 1, 1));
  return b;
}

// Rows of a DIB into a bitmap's pixels, picture rows from..from+count of the DIB (scan
// lines count from the bottom of a bottom-up DIB).
int CopyRowsIn(BitmapObj& b, const DibFormat& f, const uint8_t* bits, UINT start, UINT lines) {
  // The caller's latest writes must reach px first, or StoreToBits below would overwrite the rows
  // this call doesn't touch with old pixels.
  if (b.dib) b.LoadFromBits();
  int copied = 0;
  for (UINT scan = start; scan < start + lines && scan < static_cast<UINT>(f.height); ++scan) {
    const int storage = static_cast<int>(scan - start);
    const int y = f.top_down ? static_cast<int>(scan) : f.height - 1 - static_cast<int>(scan);
    // Rows beyond the bitmap are skipped and don't count in the result.
    if (y < 0 || y >= b.Height()) continue;
    uint32_t* row = b.px->Row(y);
    for (int x = 0; x < std::min(f.width, b.Width()); ++x) {
      const uint32_t p = f.Get(bits, x, storage);
      row[x] = b.Mono() ? ToMono(p) : p;
    }
    ++copied;
  }
  if (b.dib) b.StoreToBits();
  return copied;
}

void FillHeader(const BitmapObj& b, BITMAPINFOHEADER& h) {
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = b.Width();
  h.biHeight = b.Height();
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(b.bpp);
  h.biCompression = b.dib ? b.format.compression : BI_RGB;
  // Rows are rounded up to 4 bytes: 3 pixels of 24 bits are 72 bits, so (72 + 31) / 32 = 3 words,
  // or 12 bytes a row.
  h.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4 * h.biHeight);
  h.biClrUsed = 0;
}

}  // namespace

}  // namespace kv::gdi

using namespace kv::gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bit_count, const void* bits) {
  if (width < 0 || height < 0 || planes == 0 || bit_count == 0 || planes > 32 || bit_count > 32) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Guard g(Lock());
  // An empty size is not an error: the caller gets the shared default bitmap instead of a new one.
  if (width == 0 || height == 0) return static_cast<HBITMAP>(DefaultBitmap()->handle);
  if (!PixelsFit(width, height)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const int bpp = static_cast<int>(planes * bit_count) == 1 ? 1 : 32;
  auto b = NewBitmap(width, height, bpp);
  HBITMAP h = Add(b);
  // The huge count is cut to the image's size in SetBitmapBits, so the caller's buffer must hold
  // the whole image. The bitmap has to be added first, as it is looked up by handle, and the lock
  // is taken a second time while held here.
  if (bits) SetBitmapBits(h, 0x7FFFFFFF, bits);
  return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // bmWidthBytes is not used: rows are read with the 2-byte alignment that SetBitmapBits works out
  // from the width.
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return nullptr;
  if (cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (cx == 0 || cy == 0) return static_cast<HBITMAP>(DefaultBitmap()->handle);
  if (!PixelsFit(cx, cy)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Only a memory context passes on the format of its selected bitmap; any other kind gives 32
  // bits.
  if (dc->kind == DCObj::Kind::kMemory) {
    const BitmapObj& selected = *dc->st.bitmap;
    if (selected.dib) {
      // A section of the same format.
      DibFormat f = selected.format;
      f.width = cx;
      f.height = cy;
      // The stride copied from the selected section belongs to its old width. For 5 pixels of 24
      // bits it becomes (120 + 31) / 32 = 4 words, or 16 bytes.
      f.stride = ((static_cast<size_t>(cx) * f.bpp + 31) / 32) * 4;
      BITMAPINFOHEADER h = selected.header;
      h.biWidth = cx;
      // The sign of the height carries the row order, so it has to agree with f.top_down.
      h.biHeight = f.top_down ? -cy : cy;
      return Add(NewSection(f, h));
    }
    return Add(NewBitmap(cx, cy, selected.Mono() ? 1 : 32));
  }
  return Add(NewBitmap(cx, cy, 32));
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int cx, int cy) { return CreateCompatibleBitmap(hdc, cx, cy); }

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD) {
  Guard g(Lock());
  if (hdc && !FindDC(hdc)) return nullptr;
  DibFormat f;
  // Sections backed by a file mapping handle are refused like a malformed header.
  if (section || !DibFormat::Parse(bmi, usage, 0, &f)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    if (bits) *bits = nullptr;
    return nullptr;
  }
  if (!PixelsFit(f.width, f.height)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    if (bits) *bits = nullptr;
    return nullptr;
  }
  BITMAPINFOHEADER h{};
  // Longer headers begin with the same fields, so the first part is enough. The shorter core
  // header has another layout, and its values are taken from the parsed format instead.
  if (bmi->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER)) {
    std::memcpy(&h, &bmi->bmiHeader, sizeof h);
  } else {
    h.biSize = sizeof h;
    h.biWidth = f.width;
    h.biHeight = f.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(f.bpp);
  }
  auto b = NewSection(f, h);
  if (!b->bits) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Brings px in line with the zeroed bits before anything can draw on or read the section.
  b->LoadFromBits();
  // The caller gets the section's own memory, not a copy, which is why other functions call
  // LoadFromBits before they use px.
  if (bits) *bits = b->bits;
  return Add(b);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage) {
  if (!header) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LONG width, height;
  // The core header has 16-bit sizes at other offsets, and no negative height for top-down rows.
  if (header->biSize == sizeof(BITMAPCOREHEADER)) {
    const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(header);
    width = core->bcWidth;
    height = core->bcHeight;
  } else {
    width = header->biWidth;
    height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  }
  HBITMAP h;
  {
    Guard g(Lock());
    DCObj* dc = hdc ? FindDC(hdc) : nullptr;
    if (hdc && !dc) return nullptr;
    // Compatible with the context: a fresh memory context makes it monochrome.
    const bool mono = !dc || (dc->kind == DCObj::Kind::kMemory && dc->st.bitmap->Mono());
    if (!PixelsFit(width, height)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    h = width > 0 && height > 0 ? Add(NewBitmap(width, height, mono ? 1 : 32))
                                : static_cast<HBITMAP>(DefaultBitmap()->handle);
  }
  if ((init & CBM_INIT) && bits && bmi) {
    DibFormat f;
    // The row count comes from bmi, which describes the bits, while header only gave the size. If
    // bmi can't be parsed, the bitmap is still returned, without the picture.
    if (DibFormat::Parse(bmi, usage, 0, &f)) SetDIBits(hdc, h, 0, static_cast<UINT>(f.height), bits, bmi, usage);
  }
  return h;
}

int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  Guard g(Lock());
  auto b = Find<BitmapObj>(hbm, OBJ_BITMAP);
  DibFormat f;
  if (!b || !bits || !DibFormat::Parse(bmi, usage, 0, &f)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The result is the number of rows that landed in the bitmap, which can be less than lines.
  return CopyRowsIn(*b, f, static_cast<const uint8_t*>(bits), start, lines);
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi, UINT usage) {
  Guard g(Lock());
  if (hdc && !FindDC(hdc)) return 0;
  auto b = Find<BitmapObj>(hbm, OBJ_BITMAP);
  if (!b || !bmi || bmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (b->dib) b->LoadFromBits();
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  // With no buffer and a bit count of 0 the caller only asks what the bitmap is, and no colour
  // table is written.
  if (!bits && h.biBitCount == 0) {
    FillHeader(*b, h);
    return 1;
  }
  // Fields left at 0 are filled from the bitmap and stay filled in the caller's header.
  if (h.biWidth == 0) h.biWidth = b->Width();
  if (h.biHeight == 0) h.biHeight = b->Height();
  if (h.biPlanes == 0) h.biPlanes = 1;
  // The colour table for the depth asked.
  if (h.biBitCount <= 8 && h.biCompression == BI_RGB) {
    std::vector<RGBQUAD> table = DefaultColourTable(h.biBitCount);
    // At a section's own depth its own table is returned, so that the indices keep their colours.
    if (b->dib && b->format.bpp == h.biBitCount) table = b->format.colours;
    // The caller's structure must have room for the whole table after the header, even when bits
    // is null.
    std::memcpy(bmi->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    h.biClrUsed = 0;
  }
  DibFormat f;
  // Parsed only now, so that f reflects the filled fields and the table just written.
  if (!DibFormat::Parse(bmi, DIB_RGB_COLORS, 0, &f)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  h.biSizeImage = static_cast<DWORD>(f.ImageBytes());
  if (!bits) return static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(f.height)));
  int copied = 0;
  auto* out = static_cast<uint8_t*>(bits);
  for (UINT scan = start; scan < start + lines && scan < static_cast<UINT>(f.height); ++scan) {
    const int y = f.top_down ? static_cast<int>(scan) : f.height - 1 - static_cast<int>(scan);
    const int storage = static_cast<int>(scan - start);
    // Clearing the row first leaves zeros in its padding and wherever the DIB is wider or taller
    // than the bitmap. Such rows still count as copied, unlike in CopyRowsIn.
    std::memset(out + static_cast<size_t>(storage) * f.stride, 0, f.stride);
    if (y >= 0 && y < b->Height()) {
      const uint32_t* row = b->px->Row(y);
      for (int x = 0; x < std::min(f.width, b->Width()); ++x) {
        // Device bitmaps have no alpha: their 32-bit rows read 0 there.
        f.Put(out, x, storage, b->dib ? row[x] : (row[x] & kColourBits));
      }
    }
    ++copied;
  }
  (void)usage;
  return copied;
}

LONG GetBitmapBits(HBITMAP hbm, LONG cb, LPVOID out) {
  Guard g(Lock());
  auto b = Find<BitmapObj>(hbm, OBJ_BITMAP);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (b->dib) b->LoadFromBits();
  const int bpp = b->Mono() ? 1 : 32;
  // Rows here are rounded up to 2 bytes, not 4 as in a DIB: 17 monochrome pixels take (17 + 15) /
  // 16 = 2 units, or 4 bytes.
  const size_t stride = ((static_cast<size_t>(b->Width()) * bpp + 15) / 16) * 2;
  const size_t total = stride * b->Height();
  // A null buffer asks for the size needed.
  if (!out) return static_cast<LONG>(total);
  auto* p = static_cast<uint8_t*>(out);
  // A negative count is treated as 0, so nothing is written.
  const size_t limit = std::min<size_t>(total, cb < 0 ? 0 : static_cast<size_t>(cb));
  std::memset(p, 0, limit);
  for (int y = 0; y < b->Height(); ++y) {
    for (int x = 0; x < b->Width(); ++x) {
      const uint32_t px = b->px->At(x, y);
      if (bpp == 1) {
        const size_t at = y * stride + x / 8;
        // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1. Any colour but
        // black sets it.
        if (at < limit && (px & kColourBits)) p[at] |= static_cast<uint8_t>(0x80 >> (x & 7));
      } else {
        const size_t at = y * stride + 4 * static_cast<size_t>(x);
        // A pixel is copied whole or not at all: with a limit of 10 bytes two pixels are written,
        // and bytes 8 and 9 stay 0.
        if (at + 4 <= limit) std::memcpy(p + at, &px, 4);
      }
    }
  }
  return static_cast<LONG>(limit);
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* in) {
  Guard g(Lock());
  auto b = Find<BitmapObj>(hbm, OBJ_BITMAP);
  if (!b || !in) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Pixels past the limit keep their values, so they must be current before StoreToBits writes the
  // whole section back.
  if (b->dib) b->LoadFromBits();
  const int bpp = b->Mono() ? 1 : 32;
  const size_t stride = ((static_cast<size_t>(b->Width()) * bpp + 15) / 16) * 2;
  const size_t limit = std::min<size_t>(stride * b->Height(), cb);
  const auto* p = static_cast<const uint8_t*>(in);
  for (int y = 0; y < b->Height(); ++y) {
    for (int x = 0; x < b->Width(); ++x) {
      if (bpp == 1) {
        const size_t at = y * stride + x / 8;
        if (at < limit) b->px->At(x, y) = (p[at] & (0x80 >> (x & 7))) ? kWhite : 0;
      } else {
        const size_t at = y * stride + 4 * static_cast<size_t>(x);
        if (at + 4 <= limit) std::memcpy(&b->px->At(x, y), p + at, 4);
      }
    }
  }
  if (b->dib) b->StoreToBits();
  // Counts the bytes accepted, including any at the end too few for a whole pixel.
  return static_cast<LONG>(limit);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  Target t = TargetOf(*dc);
  const POINT p = MappingOf(*dc).MapPoint(x, y);
  // The clip is tested in device coordinates; adding the origin turns them into a position in the
  // pixmap, which is tested separately before At reads it.
  if (!t.clip.Contains(p.x, p.y) || !t.px->Inside(p.x + t.origin.x, p.y + t.origin.y)) return CLR_INVALID;
  return ColorOf(t.px->At(p.x + t.origin.x, p.y + t.origin.y) & kColourBits);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  Target t = TargetOf(*dc);
  const POINT p = MappingOf(*dc).MapPoint(x, y);
  // A point outside the clip draws nothing and reports CLR_INVALID, which SetPixelV turns into
  // FALSE.
  if (!t.clip.Contains(p.x, p.y)) return CLR_INVALID;
  const uint32_t c = TargetColour(t, colour);
  // The span is half open, so p.x to p.x + 1 is one pixel. R2_COPYPEN is fixed here, whatever
  // drawing mode the context has.
  PaintSpan(t, SolidPaint(c, R2_COPYPEN), p.y, p.x, p.x + 1);
  Finish(t);
  // Returns the colour as converted for the target, which may differ from the one asked for.
  return ColorOf(c);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF colour) { return SetPixel(hdc, x, y, colour) != CLR_INVALID; }
