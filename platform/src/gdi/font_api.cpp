// Font objects and what a context's font measures.
#include <algorithm>
#include <cstring>

#include "font_faces.h"
#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "platform/wstr.h"

namespace kv::gdi {

namespace {

// Takes no lock of its own, so callers hold Lock() around this call and their use of the result. A
// handle that is no context gives null.
const RealFont* FontOf(HDC hdc) {
  DCObj* dc = FindDC(hdc);
  return dc ? &Realize(dc->st.font->lf) : nullptr;
}

}  // namespace

}  // namespace kv::gdi

using namespace kv::gdi;

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Guard g(Lock());
  auto f = std::make_shared<FontObj>();
  f->lf = *lf;
  // The caller's array may be full with no terminator, so the last unit is forced to 0.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(AddObject(f));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality,
                  DWORD pitch_and_family, LPCWSTR face) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Compared with 0 before the cast, since a value such as 0x100 would otherwise narrow to 0.
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strike_out != 0);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  if (face) StringCchCopyW(lf.lfFaceName, LF_FACESIZE, face);
  return CreateFontIndirectW(&lf);
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
  Guard g(Lock());
  const RealFont* f = FontOf(hdc);
  if (!f || !tm) return FALSE;
  *tm = f->tm;
  return TRUE;
}

// With a null name it returns the size needed, terminator included; otherwise it returns the units
// copied, without the terminator. A 5-letter name with count 5 yields 4 letters and 4.
int GetTextFaceW(HDC hdc, int count, LPWSTR name) {
  Guard g(Lock());
  const RealFont* f = FontOf(hdc);
  if (!f) return 0;
  const int len = static_cast<int>(f->face_name.size());
  if (!name) return len + 1;
  if (count <= 0) return 0;
  const int n = std::min(len, count - 1);
  std::copy_n(f->face_name.data(), n, name);
  name[n] = 0;
  return n;
}

// Adds up advances and counts the units whose running total stays within max_extent; a negative
// limit means none. With advances of 8 and a limit of 20, the totals 8, 16 and 24 give a fit of 2.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int max_extent, LPINT fit, LPINT dx, LPSIZE size) {
  Guard g(Lock());
  const RealFont* f = FontOf(hdc);
  if (!f || count < 0 || (count && !text)) {
    if (f) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int total = 0, fitted = 0;
  // Each UTF-16 unit gets its cumulative extent (a surrogate pair's second unit repeats it).
  for (int i = 0; i < count; ++i) {
    char32_t c = text[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    // Joins the pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An
    // unpaired surrogate is measured as it stands.
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    total += AdvanceOf(*f, c);
    const int units = pair ? 2 : 1;
    for (int u = 0; u < units; ++u) {
      if (max_extent < 0 || total <= max_extent) ++fitted;
      // When fit is requested, entries past the limit are left untouched; without it, the caller
      // could not tell where to stop, so they are all filled.
      if (dx && (max_extent < 0 || total <= max_extent || !fit)) dx[i + u] = total;
    }
    if (pair) ++i;
  }
  if (fit) *fit = fitted;
  // Covers the whole text, including what lies past max_extent.
  if (size) *size = SIZE{total, f->tm.tmHeight};
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  if (!size) return FALSE;
  return GetTextExtentExPointW(hdc, text, count, -1, nullptr, nullptr, size);
}

// widths[0] belongs to first, so the array needs last - first + 1 entries.
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths) {
  Guard g(Lock());
  const RealFont* f = FontOf(hdc);
  if (!f || !widths || last < first) return FALSE;
  for (UINT c = first; c <= last; ++c) widths[c - first] = AdvanceOf(*f, c);
  return TRUE;
}
