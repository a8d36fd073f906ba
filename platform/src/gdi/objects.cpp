// The table of handles, stock objects, and selecting, describing and deleting objects.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "platform/wstr.h"

namespace kv::gdi {

namespace {

// Owns the objects: each entry in objects keeps one shared reference under its handle. Stock
// objects are held a second time in stock, under their index. The callers' use of Lock() guards
// both maps and the counter.
struct Table {
  std::map<HGDIOBJ, std::shared_ptr<Object>> objects;
  // Only ever grows, in steps of 16, so the handle of a deleted object is not given out again and
  // a stale one misses in the map.
  uintptr_t next = 0x0000'00A0'0000'0000ull;
  std::map<int, std::shared_ptr<Object>> stock;
};

Table& TheTable() {
  // Allocated once and not deleted, so the table still exists while other static objects are
  // destroyed at exit.
  static auto* table = new Table;
  return *table;
}

std::shared_ptr<PenObj> MakePen(UINT style, int width, COLORREF colour) {
  auto p = std::make_shared<PenObj>();
  p->style = style;
  p->width = width;
  p->colour = colour;
  return p;
}

std::shared_ptr<BrushObj> MakeBrush(UINT style, COLORREF colour) {
  auto b = std::make_shared<BrushObj>();
  b->style = style;
  b->colour = colour;
  return b;
}

std::shared_ptr<FontObj> MakeFont(LONG height, LONG weight, const char16_t* face, BYTE pitch) {
  auto f = std::make_shared<FontObj>();
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfCharSet = DEFAULT_CHARSET;
  f->lf.lfPitchAndFamily = pitch;
  // The copy is bounded by LF_FACESIZE, the length of the fixed array in LOGFONTW.
  StringCchCopyW(f->lf.lfFaceName, LF_FACESIZE, face);
  return f;
}

// Builds the object but does not register it; Stock() adds the handle and the stock mark. An index
// without a case gives null.
std::shared_ptr<Object> MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return MakeBrush(BS_SOLID, 0xFFFFFF);
    case LTGRAY_BRUSH: return MakeBrush(BS_SOLID, 0xC0C0C0);
    case GRAY_BRUSH: return MakeBrush(BS_SOLID, 0x808080);
    case DKGRAY_BRUSH: return MakeBrush(BS_SOLID, 0x404040);
    case BLACK_BRUSH: return MakeBrush(BS_SOLID, 0);
    case NULL_BRUSH: return MakeBrush(BS_NULL, 0);
    case WHITE_PEN: return MakePen(PS_SOLID, 1, 0xFFFFFF);
    case BLACK_PEN: return MakePen(PS_SOLID, 1, 0);
    case NULL_PEN: return MakePen(PS_NULL, 1, 0);
    // These indices share one description, yet each gets an object and a handle of its own,
    // because Stock() caches by index.
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return MakeFont(16, FW_NORMAL, u"Courier New", FIXED_PITCH | FF_MODERN);
    case ANSI_VAR_FONT: return MakeFont(-11, FW_NORMAL, u"MS Sans Serif", VARIABLE_PITCH | FF_SWISS);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return MakeFont(16, FW_BOLD, u"System", VARIABLE_PITCH | FF_SWISS);
    case DEFAULT_GUI_FONT: return MakeFont(-11, FW_NORMAL, u"MS Shell Dlg", VARIABLE_PITCH | FF_SWISS);
    case DEFAULT_PALETTE: return std::make_shared<PaletteObj>();
    case DC_BRUSH: {
      auto b = MakeBrush(BS_SOLID, 0xFFFFFF);
      // The flag marks a brush whose colour is meant to depend on the context; the white set here
      // is just the colour stored in the shared object.
      b->dc_brush = true;
      return b;
    }
    case DC_PEN: {
      auto p = MakePen(PS_SOLID, 1, 0);
      p->dc_pen = true;
      return p;
    }
    default:
      return nullptr;
  }
}

// Implements the size convention of GetObjectW. A null buffer asks for the full size, a negative
// size copies nothing, and a short buffer gets a truncated copy: 16 bytes of data with size 4
// copies and returns 4.
size_t Copy(void* out, int size, const void* what, size_t what_size) {
  if (!out) return what_size;
  if (size < 0) return 0;
  const size_t n = std::min(static_cast<size_t>(size), what_size);
  std::memcpy(out, what, n);
  return n;
}

}  // namespace

// Recursive, so a thread that holds it can enter another call that takes it again; SelectObject,
// for one, calls SelectClipRgn under it. The helpers below that touch the table do not lock, so
// their callers must hold it.
std::recursive_mutex& Lock() {
  static auto* mu = new std::recursive_mutex;
  return *mu;
}

// Stores the handle in the object as well, so that code holding just the object, such as
// SelectObject returning the old pen, can name it. This has to happen before the pointer is moved
// into the map.
HGDIOBJ AddObject(std::shared_ptr<Object> object) {
  Table& t = TheTable();
  HGDIOBJ h = reinterpret_cast<HGDIOBJ>(t.next);
  t.next += 16;
  object->handle = h;
  t.objects.emplace(h, std::move(object));
  return h;
}

// Returns a shared reference, so the object outlives a removal from the table for as long as the
// caller keeps the result.
std::shared_ptr<Object> FindObject(HGDIOBJ handle) {
  Table& t = TheTable();
  auto it = t.objects.find(handle);
  return it == t.objects.end() ? nullptr : it->second;
}

// Drops the table's reference only; an object still selected in a context lives on through the
// context's own reference.
void RemoveObject(HGDIOBJ handle) { TheTable().objects.erase(handle); }

// The result is a bare pointer, and the local reference ends on return. It stays valid while
// something else, normally the table, owns the context, so keep holding the lock while using it.
DCObj* FindDC(HDC hdc) {
  auto o = FindObject(hdc);
  if (!o || (o->type != OBJ_DC && o->type != OBJ_MEMDC)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return static_cast<DCObj*>(o.get());
}

// Creates a stock object on first request and returns the same one from then on. The stock mark
// makes DeleteObject leave it in the table, which keeps the cached handle valid.
std::shared_ptr<Object> Stock(int index) {
  Table& t = TheTable();
  auto it = t.stock.find(index);
  if (it != t.stock.end()) return it->second;
  auto o = MakeStock(index);
  if (!o) return nullptr;
  o->stock = true;
  AddObject(o);
  t.stock.emplace(index, o);
  return o;
}

std::shared_ptr<BitmapObj> DefaultBitmap() {
  // The initialiser runs once, so all callers share one bitmap. Its stock mark lets SelectObject
  // put it into several contexts at the same time.
  static std::shared_ptr<BitmapObj> bitmap = [] {
    auto b = std::make_shared<BitmapObj>();
    b->px = std::make_shared<Pixmap>(1, 1);
    b->bpp = 1;
    b->stock = true;
    AddObject(b);
    return b;
  }();
  return bitmap;
}

// The unchecked casts hold because MakeStock builds exactly these types for these four indices;
// changing an index here means checking its case there. The bitmap is not set here.
DCState FreshState() {
  DCState s;
  s.pen = std::static_pointer_cast<PenObj>(Stock(BLACK_PEN));
  s.brush = std::static_pointer_cast<BrushObj>(Stock(WHITE_BRUSH));
  s.font = std::static_pointer_cast<FontObj>(Stock(SYSTEM_FONT));
  s.palette = std::static_pointer_cast<PaletteObj>(Stock(DEFAULT_PALETTE));
  return s;
}

// The bits must come from the malloc family, or be null, which free accepts.
BitmapObj::~BitmapObj() { std::free(bits); }

}  // namespace kv::gdi

using namespace kv::gdi;

HGDIOBJ GetStockObject(int i) {
  Guard g(Lock());
  auto o = Stock(i);
  return o ? o->handle : nullptr;
}

DWORD GetObjectType(HGDIOBJ h) {
  Guard g(Lock());
  auto o = FindObject(h);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The stored type stays OBJ_PEN, which the switches in SelectObject and GetObjectW rely on; only
  // the reported type differs for a pen with its own dash lengths.
  if (o->type == OBJ_PEN && !static_cast<PenObj*>(o.get())->user_style.empty()) return OBJ_EXTPEN;
  return o->type;
}

// Replaces the object of the matching kind in the context and returns the handle of the previous
// one, so the caller can put it back. The context takes a shared reference, not just the handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return nullptr;
  auto o = FindObject(h);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DCState& s = dc->st;
  switch (o->type) {
    case OBJ_PEN: {
      HGDIOBJ old = s.pen->handle;
      s.pen = std::static_pointer_cast<PenObj>(o);
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = s.brush->handle;
      s.brush = std::static_pointer_cast<BrushObj>(o);
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = s.font->handle;
      s.font = std::static_pointer_cast<FontObj>(o);
      return old;
    }
    case OBJ_BITMAP: {
      // Only a memory context holds a bitmap, and a bitmap is in one context at a time.
      auto b = std::static_pointer_cast<BitmapObj>(o);
      if (dc->kind != DCObj::Kind::kMemory) return nullptr;
      if (b->selected_into && b->selected_into != dc && !b->stock) return nullptr;
      HGDIOBJ old = s.bitmap->handle;
      // The old bitmap is released before the new one is claimed. When the same bitmap is selected
      // again, the reverse order would clear the mark just set, and DeleteObject would then remove
      // it while in use.
      if (s.bitmap->selected_into == dc) s.bitmap->selected_into = nullptr;
      s.bitmap = b;
      if (!b->stock) b->selected_into = dc;
      // A new bitmap resets the clip to its size.
      s.clip.reset();
      return old;
    }
    case OBJ_REGION: {
      // A region yields the result of SelectClipRgn cast to a handle, not a previous object, so it
      // must not be selected back or deleted.
      const int kind = SelectClipRgn(hdc, static_cast<HRGN>(h));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->st.pen->handle;
    case OBJ_BRUSH: return dc->st.brush->handle;
    case OBJ_FONT: return dc->st.font->handle;
    case OBJ_PAL: return dc->st.palette->handle;
    // The bitmap is tested for null because FreshState leaves it unset, unlike the pen, brush,
    // font and palette.
    case OBJ_BITMAP: return dc->st.bitmap ? dc->st.bitmap->handle : nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ h) {
  Guard g(Lock());
  auto o = FindObject(h);
  if (!o || o->type == OBJ_DC || o->type == OBJ_MEMDC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Reports success but keeps the object, since the stock cache goes on handing out this handle.
  if (o->stock) return TRUE;
  // A bitmap in a context stays until it leaves it; other objects may go while selected
  // (the context keeps using them until another is selected).
  if (o->type == OBJ_BITMAP && static_cast<BitmapObj*>(o.get())->selected_into) return FALSE;
  RemoveObject(h);
  return TRUE;
}

// Describes an object in the structure for its type and returns the bytes written, or the size
// needed when pv is null.
int GetObjectW(HGDIOBJ h, int c, LPVOID pv) {
  Guard g(Lock());
  auto o = FindObject(h);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (o->type) {
    case OBJ_PEN: {
      auto* p = static_cast<PenObj*>(o.get());
      if (!p->user_style.empty() || (p->style & PS_TYPE_MASK) == PS_GEOMETRIC) {
        // At least one style entry is counted even for a pen without any; three dash lengths add
        // 12 bytes to the offset.
        const size_t size = offsetof(EXTLOGPEN, elpStyleEntry) + sizeof(DWORD) * std::max<size_t>(1, p->user_style.size());
        std::vector<uint8_t> buffer(size);
        auto* e = reinterpret_cast<EXTLOGPEN*>(buffer.data());
        e->elpPenStyle = p->style;
        e->elpWidth = static_cast<DWORD>(p->width);
        e->elpBrushStyle = BS_SOLID;
        e->elpColor = p->colour;
        e->elpNumEntries = static_cast<DWORD>(p->user_style.size());
        for (size_t i = 0; i < p->user_style.size(); ++i) e->elpStyleEntry[i] = p->user_style[i];
        return static_cast<int>(Copy(pv, c, buffer.data(), size));
      }
      LOGPEN lp{p->style, POINT{p->width, 0}, p->colour};
      return static_cast<int>(Copy(pv, c, &lp, sizeof lp));
    }
    case OBJ_BRUSH: {
      auto* b = static_cast<BrushObj*>(o.get());
      // The hatch field is filled for hatched brushes alone; a pattern brush reports 0 there, not
      // a bitmap handle.
      LOGBRUSH lb{b->style, b->colour, static_cast<ULONG_PTR>(b->style == BS_HATCHED ? b->hatch : 0)};
      return static_cast<int>(Copy(pv, c, &lb, sizeof lb));
    }
    case OBJ_FONT:
      return static_cast<int>(Copy(pv, c, &static_cast<FontObj*>(o.get())->lf, sizeof(LOGFONTW)));
    case OBJ_BITMAP: {
      auto* b = static_cast<BitmapObj*>(o.get());
      if (b->dib) b->LoadFromBits();
      BITMAP bm{};
      bm.bmWidth = b->Width();
      bm.bmHeight = b->Height();
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->bpp);
      // Rows of a plain bitmap round up to 16 bits: 3 pixels of 24 bits are 72 bits, so 10 bytes.
      bm.bmWidthBytes = ((bm.bmWidth * b->bpp + 15) / 16) * 2;
      if (b->dib) {
        bm.bmBits = b->bits;
        // Rows of a DIB round up to 32 bits, so the same 72 bits take 12 bytes.
        bm.bmWidthBytes = ((bm.bmWidth * b->bpp + 31) / 32) * 4;
        // The full DIBSECTION is given only to a buffer that can hold all of it; a smaller one, or
        // a size query, gets the BITMAP part below.
        if (pv && c >= static_cast<int>(sizeof(DIBSECTION))) {
          DIBSECTION ds{};
          ds.dsBm = bm;
          ds.dsBmih = b->header;
          ds.dsBmih.biSizeImage = static_cast<DWORD>(b->bits_size);
          std::memcpy(ds.dsBitfields, b->format.masks, sizeof ds.dsBitfields);
          std::memcpy(pv, &ds, sizeof ds);
          return sizeof(DIBSECTION);
        }
      }
      return static_cast<int>(Copy(pv, c, &bm, sizeof bm));
    }
    case OBJ_PAL: {
      const WORD entries = 20;
      return static_cast<int>(Copy(pv, c, &entries, sizeof entries));
    }
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
  }
}
