// Reads .reg text and applies it as one transaction.
#include <cstring>

#include "platform/host/registry.h"
#include "registry_handles.h"
#include "registry_text.h"

namespace kv::host {
namespace {

using reg::Hive;
using reg::KeyId;
using reg::Store;

struct Op {
  enum Kind { kOpenKey, kDeleteKey, kSetValue, kDeleteValue };
  Op(Kind k, size_t l) : kind(k), line(l) {}
  Kind kind;
  size_t line;
  Hive hive = Hive::kLocalMachine;
  std::vector<std::u16string> parts;
  std::u16string name;
  DWORD type = REG_NONE;
  std::string data;
};

struct ParseError {
  size_t line;
  std::string message;
};

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsSpace(s.back()) || s.back() == u'\r')) s.remove_suffix(1);
  return s;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool StartsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t a = s[i] >= u'A' && s[i] <= u'Z' ? static_cast<char16_t>(s[i] + 32) : s[i];
    if (a != prefix[i]) return false;
  }
  return true;
}

class Parser {
 public:
  explicit Parser(std::vector<Op>& ops) : ops_(ops) {}

  void Parse(const std::u16string& text) {
    std::vector<std::u16string_view> lines;
    std::u16string_view rest(text);
    while (true) {
      size_t nl = rest.find(u'\n');
      lines.push_back(rest.substr(0, nl));
      if (nl == std::u16string_view::npos) break;
      rest.remove_prefix(nl + 1);
    }
    bool header_seen = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      line_ = i + 1;
      std::u16string_view first = Trim(lines[i]);
      if (first.empty()) continue;
      if (!header_seen) {
        if (first != reg::kRegFileHeader) Fail("expected \"Windows Registry Editor Version 5.00\"");
        header_seen = true;
        continue;
      }
      if (first.front() == u';') continue;
      // A line ending in a backslash goes on in the next one, which must be there and hold
      // more: text cut after the backslash is refused.
      std::u16string logical(first);
      while (!logical.empty() && logical.back() == u'\\') {
        if (i + 1 >= lines.size()) Fail("the line goes on past the end of the text (is it cut short?)");
        std::u16string_view next = Trim(lines[++i]);
        if (next.empty()) Fail("the line goes on into an empty line (is the text cut short?)");
        logical.pop_back();
        logical += next;
      }
      // Every value ends with its line: text cut inside the last value has no line end.
      if (i + 1 >= lines.size() && logical.front() != u'[' && logical.front() != u';')
        Fail("the last value has no line end (is the text cut short?)");
      Line(logical);
    }
    if (!header_seen) Fail("expected \"Windows Registry Editor Version 5.00\"");
  }

 private:
  [[noreturn]] void Fail(const std::string& message) { throw ParseError{line_, message}; }

  void Line(std::u16string_view s) {
    if (s.front() == u'[') return KeyLine(s);
    if (s.front() == u'"' || s.front() == u'@') return ValueLine(s);
    Fail("expected a [key] or a value");
  }

  void KeyLine(std::u16string_view s) {
    if (s.back() != u']') Fail("key line without a closing ']'");
    s = s.substr(1, s.size() - 2);
    Op op{Op::kOpenKey, line_};
    if (!s.empty() && s.front() == u'-') {
      op.kind = Op::kDeleteKey;
      s.remove_prefix(1);
    }
    std::u16string_view rest;
    if (!reg::SplitRootPath(s, op.hive, rest)) Fail("unknown root key");
    std::vector<std::u16string_view> parts;
    LONG rc = reg::SplitPath(rest, parts);
    if (rc == ERROR_INVALID_PARAMETER) Fail("key name longer than 255 characters");
    if (rc != ERROR_SUCCESS) Fail("empty key name in the path");
    for (auto p : parts) op.parts.emplace_back(p);
    in_key_ = op.kind == Op::kOpenKey;
    ops_.push_back(std::move(op));
  }

  // Reads a quoted text from s[pos] (the opening quote) with \\ and \" escapes.
  std::u16string Quoted(std::u16string_view s, size_t& pos) {
    std::u16string out;
    for (++pos; pos < s.size(); ++pos) {
      char16_t c = s[pos];
      if (c == u'"') {
        ++pos;
        return out;
      }
      if (c == u'\\') {
        if (pos + 1 >= s.size() || (s[pos + 1] != u'\\' && s[pos + 1] != u'"'))
          Fail("unknown escape in a quoted text (only \\\\ and \\\" are allowed)");
        c = s[++pos];
      }
      out += c;
    }
    Fail("quoted text without its closing quote");
  }

  std::string Bytes(std::u16string_view s) {
    std::string out;
    s = Trim(s);
    if (s.empty()) return out;
    size_t pos = 0;
    while (pos <= s.size()) {
      size_t comma = s.find(u',', pos);
      std::u16string_view item = Trim(s.substr(pos, comma == std::u16string_view::npos ? std::u16string_view::npos
                                                                                       : comma - pos));
      bool last = comma == std::u16string_view::npos;
      // Text cut inside the data ends with a comma or a lone digit.
      if (item.empty() && last) Fail("hex data ends with a comma (is the text cut short?)");
      if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0)
        Fail("bad byte in hex data (each byte is two hex digits)");
      int v = HexDigit(item[0]) * 16 + HexDigit(item[1]);
      out.push_back(static_cast<char>(v));
      if (last) break;
      pos = comma + 1;
    }
    return out;
  }

  void ValueLine(std::u16string_view s) {
    if (!in_key_) Fail("value outside a key");
    Op op{Op::kSetValue, line_};
    size_t pos = 0;
    if (s.front() == u'@') {
      pos = 1;
    } else {
      op.name = Quoted(s, pos);
      if (op.name.size() > reg::kMaxValueNameChars) Fail("value name longer than 16383 characters");
    }
    while (pos < s.size() && IsSpace(s[pos])) ++pos;
    if (pos >= s.size() || s[pos] != u'=') Fail("expected '=' after the value name");
    std::u16string_view data = Trim(s.substr(pos + 1));
    if (data == u"-") {
      op.kind = Op::kDeleteValue;
    } else if (!data.empty() && data.front() == u'"') {
      size_t p = 0;
      std::u16string str = Quoted(data, p);
      if (!Trim(data.substr(p)).empty()) Fail("text after the closing quote");
      str.push_back(0);
      op.type = REG_SZ;
      op.data.assign(reinterpret_cast<const char*>(str.data()), str.size() * sizeof(char16_t));
    } else if (StartsWithNoCase(data, u"dword:")) {
      std::u16string_view digits = data.substr(6);
      if (digits.empty() || digits.size() > 8) Fail("dword needs 1 to 8 hex digits");
      uint32_t v = 0;
      for (char16_t c : digits) {
        if (HexDigit(c) < 0) Fail("dword needs 1 to 8 hex digits");
        v = v * 16 + static_cast<uint32_t>(HexDigit(c));
      }
      op.type = REG_DWORD;
      op.data.assign(reinterpret_cast<const char*>(&v), 4);
    } else if (StartsWithNoCase(data, u"hex:")) {
      op.type = REG_BINARY;
      op.data = Bytes(data.substr(4));
    } else if (StartsWithNoCase(data, u"hex(")) {
      size_t close = data.find(u')');
      if (close == std::u16string_view::npos || close == 4 || close > 12 || close + 1 >= data.size() ||
          data[close + 1] != u':')
        Fail("expected hex(type):");
      uint32_t type = 0;
      for (size_t k = 4; k < close; ++k) {
        if (HexDigit(data[k]) < 0) Fail("the type in hex(type) must be hexadecimal");
        type = type * 16 + static_cast<uint32_t>(HexDigit(data[k]));
      }
      op.type = type;
      op.data = Bytes(data.substr(close + 2));
    } else {
      Fail("unknown value data (expected \"text\", dword:, hex: or hex(type):)");
    }
    ops_.push_back(std::move(op));
  }

  std::vector<Op>& ops_;
  size_t line_ = 0;
  bool in_key_ = false;
};

// Text of the file as UTF-16: a UTF-16LE BOM, or else UTF-8 (BOM optional).
bool Decode(const std::string& bytes, std::u16string& text, std::string& error) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    if (bytes.size() % 2) {
      error = "UTF-16 text of an odd number of bytes";
      return false;
    }
    text.assign((bytes.size() - 2) / 2, u'\0');
    std::memcpy(text.data(), bytes.data() + 2, text.size() * sizeof(char16_t));
    return true;
  }
  std::string_view body(bytes);
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  size_t bad = reg::Utf8ToUtf16(body, text);
  if (bad == std::string_view::npos) return true;
  size_t line = 1;
  for (size_t i = 0; i < bad; ++i) line += body[i] == '\n';
  error = "line " + std::to_string(line) + ": not UTF-8 text";
  return false;
}

class Applier {
 public:
  explicit Applier(Store& store) : store_(store) {}

  // Returns an error message, or an empty string.
  std::string Apply(const Op& op) {
    switch (op.kind) {
      case Op::kOpenKey: {
        KeyId id = store_.HiveKey(op.hive);
        if (store_.Depth(id) + op.parts.size() > reg::kMaxKeyDepth)
          return "key deeper than " + std::to_string(reg::kMaxKeyDepth) + " levels";
        for (const auto& part : op.parts) {
          auto next = store_.FindChild(id, part);
          id = next ? *next : store_.AddChild(id, part, u"");
        }
        current_ = id;
        return {};
      }
      case Op::kDeleteKey: {
        current_ = 0;
        KeyId id = store_.HiveKey(op.hive);
        for (const auto& part : op.parts) {
          auto next = store_.FindChild(id, part);
          if (!next) return {};  // already gone
          id = *next;
        }
        if (!store_.DeleteSubtree(id, true)) return "a root key cannot be deleted";
        return {};
      }
      case Op::kSetValue:
        store_.SetValue(current_, op.name, op.type, op.data.data(), op.data.size());
        return {};
      case Op::kDeleteValue:
        store_.DeleteValue(current_, op.name);
        return {};
    }
    return {};
  }

 private:
  Store& store_;
  KeyId current_ = 0;
};

}  // namespace

bool ImportRegistry(const std::string& bytes, std::string* error) {
  auto fail = [&](const std::string& msg) {
    if (error) *error = msg;
    return false;
  };
  std::u16string text;
  std::string decode_error;
  if (!Decode(bytes, text, decode_error)) return fail(decode_error);
  std::vector<Op> ops;
  try {
    Parser(ops).Parse(text);
  } catch (const ParseError& e) {
    return fail("line " + std::to_string(e.line) + ": " + e.message);
  }
  Store& store = Store::Instance();
  std::lock_guard<std::recursive_mutex> lock(store.mutex());
  try {
    reg::Txn txn(store, true);
    Applier applier(store);
    for (const Op& op : ops) {
      std::string msg = applier.Apply(op);
      if (!msg.empty()) return fail("line " + std::to_string(op.line) + ": " + msg);
    }
    txn.Commit();
    return true;
  } catch (const reg::DbError& e) {
    return fail(e.what());
  }
}

}  // namespace kv::host
