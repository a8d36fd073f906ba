// Cursors, icons, bitmaps and dialog fonts, with a record of what each was loaded from
// (the module and resource, or file, or system id; for bitmaps the header's size), and
// the cursor itself. Cursors and icons are records; bitmaps and fonts are the graphics
// layer's objects, which the records describe.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "gdi/window_pictures.h"
#include "platform/host/paths.h"
#include "platform/host/ui.h"
#include "platform/lasterror.h"
#include "platform/resources.h"
#include "platform/wingdi.h"
#include "ui/ui_internal.h"

namespace {

using kv::host::UiObjectInfo;
using Kind = UiObjectInfo::Kind;

// Hands out handles for cursors, icons, bitmaps and dialog fonts and keeps a record for each in
// one table under one mutex. Loaders find the resource, system id or file, fill in a record and
// pass it to Add, which either makes up a handle or uses that of the graphics object, and returns
// the existing handle when a shared one is already known. Destroying looks the handle up again and
// leaves shared ones in place. The current cursor and its position live in the same state.
constexpr DWORD kErrorInvalidCursorHandle = 1402;
constexpr DWORD kErrorInvalidIconHandle = 1414;

// mu guards every other member. Made-up handles count up from next in steps of 16 and are not
// given out again after a destroy; they are keys into records, not addresses to read. The cursor
// starts in the middle of a 1920 by 1080 screen.
struct Objects {
  std::mutex mu;
  std::map<const void*, UiObjectInfo> records;
  std::map<std::tuple<int, HMODULE, std::u16string>, const void*> shared;
  uintptr_t next = 0x7FFE00000000ull;
  HCURSOR cursor = nullptr;
  POINT cursor_pos{960, 540};
};

// The object is never destroyed, so calls made while the process exits still find it.
Objects& O() {
  static auto* objects = new Objects;
  return *objects;
}

// Integer names become text such as "#32512", so both sorts of name fit one key. The buffer has
// room for the longest, "#65535".
std::u16string NameOf(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "#%u", static_cast<unsigned>(LOWORD(reinterpret_cast<ULONG_PTR>(name))));
    return std::u16string(digits, digits + std::strlen(digits));
  }
  return name;
}

// A handle for the record (made, unless the graphics layer's object is given); with
// share, the one handle of its kind, module and name.
const void* Add(UiObjectInfo info, bool share, const void* object = nullptr) {
  Objects& o = O();
  std::lock_guard lock(o.mu);
  // The key has to be built before info is moved into records. The kind is part of it because a
  // cursor and an icon can have the same id, as 32512 does.
  const auto key = std::make_tuple(static_cast<int>(info.kind), info.module, info.name + u"|" + info.file);
  if (share) {
    auto it = o.shared.find(key);
    if (it != o.shared.end()) return it->second;
  }
  const void* handle = object;
  if (!handle) {
    handle = reinterpret_cast<const void*>(o.next);
    o.next += 16;
  }
  o.records.emplace(handle, std::move(info));
  if (share) o.shared.emplace(key, handle);
  return handle;
}

// Width, height and depth from a BITMAPINFOHEADER or BITMAPCOREHEADER.
void ReadBitmapHeader(const uint8_t* p, size_t size, UiObjectInfo& info) {
  // Values are put together byte by byte, low byte first, so p needs no alignment: 28 00 00 00 in
  // hex reads as 40.
  auto u16 = [p](size_t at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); };
  auto i32 = [p](size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[at]) | (static_cast<uint32_t>(p[at + 1]) << 8) |
                                (static_cast<uint32_t>(p[at + 2]) << 16) | (static_cast<uint32_t>(p[at + 3]) << 24));
  };
  // Too short or unknown headers leave info as it was. In the longer header the height is signed,
  // and a negative one, meaning rows from the top down, is recorded as it stands.
  if (size < 12) return;
  const int32_t header = i32(0);
  if (header == 12) {
    info.width = u16(4);
    info.height = u16(6);
    info.bits_per_pixel = u16(10);
  } else if (header >= 40 && size >= 16) {
    info.width = i32(4);
    info.height = i32(8);
    info.bits_per_pixel = u16(14);
  }
}

bool IsSystemCursor(WORD id) { return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651 && id != 32647); }
bool IsSystemIcon(WORD id) { return id >= 32512 && id <= 32518; }

// The record keeps the pointer to the resource data, not a copy. A bitmap also needs a graphics
// object, whose handle then serves as the record's key; cursors and icons get a made-up handle.
const void* FromResource(HMODULE module, LPCWSTR name, LPCWSTR type, Kind kind, bool share, UINT flags = 0) {
  HRSRC res = FindResourceW(module, name, type);
  if (!res) return nullptr;
  UiObjectInfo info;
  info.kind = kind;
  info.module = module;
  info.name = NameOf(name);
  info.data = LockResource(LoadResource(module, res));
  info.size = SizeofResource(module, res);
  const void* object = nullptr;
  if (kind == Kind::kBitmap) {
    if (info.data) ReadBitmapHeader(static_cast<const uint8_t*>(info.data), info.size, info);
    object = kv::ui::BitmapFromPackedDib(static_cast<const uint8_t*>(info.data), info.size, flags);
    if (!object) return nullptr;
    // A shared handle is given to later callers too, so its object has to outlast the first one.
    if (share) kv::gdi::MarkPermanent(const_cast<void*>(object));
  }
  return Add(std::move(info), share, object);
}

const void* System(LPCWSTR name, Kind kind) {
  // A string name becomes id 0, which is in none of the accepted ranges, so it fails as not found.
  const WORD id = IS_INTRESOURCE(name) ? LOWORD(reinterpret_cast<ULONG_PTR>(name)) : 0;
  if (!(kind == Kind::kCursor ? IsSystemCursor(id) : IsSystemIcon(id))) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  UiObjectInfo info;
  info.kind = kind;
  info.name = NameOf(name);
  return Add(std::move(info), true);
}

// Files are not shared: loading one path twice gives two handles. For cursors and icons the bytes
// are not examined, and the record holds just the kind and path.
const void* FromFile(LPCWSTR path, Kind kind, UINT flags) {
  const std::string host = kv::host::ToHostPath(path);
  std::FILE* f = host.empty() ? nullptr : std::fopen(host.c_str(), "rb");
  if (!f) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // A bitmap file is read whole (up to a size no bitmap of a driver reaches).
  constexpr size_t kMostBytes = 64u << 20;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  // Reading stops at 64 MiB, which is 1024 full chunks; a longer file is cut there, not refused.
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() < kMostBytes;) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  std::fclose(f);
  UiObjectInfo info;
  info.kind = kind;
  info.file = path;
  const void* object = nullptr;
  if (kind == Kind::kBitmap) {
    // The file header takes 14 bytes and the bitmap header follows it, so a file must be longer
    // than that before the offsets below are valid.
    if (bytes.size() <= 14 || bytes[0] != 'B' || bytes[1] != 'M') {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    ReadBitmapHeader(bytes.data() + 14, bytes.size() - 14, info);
    object = kv::ui::BitmapFromPackedDib(bytes.data() + 14, bytes.size() - 14, flags);
    if (!object) return nullptr;
  }
  return Add(std::move(info), false, object);
}

// The kind must match as well: DestroyIcon on a cursor's handle fails with the icon error. A
// shared handle reports success but keeps its record, since others may hold it.
BOOL Destroy(const void* handle, Kind kind, DWORD error) {
  Objects& o = O();
  std::lock_guard lock(o.mu);
  auto it = o.records.find(handle);
  if (it == o.records.end() || it->second.kind != kind) {
    SetLastError(error);
    return FALSE;
  }
  for (const auto& [key, h] : o.shared) {
    if (h == handle) return TRUE;  // shared handles stay
  }
  o.records.erase(it);
  return TRUE;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const void* h = instance ? FromResource(instance, name, RT_GROUP_CURSOR, Kind::kCursor, true)
                           : System(name, Kind::kCursor);
  return static_cast<HCURSOR>(const_cast<void*>(h));
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const void* h =
      instance ? FromResource(instance, name, RT_GROUP_ICON, Kind::kIcon, true) : System(name, Kind::kIcon);
  return static_cast<HICON>(const_cast<void*>(h));
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  if (!name || !instance) {
    // The system's own bitmaps are not there.
    SetLastError(name ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HBITMAP>(const_cast<void*>(FromResource(instance, name, RT_BITMAP, Kind::kBitmap, false)));
}

// The requested width and height are ignored. LR_SHARED counts only for a module's resources,
// because system objects are always shared and files never are.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int, int, UINT flags) {
  Kind kind;
  LPCWSTR res_type;
  switch (type) {
    case IMAGE_BITMAP:
      kind = Kind::kBitmap;
      res_type = RT_BITMAP;
      break;
    case IMAGE_ICON:
      kind = Kind::kIcon;
      res_type = RT_GROUP_ICON;
      break;
    case IMAGE_CURSOR:
      kind = Kind::kCursor;
      res_type = RT_GROUP_CURSOR;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const void* h = nullptr;
  if (flags & LR_LOADFROMFILE) {
    // An integer name is no pointer to text and must not reach the path conversion.
    if (IS_INTRESOURCE(name)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    h = FromFile(name, kind, flags);
  } else if (!instance) {
    if (kind == Kind::kBitmap) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    h = System(name, kind);
  } else {
    h = FromResource(instance, name, res_type, kind, (flags & LR_SHARED) != 0, flags);
  }
  return const_cast<void*>(h);
}

BOOL DestroyCursor(HCURSOR cursor) { return Destroy(cursor, Kind::kCursor, kErrorInvalidCursorHandle); }
BOOL DestroyIcon(HICON icon) { return Destroy(icon, Kind::kIcon, kErrorInvalidIconHandle); }

// The handle is not checked against the records, and null is accepted. The first call returns
// null, as no cursor is set before it.
HCURSOR SetCursor(HCURSOR cursor) {
  Objects& o = O();
  std::lock_guard lock(o.mu);
  return std::exchange(o.cursor, cursor);
}

HCURSOR GetCursor(void) {
  Objects& o = O();
  std::lock_guard lock(o.mu);
  return o.cursor;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Objects& o = O();
  std::lock_guard lock(o.mu);
  *point = o.cursor_pos;
  return TRUE;
}

// The position is stored as given, without being limited to the screen.
BOOL SetCursorPos(int x, int y) {
  Objects& o = O();
  std::lock_guard lock(o.mu);
  o.cursor_pos = POINT{x, y};
  return TRUE;
}

namespace kv::ui {

HICON NewIconRecord() {
  UiObjectInfo info;
  info.kind = Kind::kIcon;
  // The fixed name causes no clash because the record is not shared: each call gets a new handle,
  // which DestroyIcon can remove.
  info.name = u"#made";
  return static_cast<HICON>(const_cast<void*>(Add(std::move(info), false)));
}

HFONT MakeDialogFont(const DialogFontSpec& spec) {
  UiObjectInfo info;
  info.kind = Kind::kFont;
  info.face = spec.face;
  info.points = spec.points;
  info.weight = spec.weight;
  info.italic = spec.italic;
  // Fonts are shared by what they are.
  info.name = spec.face + u"|" + static_cast<char16_t>(spec.points) + static_cast<char16_t>(spec.weight) +
              (spec.italic ? u"i" : u"") + static_cast<char16_t>(spec.charset);
  {
    // The lock must end with this block, because Add takes the same mutex, which is not recursive.
    // The "|" at the end of the key matches what Add appends before an empty file name.
    Objects& o = O();
    std::lock_guard lock(o.mu);
    auto it = o.shared.find(std::make_tuple(static_cast<int>(Kind::kFont), HMODULE{}, info.name + u"|"));
    if (it != o.shared.end()) return static_cast<HFONT>(const_cast<void*>(it->second));
  }
  LOGFONTW lf{};
  // Points at the screen's 96 dots per inch.
  lf.lfHeight = -MulDiv(spec.points ? spec.points : 8, 96, 72);
  // The height above is -12 for 9 points and -11 for 8, which also stands in for 0 points; the
  // record keeps the 0.
  lf.lfWeight = spec.weight;
  lf.lfItalic = spec.italic;
  lf.lfCharSet = spec.charset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  // A long face name is cut to 31 characters, which leaves the last zero of the cleared record as
  // its terminator.
  const size_t n = std::min<size_t>(spec.face.size(), LF_FACESIZE - 1);
  std::copy_n(spec.face.data(), n, lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  if (!font) return nullptr;
  kv::gdi::MarkPermanent(font);
  return static_cast<HFONT>(const_cast<void*>(Add(std::move(info), true, font)));
}

}  // namespace kv::ui

// The record is returned as a copy, so it can be read after the lock is gone and after the handle
// is destroyed.
std::optional<kv::host::UiObjectInfo> kv::host::DescribeUiObject(const void* handle) {
  Objects& o = O();
  std::lock_guard lock(o.mu);
  auto it = o.records.find(handle);
  if (it == o.records.end()) return std::nullopt;
  return it->second;
}
