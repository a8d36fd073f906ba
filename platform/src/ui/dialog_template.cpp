// Dialog template reader.
#include "ui/dialog_template.h"

#include <cstdint>
#include <cstring>

namespace kv::ui {

namespace {

// Reads little-endian fields within the template's bounds; any read past the end
// marks the reader failed.
class Reader {
 public:
  Reader(const BYTE* base, size_t size) : base_(base), size_(size) {}

  bool ok() const { return ok_; }
  const BYTE* here() const { return base_ + pos_; }

  // A failed read yields a zero value, so the parser can read a run of fields and test ok() once
  // afterwards. The bytes are copied out because a field may sit at an address its type is not
  // aligned for.
  template <class T>
  T Get() {
    T value{};
    if (!Need(sizeof(T))) return value;
    std::memcpy(&value, base_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return value;
  }
  void Skip(size_t n) {
    if (Need(n)) pos_ += n;
  }
  // Padding is counted from the start of the template, not from the memory address. At offset 30
  // the pad is (4 - 2) % 4 = 2; at offset 32 the outer remainder turns 4 into 0.
  void AlignTo(size_t n) {
    const size_t pad = (n - pos_ % n) % n;
    // The last item may end without its padding.
    if (pos_ + pad <= size_) pos_ += pad;
  }
  std::u16string String() {
    std::u16string s;
    for (;;) {
      const WORD c = Get<WORD>();
      if (!ok_ || c == 0) return s;
      s.push_back(static_cast<char16_t>(c));
    }
  }
  // The first word decides the form: zero means an absent field, 0xFFFF means an ordinal in the
  // next word, and anything else is already the first character of a string that String()
  // finishes.
  SzOrOrd NameOrOrdinal() {
    SzOrOrd field;
    const WORD first = Get<WORD>();
    if (!ok_ || first == 0x0000) return field;
    field.present = true;
    if (first == 0xFFFF) {
      field.ordinal = Get<WORD>();
      return field;
    }
    field.text.push_back(static_cast<char16_t>(first));
    field.text += String();
    return field;
  }

 private:
  // Since pos_ never exceeds size_, the subtraction cannot wrap, whereas pos_ + n could overflow
  // for a large n. Failure is sticky: once ok_ is false, later reads fail too.
  bool Need(size_t n) {
    if (!ok_ || n > size_ - pos_) {
      ok_ = false;
      return false;
    }
    return true;
  }

  const BYTE* base_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& out) {
  if (!data) return false;
  Reader r(static_cast<const BYTE*>(data), size);
  // The result is cleared before reading, so after a failure out holds whatever was parsed up to
  // that point, not its earlier contents. Only null data leaves it untouched.
  out = DialogTemplate{};
  WORD count = 0;
  WORD head[2] = {0, 0};
  if (size >= sizeof head) std::memcpy(head, data, sizeof head);
  // An extended template starts with the words 1 and 0xFFFF, where a standard one has its style.
  // The two forms also order style and extended style differently.
  out.extended = head[0] == 1 && head[1] == 0xFFFF;
  if (out.extended) {
    r.Skip(4);
    out.help_id = r.Get<DWORD>();
    out.ex_style = r.Get<DWORD>();
    out.style = r.Get<DWORD>();
  } else {
    out.style = r.Get<DWORD>();
    out.ex_style = r.Get<DWORD>();
  }
  count = r.Get<WORD>();
  out.x = r.Get<short>();
  out.y = r.Get<short>();
  out.cx = r.Get<short>();
  out.cy = r.Get<short>();
  out.menu = r.NameOrOrdinal();
  out.cls = r.NameOrOrdinal();
  out.title = r.String();
  if (out.style & DS_SETFONT) {
    out.has_font = true;
    out.points = r.Get<WORD>();
    if (out.extended) {
      out.weight = r.Get<WORD>();
      out.italic = r.Get<BYTE>() != 0;
      out.charset = r.Get<BYTE>();
    }
    out.face = r.String();
  }
  if (!r.ok()) return false;
  out.items.reserve(count);
  for (WORD i = 0; i < count; ++i) {
    r.AlignTo(4);
    DialogItem item;
    if (out.extended) {
      item.help_id = r.Get<DWORD>();
      item.ex_style = r.Get<DWORD>();
      item.style = r.Get<DWORD>();
    } else {
      item.style = r.Get<DWORD>();
      item.ex_style = r.Get<DWORD>();
    }
    item.x = r.Get<short>();
    item.y = r.Get<short>();
    item.cx = r.Get<short>();
    item.cy = r.Get<short>();
    item.id = out.extended ? r.Get<DWORD>() : r.Get<WORD>();
    item.cls = r.NameOrOrdinal();
    item.title = r.NameOrOrdinal();
    // The item keeps a pointer to the size word inside the caller's buffer, not a copy, so that
    // buffer must outlive the parsed items.
    const BYTE* at = r.here();
    const WORD extra = r.Get<WORD>();
    if (extra) {
      item.creation_data = at;
      // The extended form counts the bytes after the size word; the standard form
      // counts the size word too.
      item.creation_size = extra;
      // With a size word of 6, the extended form skips 6 more bytes and the standard form 4. The
      // size word itself has already been read.
      r.Skip(out.extended ? extra : (extra >= 2 ? extra - 2u : 0u));
    }
    if (!r.ok()) return false;
    out.items.push_back(std::move(item));
  }
  return true;
}

const char16_t* PredefinedClassName(WORD atom) {
  switch (atom) {
    case 0x0080:
      return u"Button";
    case 0x0081:
      return u"Edit";
    case 0x0082:
      return u"Static";
    case 0x0083:
      return u"ListBox";
    case 0x0084:
      return u"ScrollBar";
    case 0x0085:
      return u"ComboBox";
    default:
      return nullptr;
  }
}

}  // namespace kv::ui
