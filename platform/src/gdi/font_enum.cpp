// Enumeration of the installed fonts: the families of the pinned set, under their own
// names and under the Windows face each stands for, with the character sets they cover.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <vector>

#include "font_faces.h"
#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "platform/wstr.h"

namespace kv::gdi {

namespace {

struct Charset {
  int bit;  // of the OS/2 table's code-page range
  BYTE charset;
  const char16_t* script;
};

// Order matters: CharsetsOf keeps it, Collect takes the first fitting row when one record per face
// is enough, and row 0 is the fallback. Pointers to the rows are handed around, which works
// because the table lives as long as the program.
const Charset kCharsets[] = {
    {0, ANSI_CHARSET, u"Western"},       {1, EASTEUROPE_CHARSET, u"Central European"},
    {2, RUSSIAN_CHARSET, u"Cyrillic"},   {3, GREEK_CHARSET, u"Greek"},
    {4, TURKISH_CHARSET, u"Turkish"},    {5, HEBREW_CHARSET, u"Hebrew"},
    {6, ARABIC_CHARSET, u"Arabic"},      {7, BALTIC_CHARSET, u"Baltic"},
    {8, VIETNAMESE_CHARSET, u"Vietnamese"}, {16, THAI_CHARSET, u"Thai"},
    {31, SYMBOL_CHARSET, u"Symbol"},
};

// Holds both records by value, so they outlast the lock under which they were made and the
// callback can run without it.
struct Entry {
  ENUMLOGFONTEXW elf{};
  NEWTEXTMETRICEXW ntm{};
};

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return s;
}

std::vector<const Charset*> CharsetsOf(const FaceFile& file) {
  std::vector<const Charset*> out;
  LOGFONTW lf{};
  lf.lfHeight = -16;
  StringCchCopyW(lf.lfFaceName, LF_FACESIZE, file.family.c_str());
  lf.lfWeight = file.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = file.italic;
  const RealFont& f = Realize(lf);
  const auto* os2 = f.face ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2)) : nullptr;
  // Without an OS/2 table the value 1 sets bit 0, so the face counts as Western. A range of 5 has
  // bits 0 and 2 set and yields Western and Cyrillic.
  const unsigned long range = os2 ? os2->ulCodePageRange1 : 1;
  for (const Charset& c : kCharsets) {
    if (range & (1ul << c.bit)) out.push_back(&c);
  }
  // The list is never empty, so a face whose bits match no row still gets a record.
  if (out.empty()) out.push_back(&kCharsets[0]);
  return out;
}

Entry MakeEntry(const FaceFile& file, const std::u16string& name, const Charset& cs) {
  Entry e;
  LOGFONTW lf{};
  // The negative height asks for an em of 16 pixels; once realized, the record gets the resulting
  // cell height and average width instead.
  lf.lfHeight = -16;
  lf.lfWeight = file.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = file.italic ? 255 : 0;
  lf.lfCharSet = cs.charset;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = file.pitch_family;
  StringCchCopyW(lf.lfFaceName, LF_FACESIZE, name.c_str());
  const RealFont& f = Realize(lf);
  lf.lfHeight = f.tm.tmHeight;
  lf.lfWidth = f.tm.tmAveCharWidth;
  e.elf.elfLogFont = lf;
  const std::u16string full = file.style == u"Regular" ? name : name + u" " + file.style;
  StringCchCopyW(e.elf.elfFullName, LF_FULLFACESIZE, full.c_str());
  StringCchCopyW(e.elf.elfStyle, LF_FACESIZE, file.style.c_str());
  StringCchCopyW(e.elf.elfScript, LF_FACESIZE, cs.script);
  NEWTEXTMETRICW& n = e.ntm.ntmTm;
  // NEWTEXTMETRICW begins with the fields of TEXTMETRICW, so the copy fills that shared part and
  // the ntm fields follow below.
  std::memcpy(&n, &f.tm, sizeof(TEXTMETRICW));
  n.tmCharSet = cs.charset;
  n.ntmFlags = (file.bold ? NTM_BOLD : 0) | (file.italic ? NTM_ITALIC : 0) | (!file.bold && !file.italic ? NTM_REGULAR : 0);
  n.ntmSizeEM = f.face ? f.face->units_per_EM : 2048;
  // Scales pixels back to design units, multiplying first because the division drops the fraction:
  // a height of 18 at an em of 16 with 2048 units gives 18 * 2048 / 16 = 2304.
  n.ntmCellHeight = static_cast<UINT>(f.tm.tmHeight) * n.ntmSizeEM / static_cast<UINT>(std::max(1, f.em));
  n.ntmAvgWidth = static_cast<UINT>(f.tm.tmAveCharWidth) * n.ntmSizeEM / static_cast<UINT>(std::max(1, f.em));
  return e;
}

// The names a family is offered under: its own and the Windows face it stands for.
std::vector<std::u16string> NamesOf(const std::u16string& family) {
  std::vector<std::u16string> names{family};
  const std::vector<std::u16string> aliases = AliasesOf(family);
  // Just the first alias joins in: Liberation Sans is offered as itself and as Arial, and asking
  // Collect for Helvetica finds nothing.
  if (!aliases.empty()) names.push_back(aliases.front());
  return names;
}

// The records to hand out: per family (or, with a face name, per face of it) and per
// character set when every set is asked for.
std::vector<Entry> Collect(const std::u16string& face, BYTE charset, bool per_charset) {
  std::vector<Entry> out;
  const std::vector<FaceFile>& faces = PinnedFaces();
  std::vector<std::u16string> families;
  for (const FaceFile& f : faces) {
    if (std::find(families.begin(), families.end(), f.family) == families.end()) families.push_back(f.family);
  }
  for (const std::u16string& family : families) {
    for (const std::u16string& name : NamesOf(family)) {
      if (!face.empty() && Lower(face) != Lower(name)) continue;
      for (const FaceFile& file : faces) {
        if (file.family != family) continue;
        // Without a face name one record stands for the family: its regular face.
        if (face.empty() && (file.bold || file.italic)) continue;
        for (const Charset* cs : CharsetsOf(file)) {
          if (charset != DEFAULT_CHARSET && cs->charset != charset) continue;
          out.push_back(MakeEntry(file, name, *cs));
          // The break comes after the filter, so the face gives its first character set that
          // passed it.
          if (!per_charset) break;
        }
      }
    }
  }
  return out;
}

int Hand(const std::vector<Entry>& entries, FONTENUMPROCW proc, LPARAM lparam) {
  // Stays 1 when there is nothing to hand out; otherwise the result is what the callback returned
  // last, and 0 from it ends the walk.
  int last = 1;
  for (const Entry& e : entries) {
    last = proc(&e.elf.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&e.ntm), TRUETYPE_FONTTYPE, lparam);
    if (!last) break;
  }
  return last;
}

}  // namespace

}  // namespace kv::gdi

using namespace kv::gdi;

int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lf, FONTENUMPROCW proc, LPARAM lparam, DWORD) {
  std::vector<Entry> entries;
  {
    Guard g(Lock());
    if (!FindDC(hdc) || !lf || !proc) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // The name may fill all LF_FACESIZE characters with no terminator, so the search stops at the
    // array's end.
    const std::u16string face(lf->lfFaceName, std::find(lf->lfFaceName, lf->lfFaceName + LF_FACESIZE, u'\0'));
    // lfCharSet filters as it stands: a zeroed LOGFONTW means ANSI_CHARSET and gets Western
    // records, while DEFAULT_CHARSET lets every set through.
    entries = Collect(face, lf->lfCharSet, true);
  }
  return Hand(entries, proc, lparam);
}

int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lparam) {
  std::vector<Entry> entries;
  {
    Guard g(Lock());
    if (!FindDC(hdc) || !proc) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // A null family lists the families, one record per name; a given one lists its faces, each
    // with one character set.
    entries = Collect(family ? std::u16string(family) : std::u16string(), DEFAULT_CHARSET, false);
  }
  return Hand(entries, proc, lparam);
}

int EnumFontsW(HDC hdc, LPCWSTR face, FONTENUMPROCW proc, LPARAM lparam) {
  return EnumFontFamiliesW(hdc, face, proc, lparam);
}
