// Icons with pixels: the image of a module's icon group nearest the size asked for (its
// colour image and AND mask, or its alpha channel), pictures of the system's icons, and
// drawing them.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/host/ui.h"
#include "platform/lasterror.h"
#include "platform/resources.h"
#include "platform/wingdi.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

// Turns an icon handle into a pair of bitmaps, colour and mask, and draws or copies them.
// PictureOf is the centre: it returns a picture made by CreateIconIndirect, or a cached one, or
// builds one from a module's icon group or by drawing a system shape. DrawIconEx then blends the
// picture by its alpha or combines mask and colour with raster operations. The stored bitmaps
// belong to the shared tables, so callers of GetIconInfo receive copies. Outside those tables'
// mutex, pictures are passed by value, which copies the handles and not the pixels.
struct IconPicture {
  HBITMAP colour = nullptr;  // 32 bits per pixel; premultiplied when alpha
  HBITMAP mask = nullptr;    // monochrome: white where the image is transparent
  int width = 0;
  int height = 0;
  bool alpha = false;
};

// The cache is keyed by icon and requested size, since a group may hold a different image for each
// size. Made icons have one picture whatever the size, so the handle alone is their key. The mutex
// guards both maps.
struct Pictures {
  std::mutex mu;
  std::map<std::tuple<HICON, int, int>, IconPicture> cache;
  std::map<HICON, IconPicture> made;  // CreateIconIndirect's
};

// The object is allocated once and not destroyed, so it can still be used while other statics are
// torn down at exit.
Pictures& ThePictures() {
  static auto* p = new Pictures;
  return *p;
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened to unsigned before the shift, because a value of 128 or more shifted by
// 24 would not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// The negative height makes the rows run top down, so pixel x,y is bits[y * w + x]. The pixel
// memory belongs to the bitmap and lasts as long as it does.
HBITMAP NewColour(int w, int h, uint32_t** bits) {
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* out = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &out, nullptr, 0);
  *bits = static_cast<uint32_t*>(out);
  return b;
}

// One image of an icon resource: header, colour table, XOR rows, AND rows.
IconPicture FromImage(const uint8_t* data, size_t size) {
  IconPicture pic;
  // The size is tested first because U32 reads four bytes. The header's own length must also lie
  // within the data, as the colour table is found from it.
  if (size < sizeof(BITMAPINFOHEADER) || U32(data) < sizeof(BITMAPINFOHEADER) || U32(data) > size) return pic;
  BITMAPINFOHEADER h;
  std::memcpy(&h, data, sizeof h);
  // The height in an icon image counts the colour rows and the mask rows together: 32 by 64 means
  // a 32 by 32 icon.
  const int w = h.biWidth, rows = h.biHeight / 2;
  if (w <= 0 || rows <= 0 || w > 256 || rows > 256) return pic;
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return pic;
  // Only depths up to 8 bits have a colour table. A count of 0 means a full one, so 4 bits gives
  // 16 entries, and a larger count is cut to that maximum.
  const size_t colours = bpp <= 8 ? (h.biClrUsed ? std::min<size_t>(h.biClrUsed, 1u << bpp) : 1u << bpp) : 0;
  const size_t header = h.biSize + colours * 4;
  // Rows are padded to whole 32-bit units. A width of 17 at 4 bits is 68 bits, so 12 bytes; its
  // mask row is 17 bits, so 4 bytes.
  const size_t xor_stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  const size_t and_stride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  // From here on the data is read without further checks, so the table and both sets of rows must
  // fit.
  if (header + xor_stride * rows + and_stride * rows > size) return pic;
  // SetDIBits needs the header and colour table together, with the height of the colour part
  // alone. A copy is changed because the resource data is read-only here.
  std::vector<uint8_t> info(data, data + header);
  auto* ih = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  ih->biHeight = rows;
  ih->biSizeImage = 0;
  uint32_t* bits = nullptr;
  pic.colour = NewColour(w, rows, &bits);
  if (!pic.colour) return pic;
  SetDIBits(nullptr, pic.colour, 0, static_cast<UINT>(rows), data + header, reinterpret_cast<BITMAPINFO*>(info.data()),
            DIB_RGB_COLORS);
  // GDI may hold drawing back in a batch; it must be finished before the pixels are read through
  // the pointer.
  GdiFlush();
  const uint8_t* mask_rows = data + header + xor_stride * rows;
  if (bpp == 32) {
    // A 32-bit image may leave its top bytes at zero. One nonzero byte marks the picture as having
    // alpha; otherwise drawing relies on the mask.
    for (int i = 0; i < w * rows; ++i) pic.alpha = pic.alpha || (bits[i] >> 24) != 0;
  }
  // The mask: white (1) where the image lets the background show.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD c[2];
  } mono{{sizeof(BITMAPINFOHEADER), w, rows, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
  pic.mask = CreateBitmap(w, rows, 1, 1, nullptr);
  SetDIBits(nullptr, pic.mask, 0, static_cast<UINT>(rows), mask_rows, reinterpret_cast<BITMAPINFO*>(&mono),
            DIB_RGB_COLORS);
  if (pic.alpha) {
    // AlphaBlend takes premultiplied pixels.
    for (int i = 0; i < w * rows; ++i) {
      const uint32_t p = bits[i], a = p >> 24;
      // Adding 127 rounds to the nearest value: a channel of 200 at alpha 128 is (25600 + 127) /
      // 255 = 100.
      auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
      bits[i] = (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
    }
  }
  pic.width = w;
  pic.height = rows;
  return pic;
}

// The image of a group nearest the size: the same size first, then the deepest colours.
IconPicture FromGroup(HMODULE module, const uint8_t* dir, size_t size, int cx, int cy) {
  // The directory starts with a 6-byte header whose second word is 1 for icons.
  if (size < 6 || U16(dir + 2) != 1) return {};
  const int count = U16(dir + 4);
  int best = -1;
  long best_score = -1;
  // Entries are 14 bytes each. The loop also stops at the first entry that would run past the
  // data, whatever the header's count says.
  for (int i = 0; i < count && 6 + (i + 1) * 14 <= static_cast<int>(size); ++i) {
    const uint8_t* e = dir + 6 + i * 14;
    // A byte cannot hold 256, so the format writes that size as 0.
    const int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    const int bpp = U16(e + 6);
    const long distance = std::abs(w - cx) + std::abs(h - cy);
    // A pixel of distance weighs 64, more than any depth up to 32, so depth only settles equal
    // distances. Asked for 32 by 32, a 32-bit image of that size scores 64032, an 8-bit one 64008,
    // and a 32-bit 48 by 48 one 61984. On a tie the earlier entry stays.
    const long score = (1000 - std::min<long>(distance, 999)) * 64 + bpp;
    if (score > best_score) {
      best_score = score;
      best = i;
    }
  }
  if (best < 0) return {};
  const WORD id = U16(dir + 6 + best * 14 + 12);
  HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON);
  if (!res) return {};
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, res)));
  return data ? FromImage(data, SizeofResource(module, res)) : IconPicture{};
}

// The system's icons, drawn: a colour picture on black and a mask of the same shapes.
void SystemShapes(HDC dc, WORD id, bool mask, int s) {
  // In the mask pass every colour becomes black, which marks the shape as opaque against the white
  // background.
  auto colour = [mask](COLORREF c) { return mask ? RGB(0, 0, 0) : c; };
  HPEN outline = CreatePen(PS_SOLID, 1, colour(RGB(64, 64, 64)));
  HGDIOBJ old_pen = SelectObject(dc, outline);
  auto disc = [&](COLORREF c) {
    HBRUSH b = CreateSolidBrush(colour(c));
    HGDIOBJ old = SelectObject(dc, b);
    Ellipse(dc, 1, 1, s - 1, s - 1);
    // The old brush is selected back first, because an object must not be deleted while a device
    // context still uses it. The pens and fonts here follow the same order.
    SelectObject(dc, old);
    DeleteObject(b);
  };
  auto glyph = [&](const char16_t* text, int weight) {
    // The letter lies inside a disc that the mask pass has already made opaque, so the mask needs
    // nothing more.
    if (mask) return;
    // A negative height asks for the size of the characters themselves rather than of the line: 24
    // pixels for a 32-pixel icon.
    HFONT font = CreateFontW(-(s * 3 / 4), 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT r{0, 1, s, s};
    DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
  };
  switch (id) {
    case 32513:  // IDI_HAND
      disc(RGB(204, 0, 0));
      if (!mask) {
        HPEN white = CreatePen(PS_SOLID, std::max(2, s / 10), RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, white);
        MoveToEx(dc, s * 3 / 10, s * 3 / 10, nullptr);
        LineTo(dc, s * 7 / 10, s * 7 / 10);
        MoveToEx(dc, s * 7 / 10, s * 3 / 10, nullptr);
        LineTo(dc, s * 3 / 10, s * 7 / 10);
        SelectObject(dc, old);
        DeleteObject(white);
      }
      break;
    case 32514:  // IDI_QUESTION
      disc(RGB(0, 90, 200));
      glyph(u"?", FW_BOLD);
      break;
    case 32515: {  // IDI_EXCLAMATION
      HBRUSH b = CreateSolidBrush(colour(RGB(255, 204, 0)));
      HGDIOBJ old = SelectObject(dc, b);
      const POINT tri[] = {{s / 2, 1}, {s - 2, s - 3}, {1, s - 3}};
      Polygon(dc, tri, 3);
      SelectObject(dc, old);
      DeleteObject(b);
      if (!mask) {
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        // For a 32-pixel icon the bar spans 14 to 19 across and 10 to 21 down, and the dot below
        // it spans 23 to 27 down.
        RECT bar{s / 2 - s / 16, s / 3, s / 2 + s / 16 + 1, s * 2 / 3};
        FillRect(dc, &bar, black);
        RECT dot{s / 2 - s / 16, s * 3 / 4 - 1, s / 2 + s / 16 + 1, s * 3 / 4 + s / 8 - 1};
        FillRect(dc, &dot, black);
        DeleteObject(black);
      }
      break;
    }
    case 32516:  // IDI_ASTERISK
      disc(RGB(0, 90, 200));
      glyph(u"i", FW_BOLD);
      break;
    default: {  // IDI_APPLICATION and the rest: a window
      HBRUSH white = CreateSolidBrush(colour(RGB(255, 255, 255)));
      HGDIOBJ old = SelectObject(dc, white);
      Rectangle(dc, 2, 4, s - 2, s - 4);
      SelectObject(dc, old);
      DeleteObject(white);
      if (!mask) {
        HBRUSH blue = CreateSolidBrush(RGB(0, 90, 200));
        RECT bar{3, 5, s - 3, 5 + s / 6};
        FillRect(dc, &bar, blue);
        DeleteObject(blue);
      }
      break;
    }
  }
  SelectObject(dc, old_pen);
  DeleteObject(outline);
}

IconPicture SystemIcon(WORD id, int s) {
  IconPicture pic;
  uint32_t* bits = nullptr;
  pic.colour = NewColour(s, s, &bits);
  pic.mask = CreateBitmap(s, s, 1, 1, nullptr);
  pic.width = pic.height = s;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, pic.mask);
  // White means transparent, so the mask starts all white and the shapes cut black into it. The
  // colour picture starts black instead, since black changes nothing when it is combined by
  // exclusive or outside the shape.
  PatBlt(dc, 0, 0, s, s, WHITENESS);
  SystemShapes(dc, id, true, s);
  SelectObject(dc, pic.colour);
  PatBlt(dc, 0, 0, s, s, BLACKNESS);
  SystemShapes(dc, id, false, s);
  SelectObject(dc, old);
  DeleteDC(dc);
  return pic;
}

IconPicture PictureOf(HICON icon, int cx, int cy) {
  Pictures& p = ThePictures();
  {
    std::lock_guard lock(p.mu);
    auto made = p.made.find(icon);
    // Made icons are looked for first and returned at their own size; the requested size plays no
    // part.
    if (made != p.made.end()) return made->second;
    auto it = p.cache.find({icon, cx, cy});
    if (it != p.cache.end()) return it->second;
  }
  // The mutex is released while the picture is built, so finding and decoding a resource does not
  // hold up other threads that draw.
  auto info = host::DescribeUiObject(icon);
  IconPicture pic;
  if (info && info->kind == host::UiObjectInfo::Kind::kIcon) {
    if (info->module && info->data) {
      pic = FromGroup(info->module, static_cast<const uint8_t*>(info->data), info->size, cx, cy);
    } else if (!info->module && info->file.empty() && info->name.size() > 1) {
      // The number follows one leading character, so a name of "#32514" gives 32514. The picture
      // is square and takes its side from the width asked for.
      pic = SystemIcon(static_cast<WORD>(std::stoi(std::string(info->name.begin() + 1, info->name.end()))), cx);
    }
  }
  std::lock_guard lock(p.mu);
  // An empty picture is stored too, so an icon with no known image is not searched for again at
  // this size.
  p.cache[{icon, cx, cy}] = pic;
  return pic;
}

// Gives a new bitmap that the caller owns. One bit per pixel stays monochrome, as a mask must;
// other depths become 32 bits.
HBITMAP Copy(HBITMAP b) {
  if (!b) return nullptr;
  BITMAP bm{};
  GetObjectW(b, sizeof bm, &bm);
  HDC src = CreateCompatibleDC(nullptr);
  HDC dst = CreateCompatibleDC(nullptr);
  HBITMAP out = bm.bmBitsPixel == 1 ? CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr)
                                    : CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 32, nullptr);
  HGDIOBJ a = SelectObject(src, b);
  HGDIOBJ c = SelectObject(dst, out);
  BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
  SelectObject(src, a);
  SelectObject(dst, c);
  DeleteDC(src);
  DeleteDC(dst);
  return out;
}

}  // namespace

}  // namespace kv::ui

using namespace kv::ui;

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
  if (!dc || !icon) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int want_x = cx ? cx : GetSystemMetrics(SM_CXICON);
  const int want_y = cy ? cy : GetSystemMetrics(SM_CYICON);
  const IconPicture pic = PictureOf(icon, want_x, want_y);
  if (!pic.colour) return TRUE;  // nothing known to draw (a cursor, an icon file)
  // A size of 0 means the system's icon size with DI_DEFAULTSIZE, and otherwise the picture's own
  // size, which may differ from the size used to choose it.
  const int w = cx ? cx : ((flags & DI_DEFAULTSIZE) ? want_x : pic.width);
  const int h = cy ? cy : ((flags & DI_DEFAULTSIZE) ? want_y : pic.height);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, pic.mask);
  // When a monochrome bitmap is drawn on a colour surface, 0 bits take the text colour and 1 bits
  // the background colour. Black and white are needed here so that the mask works as an AND mask;
  // the caller's colours are put back at the end.
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF bk = SetBkColor(dc, RGB(255, 255, 255));
  const UINT parts = flags & DI_NORMAL;
  if (pic.alpha && parts == DI_NORMAL) {
    SelectObject(src, pic.colour);
    const BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, w, h, src, 0, 0, pic.width, pic.height, bf);
  } else {
    // The AND step blackens the opaque part and keeps the rest, and the exclusive or then puts the
    // colours into the black. If only one part is asked for, it is copied as it stands.
    if (parts & DI_MASK) StretchBlt(dc, x, y, w, h, src, 0, 0, pic.width, pic.height, parts == DI_MASK ? SRCCOPY : SRCAND);
    if (parts & DI_IMAGE) {
      SelectObject(src, pic.colour);
      StretchBlt(dc, x, y, w, h, src, 0, 0, pic.width, pic.height, parts == DI_IMAGE ? SRCCOPY : SRCINVERT);
    }
  }
  SetTextColor(dc, text);
  SetBkColor(dc, bk);
  SelectObject(src, old);
  DeleteDC(src);
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }

BOOL GetIconInfo(HICON icon, PICONINFO out) {
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const IconPicture pic = PictureOf(icon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  if (!pic.mask) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  out->fIcon = TRUE;
  // An icon has no hotspot of its own, so the centre is reported.
  out->xHotspot = static_cast<DWORD>(pic.width / 2);
  out->yHotspot = static_cast<DWORD>(pic.height / 2);
  // The caller must delete both bitmaps, so it gets copies and the stored picture stays usable.
  out->hbmMask = Copy(pic.mask);
  out->hbmColor = Copy(pic.colour);
  return TRUE;
}

HICON CreateIconIndirect(PICONINFO info) {
  if (!info || !info->hbmMask) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  IconPicture pic;
  BITMAP bm{};
  GetObjectW(info->hbmMask, sizeof bm, &bm);
  pic.width = bm.bmWidth;
  pic.height = bm.bmHeight;
  // The bitmaps passed in remain the caller's, who may delete them once the icon is made.
  pic.mask = Copy(info->hbmMask);
  pic.colour = info->hbmColor ? Copy(info->hbmColor) : CreateBitmap(pic.width, pic.height, 1, 32, nullptr);
  HICON icon = NewIconRecord();
  Pictures& p = ThePictures();
  std::lock_guard lock(p.mu);
  p.made[icon] = pic;
  return icon;
}
