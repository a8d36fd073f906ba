// Reads a DLGTEMPLATEEX resource into plain records, for the template tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace kvtest {

struct DialogControl {
  DWORD help_id = 0;
  DWORD ex_style = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::u16string window_class;  // upper case name, or "#n" for a predefined atom
  std::u16string text;
};

// point_size stays 0 and face stays empty when the style asks for no font. controls keeps the
// order of the template, which the twin test compares index by index.
struct DialogTemplate {
  DWORD ex_style = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::u16string caption;
  WORD point_size = 0;
  std::u16string face;
  std::vector<DialogControl> controls;

  // Returns the first match, or null when no control has the id. The pointer leads into controls,
  // so it is good only while this object lives and the vector is unchanged.
  const DialogControl* Find(DWORD id) const {
    for (const auto& c : controls)
      if (c.id == id) return &c;
    return nullptr;
  }
};

// The fixed part of DLGTEMPLATEEX, up to the variable-length fields.
#pragma pack(push, 1)
struct DlgTemplateExHead {
  WORD dlgVer;
  WORD signature;
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  WORD cDlgItems;
  short x, y, cx, cy;
};
struct DlgItemTemplateExHead {
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  short x, y, cx, cy;
  DWORD id;
};
#pragma pack(pop)
// The structs are copied straight over resource bytes, so padding would shift what is read after
// them. Two words, three dwords, a word and four shorts make 4 + 12 + 2 + 8 = 26; unpacked, the
// first struct would round up to 28.
static_assert(sizeof(DlgTemplateExHead) == 26 && sizeof(DlgItemTemplateExHead) == 24);

// A cursor over bytes it does not own. Reads move at_ forward and nothing sets it back, so one
// object serves one Read.
class TemplateReader {
 public:
  TemplateReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}

  std::optional<DialogTemplate> Read() {
    DialogTemplate t;
    DlgTemplateExHead h;
    if (!Take(&h, sizeof h) || h.dlgVer != 1 || h.signature != 0xFFFF) return std::nullopt;
    t.ex_style = h.exStyle;
    t.style = h.style;
    t.x = h.x, t.y = h.y, t.cx = h.cx, t.cy = h.cy;
    std::u16string menu, window_class;
    if (!IdOrString(menu) || !IdOrString(window_class) || !String(t.caption)) return std::nullopt;
    if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
      // Weight, italic and charset are read only to bring the cursor to the face name.
      WORD weight = 0;
      BYTE italic = 0, charset = 0;
      if (!Take(&t.point_size, 2) || !Take(&weight, 2) || !Take(&italic, 1) || !Take(&charset, 1) ||
          !String(t.face))
        return std::nullopt;
    }
    for (WORD i = 0; i < h.cDlgItems; ++i) {
      // Item heads start on four-byte offsets counted from the start of the template: at 61 the
      // cursor moves to 64, at 64 it stays.
      Align();
      DlgItemTemplateExHead ih;
      DialogControl c;
      WORD extra = 0;
      if (!Take(&ih, sizeof ih) || !IdOrString(c.window_class) || !IdOrString(c.text) || !Take(&extra, 2) ||
          !Skip(extra))
        return std::nullopt;
      c.help_id = ih.helpID, c.ex_style = ih.exStyle, c.style = ih.style;
      c.x = ih.x, c.y = ih.y, c.cx = ih.cx, c.cy = ih.cy, c.id = ih.id;
      t.controls.push_back(c);
    }
    return t;
  }

 private:
  bool Take(void* out, size_t n) {
    if (n > n_ - at_) return false;
    std::memcpy(out, p_ + at_, n);
    at_ += n;
    return true;
  }
  bool Skip(size_t n) {
    if (n > n_ - at_) return false;
    at_ += n;
    return true;
  }
  void Align() { at_ = (at_ + 3) & ~size_t{3}; }
  bool String(std::u16string& out) {
    for (;;) {
      WORD c = 0;
      if (!Take(&c, 2)) return false;
      if (c == 0) return true;
      out += static_cast<char16_t>(c);
    }
  }
  // 0: none; 0xFFFF n: the ordinal n; else a string.
  bool IdOrString(std::u16string& out) {
    WORD first = 0;
    if (!Take(&first, 2)) return false;
    if (first == 0) return true;
    // The words FFFF 0080 give the text #128, which keeps an ordinal apart from a name.
    if (first == 0xFFFF) {
      WORD ordinal = 0;
      if (!Take(&ordinal, 2)) return false;
      out = u"#" + [&] {
        std::u16string s;
        for (char c : std::to_string(ordinal)) s += static_cast<char16_t>(c);
        return s;
      }();
      return true;
    }
    // The word already taken is the first character, so it goes in before String reads on to the
    // zero.
    out += static_cast<char16_t>(first);
    return String(out);
  }

  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
};

inline std::optional<DialogTemplate> LoadDialogTemplate(HMODULE module, WORD id) {
  HRSRC r = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
  if (!r) return std::nullopt;
  const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(module, r)));
  if (!p) return std::nullopt;
  return TemplateReader(p, SizeofResource(module, r)).Read();
}

}  // namespace kvtest
