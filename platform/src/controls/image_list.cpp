// Image lists: the images put in them (columns of bitmaps, with masks or colour keys,
// and icons), drawn with GDI.
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "controls_internal.h"
#include "platform/host/ui.h"
#include "platform/lasterror.h"

namespace kv::controls {

namespace {

using Image = host::ImageListImage;

struct ImageList {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  int grow = 0;
  COLORREF background = CLR_NONE;
  std::vector<Image> images;
};

struct Lists {
  std::mutex mutex;
  std::map<HIMAGELIST, ImageList> lists;
  uintptr_t next = 0x494C0000;  // handles are never reused
  std::vector<host::ImageListDraw> draws;
};

Lists& L() {
  static auto* lists = new Lists;
  return *lists;
}

// The list behind a handle; L().mutex held.
ImageList* Find(HIMAGELIST himl) {
  auto it = L().lists.find(himl);
  return it == L().lists.end() ? nullptr : &it->second;
}

// How many cx-wide images the bitmap holds (one when its size is not known).
int ColumnsOf(HBITMAP bitmap, int cx) {
  int width = 0;
  int height = 0;
  if (!BitmapSize(bitmap, &width, &height)) return 1;
  return cx > 0 ? width / cx : 0;
}

int AddBitmap(HIMAGELIST himl, HBITMAP bitmap, HBITMAP mask, COLORREF mask_colour, bool masked) {
  if (!bitmap) return -1;
  int cx = 0;
  {
    std::lock_guard lock(L().mutex);
    ImageList* list = Find(himl);
    if (!list) return -1;
    cx = list->cx;
  }
  const int columns = ColumnsOf(bitmap, cx);  // outside the lock: it asks the graphics layer
  std::lock_guard lock(L().mutex);
  ImageList* list = Find(himl);
  if (!list || columns <= 0) return -1;
  const int first = static_cast<int>(list->images.size());
  for (int i = 0; i < columns; ++i) {
    Image image;
    image.kind = masked || mask ? Image::Kind::kMaskedBitmap : Image::Kind::kBitmap;
    image.bitmap = bitmap;
    image.column = i;
    image.mask = mask;
    image.mask_color = masked ? mask_colour : CLR_NONE;
    list->images.push_back(image);
  }
  return first;
}

}  // namespace

bool BitmapSize(HBITMAP bitmap, int* width, int* height) {
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0) return false;
  *width = bm.bmWidth;
  *height = bm.bmHeight;
  return true;
}

}  // namespace kv::controls

using kv::controls::L;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0 || initial < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard lock(L().mutex);
  auto handle = reinterpret_cast<HIMAGELIST>(L().next);
  L().next += 0x10;
  kv::controls::ImageList& list = L().lists[handle];
  list.cx = cx;
  list.cy = cy;
  list.flags = flags;
  list.grow = grow;
  list.images.reserve(static_cast<size_t>(initial));
  return handle;
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
  std::lock_guard lock(L().mutex);
  return L().lists.erase(himl) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask) {
  return kv::controls::AddBitmap(himl, image, mask, CLR_NONE, false);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF mask) {
  return kv::controls::AddBitmap(himl, image, nullptr, mask, true);
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON icon) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  if (!list || !icon) return -1;
  kv::host::ImageListImage image;
  image.kind = kv::host::ImageListImage::Kind::kIcon;
  image.icon = icon;
  if (i == -1) {
    list->images.push_back(image);
    return static_cast<int>(list->images.size()) - 1;
  }
  if (i < 0 || i >= static_cast<int>(list->images.size())) return -1;
  list->images[i] = image;
  return i;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP image, HBITMAP mask) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  if (!list || !image || i < 0 || i >= static_cast<int>(list->images.size())) return FALSE;
  kv::host::ImageListImage& slot = list->images[i];
  slot = kv::host::ImageListImage{};
  slot.kind = mask ? kv::host::ImageListImage::Kind::kMaskedBitmap : kv::host::ImageListImage::Kind::kBitmap;
  slot.bitmap = image;
  slot.mask = mask;
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  if (!list) return FALSE;
  if (i == -1) {
    list->images.clear();
    return TRUE;
  }
  if (i < 0 || i >= static_cast<int>(list->images.size())) return FALSE;
  list->images.erase(list->images.begin() + i);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  if (!list) return FALSE;
  list->images.resize(count);
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  if (!list || cx <= 0 || cy <= 0) return FALSE;
  list->cx = cx;
  list->cy = cy;
  list->images.clear();
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF colour) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  if (!list) return CLR_NONE;
  const COLORREF old = list->background;
  list->background = colour;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  return list ? list->background : CLR_NONE;
}

namespace {

// One image: its column of the bitmap, with the mask (a bitmap, or the colour key) when
// the style does not ask for the image alone; ILD_SELECTED and ILD_FOCUS blend it with
// the highlight colour.
void DrawImage(const kv::host::ImageListImage& image, int cx, int cy, HDC dc, int x, int y, int dx, int dy,
               COLORREF background, UINT style) {
  const int w = dx > 0 ? dx : cx, h = dy > 0 ? dy : cy;
  if (image.kind == kv::host::ImageListImage::Kind::kIcon) {
    DrawIconEx(dc, x, y, image.icon, cx, cy, 0, nullptr, DI_NORMAL);
    return;
  }
  if (!image.bitmap || GetObjectType(image.bitmap) != OBJ_BITMAP) return;
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, image.bitmap);
  const int sx = image.column * cx;
  const bool masked = !(style & ILD_IMAGE) && (image.mask_color != CLR_NONE || image.mask);
  if (background != CLR_NONE && background != CLR_DEFAULT && masked) {
    HBRUSH b = CreateSolidBrush(background);
    RECT r{x, y, x + w, y + h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  if (!masked) {
    BitBlt(dc, x, y, w, h, src, sx, 0, SRCCOPY);
  } else if (image.mask_color != CLR_NONE) {
    TransparentBlt(dc, x, y, w, h, src, sx, 0, w, h, image.mask_color);
  } else {
    HDC mask = CreateCompatibleDC(dc);
    HGDIOBJ old_mask = SelectObject(mask, image.mask);
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF bk = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, x, y, w, h, src, sx, 0, SRCINVERT);
    BitBlt(dc, x, y, w, h, mask, sx, 0, SRCAND);
    BitBlt(dc, x, y, w, h, src, sx, 0, SRCINVERT);
    SetTextColor(dc, text);
    SetBkColor(dc, bk);
    SelectObject(mask, old_mask);
    DeleteDC(mask);
  }
  if (style & (ILD_SELECTED | ILD_FOCUS)) {
    // Half of the highlight over the image.
    HDC tint = CreateCompatibleDC(dc);
    HBITMAP one = CreateBitmap(1, 1, 1, 32, nullptr);
    HGDIOBJ old_tint = SelectObject(tint, one);
    SetPixelV(tint, 0, 0, GetSysColor(COLOR_HIGHLIGHT));
    const BLENDFUNCTION bf{AC_SRC_OVER, 0, static_cast<BYTE>((style & ILD_BLEND25) ? 64 : 128), 0};
    AlphaBlend(dc, x, y, w, h, tint, 0, 0, 1, 1, bf);
    SelectObject(tint, old_tint);
    DeleteObject(one);
    DeleteDC(tint);
  }
  SelectObject(src, old);
  DeleteDC(src);
}

}  // namespace

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC dc, int x, int y, int dx, int dy, COLORREF background, COLORREF,
                      UINT style) {
  kv::host::ImageListImage image;
  int cx = 0, cy = 0;
  COLORREF list_background = CLR_NONE;
  {
    std::lock_guard lock(L().mutex);
    kv::controls::ImageList* list = kv::controls::Find(himl);
    if (!list || i < 0 || i >= static_cast<int>(list->images.size())) return FALSE;
    auto& draws = L().draws;
    constexpr size_t kKeep = 10000;  // nobody may ever take them
    if (draws.size() >= 2 * kKeep) draws.erase(draws.begin(), draws.begin() + kKeep);
    draws.push_back(kv::host::ImageListDraw{himl, i, dc, x, y, style});
    image = list->images[static_cast<size_t>(i)];
    cx = list->cx;
    cy = list->cy;
    list_background = list->background;
  }
  // Outside the lock: drawing reaches other layers.
  DrawImage(image, cx, cy, dc, x, y, dx, dy, background == CLR_DEFAULT ? list_background : background, style);
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(himl, i, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST himl) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  if (!list) return nullptr;
  const kv::controls::ImageList copy = *list;
  auto handle = reinterpret_cast<HIMAGELIST>(L().next);
  L().next += 0x10;
  L().lists[handle] = copy;
  return handle;
}

HIMAGELIST ImageList_LoadImageW(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF mask, UINT type,
                                UINT flags) {
  if (type != IMAGE_BITMAP && type != IMAGE_ICON) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE loaded = LoadImageW(instance, name, type, 0, 0, flags);
  if (!loaded) return nullptr;
  if (type == IMAGE_ICON) {
    HIMAGELIST list = ImageList_Create(cx > 0 ? cx : GetSystemMetrics(SM_CXICON), cx > 0 ? cx : GetSystemMetrics(SM_CYICON),
                                       ILC_COLOR | ILC_MASK, 1, grow);
    ImageList_ReplaceIcon(list, -1, static_cast<HICON>(loaded));
    return list;
  }
  auto bitmap = static_cast<HBITMAP>(loaded);
  int width = 0;
  int height = 0;
  if (!kv::controls::BitmapSize(bitmap, &width, &height)) width = height = cx;
  if (cx <= 0) cx = height;
  HIMAGELIST list = ImageList_Create(cx, height > 0 ? height : cx, ILC_COLOR | (mask != CLR_NONE ? ILC_MASK : 0),
                                     cx > 0 ? width / cx : 0, grow);
  if (!list) return nullptr;
  if (mask != CLR_NONE) {
    ImageList_AddMasked(list, bitmap, mask);
  } else {
    ImageList_Add(list, bitmap, nullptr);
  }
  return list;
}

std::optional<kv::host::ImageListInfo> kv::host::DescribeImageList(HIMAGELIST himl) {
  std::lock_guard lock(L().mutex);
  kv::controls::ImageList* list = kv::controls::Find(himl);
  if (!list) return std::nullopt;
  ImageListInfo info;
  info.cx = list->cx;
  info.cy = list->cy;
  info.flags = list->flags;
  info.background = list->background;
  info.images = list->images;
  return info;
}

std::vector<kv::host::ImageListDraw> kv::host::TakeImageListDraws() {
  std::lock_guard lock(L().mutex);
  return std::exchange(L().draws, {});
}
