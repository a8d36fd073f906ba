// Writes keys as .reg text, in the format regedit writes.
#include <cstring>

#include "platform/host/registry.h"
#include "registry_handles.h"
#include "registry_text.h"

namespace kv::host {
namespace {

using reg::KeyId;
using reg::Store;
using reg::ValueRow;

constexpr char kTooDeep[] = "the registry holds keys deeper than 512 levels there";

// Hex data lines are wrapped after a comma so that no line passes this width.
constexpr size_t kLineWidth = 80;

class Writer {
 public:
  Writer(Store& store, std::u16string_view newline) : store_(store), nl_(newline) {}

  void Header() {
    text_ += reg::kRegFileHeader;
    text_ += nl_;
    text_ += nl_;
  }

  // Depth first, in creation order, with one path that grows and shrinks by a level: a
  // store may hold trees deeper than a stack or a copy of the path per level allows.
  // False, with the text unfinished, at a key deeper than a registry may hold (a store
  // written before the limit was kept): its path alone would be too long to write.
  bool Tree(KeyId id, std::u16string path) {
    const size_t base = store_.Depth(id);
    struct Level {
      std::vector<reg::KeyRow> children;
      size_t next = 0;
      size_t path_size = 0;
    };
    std::vector<Level> stack;
    Key(id, path);
    stack.push_back({store_.Children(id), 0, path.size()});
    while (!stack.empty()) {
      Level& top = stack.back();
      if (top.next == top.children.size()) {
        stack.pop_back();
        continue;
      }
      const KeyId child = top.children[top.next].id;
      path.resize(top.path_size);
      path += u'\\';
      path += top.children[top.next].name;
      ++top.next;
      if (base + stack.size() > reg::kMaxKeyDepth) return false;
      Key(child, path);
      stack.push_back({store_.Children(child), 0, path.size()});
    }
    return true;
  }

  const std::u16string& text() const { return text_; }

 private:
  void Key(KeyId id, const std::u16string& path) {
    text_ += u'[';
    text_ += path;
    text_ += u']';
    text_ += nl_;
    for (const ValueRow& v : store_.Values(id)) Value(v);
    text_ += nl_;
  }

  static std::u16string Quoted(std::u16string_view s) {
    std::u16string out = u"\"";
    for (char16_t c : s) {
      if (c == u'\\' || c == u'"') out += u'\\';
      out += c;
    }
    out += u'"';
    return out;
  }

  // A string written as "text" must read back as the same bytes: one terminator at the
  // end, none inside, and no line break that would split the line.
  static bool PlainString(const std::string& data, std::u16string& s) {
    if (data.size() < 2 || data.size() % 2) return false;
    s.assign(data.size() / 2, u'\0');
    std::memcpy(s.data(), data.data(), data.size());
    if (s.back() != 0) return false;
    s.pop_back();
    for (char16_t c : s)
      if (c == 0 || c == u'\r' || c == u'\n') return false;
    return true;
  }

  static std::u16string Hex(uint32_t v, int digits) {
    static const char16_t kDigits[] = u"0123456789abcdef";
    std::u16string out;
    do {
      out.insert(out.begin(), kDigits[v & 0xF]);
      v >>= 4;
    } while (v || static_cast<int>(out.size()) < digits);
    return out;
  }

  void Value(const ValueRow& v) {
    std::u16string line = v.name.empty() ? std::u16string(u"@") : Quoted(v.name);
    line += u'=';
    std::u16string s;
    if (v.type == REG_SZ && PlainString(v.data, s)) {
      text_ += line + Quoted(s) + nl_;
      return;
    }
    if (v.type == REG_DWORD && v.data.size() == 4) {
      uint32_t d;
      std::memcpy(&d, v.data.data(), 4);
      text_ += line + u"dword:" + Hex(d, 8) + nl_;
      return;
    }
    line += v.type == REG_BINARY ? std::u16string(u"hex:") : u"hex(" + Hex(v.type, 1) + u"):";
    size_t column = line.size();
    text_ += line;
    bool line_has_bytes = false;
    for (size_t i = 0; i < v.data.size(); ++i) {
      std::u16string piece = Hex(static_cast<unsigned char>(v.data[i]), 2);
      if (i + 1 < v.data.size()) piece += u',';
      // The continuation backslash needs one column of its own.
      if (line_has_bytes && column + piece.size() + 1 > kLineWidth) {
        text_ += u'\\';
        text_ += nl_;
        text_ += u"  ";
        column = 2;
      }
      text_ += piece;
      column += piece.size();
      line_has_bytes = true;
    }
    text_ += nl_;
  }

  Store& store_;
  std::u16string nl_;
  std::u16string text_;
};

std::string Encode(const std::u16string& text, RegTextEncoding encoding) {
  if (encoding == RegTextEncoding::kUtf8) return reg::Utf16ToUtf8(text);
  std::string out = "\xFF\xFE";
  out.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  return out;
}

}  // namespace

bool ExportRegistry(const std::u16string& key_path, std::string& out, RegTextEncoding encoding, std::string* error) {
  Store& store = Store::Instance();
  std::lock_guard<std::recursive_mutex> lock(store.mutex());
  auto fail = [&](const std::string& msg) {
    if (error) *error = msg;
    return false;
  };
  try {
    reg::Txn txn(store, false);
    Writer w(store, encoding == RegTextEncoding::kUtf16 ? u"\r\n" : u"\n");
    w.Header();
    if (key_path.empty()) {
      for (reg::Hive hive : {reg::Hive::kLocalMachine, reg::Hive::kUsers})
        if (!w.Tree(store.HiveKey(hive), std::u16string(reg::RootFullName(hive)))) return fail(kTooDeep);
    } else {
      reg::Hive hive;
      std::u16string_view rest;
      if (!reg::SplitRootPath(key_path, hive, rest)) return fail("unknown root key in " + reg::Utf16ToUtf8(key_path));
      std::vector<std::u16string_view> parts;
      if (reg::SplitPath(rest, parts) != ERROR_SUCCESS) return fail("bad key path " + reg::Utf16ToUtf8(key_path));
      // The written path carries each key's stored name.
      KeyId id = store.HiveKey(hive);
      std::u16string path(reg::RootFullName(hive));
      for (auto part : parts) {
        auto next = store.FindChild(id, part);
        if (!next) return fail("no key " + reg::Utf16ToUtf8(key_path));
        id = *next;
        path += u'\\';
        path += store.GetKey(id)->name;
      }
      if (!w.Tree(id, path)) return fail(kTooDeep);
    }
    out = Encode(w.text(), encoding);
    return true;
  } catch (const reg::DbError& e) {
    return fail(e.what());
  }
}

}  // namespace kv::host
