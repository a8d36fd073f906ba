#include "config_text.h"

#include <climits>
#include <set>

#include "platform/codepage.h"

namespace kvcfg {
namespace {

char16_t Fold(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A name of a context, a feature or an attribute: not empty, no control character and none
// of the characters the format gives a meaning.
bool IsName(std::u16string_view s) {
  if (s.empty() || s.size() > kMaxNameChars) return false;
  for (char16_t c : s)
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'=' || c == u'[' || c == u']' || c == u'{' || c == u'}' ||
        c == u'|' || c == u';' || c == u'"')
      return false;
  return !IsBlank(s.front()) && !IsBlank(s.back());
}

std::string Line(size_t n, const std::string& why) { return "line " + std::to_string(n) + ": " + why; }

// The attribute block's items, "Name" (meaning True) or "Name=Value", separated by ";".
bool ParseAttributes(std::u16string_view block, Feature& f, std::string& why) {
  while (!Trim(block).empty()) {
    const size_t semi = block.find(u';');
    std::u16string_view item = Trim(block.substr(0, semi));
    block = semi == std::u16string_view::npos ? std::u16string_view() : block.substr(semi + 1);
    if (item.empty()) continue;
    const size_t eq = item.find(u'=');
    std::u16string_view name = Trim(item.substr(0, eq));
    std::u16string_view value = eq == std::u16string_view::npos ? std::u16string_view(u"True") : Trim(item.substr(eq + 1));
    if (!IsName(name)) {
      why = "an attribute needs a name";
      return false;
    }
    if (value.size() > kMaxValueChars) {
      why = "an attribute's value is longer than 255 characters";
      return false;
    }
    for (char16_t c : value)
      if (c < 0x20 || c == u'{' || c == u'}') {
        why = "an attribute's value holds a character it cannot";
        return false;
      }
    if (f.Attribute(name)) {
      why = "an attribute is given twice";
      return false;
    }
    f.attributes.emplace_back(name, value);
  }
  return true;
}

// What follows "=": a value, plain or quoted, and an optional attribute block.
bool ParseValue(std::u16string_view rest, Feature& f, std::string& why) {
  rest = Trim(rest);
  std::u16string value;
  if (!rest.empty() && rest.front() == u'"') {
    size_t i = 1;
    for (;; ++i) {
      if (i >= rest.size()) {
        why = "a quoted value has no closing quote";
        return false;
      }
      if (rest[i] == u'"') {
        if (i + 1 < rest.size() && rest[i + 1] == u'"') {
          value += u'"';
          ++i;
          continue;
        }
        break;
      }
      value += rest[i];
    }
    rest = Trim(rest.substr(i + 1));
    if (!rest.empty() && (rest.front() != u'{' || rest.back() != u'}')) {
      why = "text after a quoted value";
      return false;
    }
  } else {
    const size_t open = rest.rfind(u'{');
    if (!rest.empty() && rest.back() == u'}' && open != std::u16string_view::npos &&
        (open == 0 || IsBlank(rest[open - 1]))) {
      value = std::u16string(Trim(rest.substr(0, open)));
      rest = rest.substr(open);
    } else {
      value = std::u16string(rest);
      rest = {};
    }
  }
  for (char16_t c : value)
    if (c < 0x20 && c != u'\t') {
      why = "a value holds a control character";
      return false;
    }
  if (value.size() > kMaxValueChars) {
    why = "a value is longer than 255 characters";
    return false;
  }
  f.has_value = true;
  f.value = std::move(value);
  if (!rest.empty() && !ParseAttributes(rest.substr(1, rest.size() - 2), f, why)) return false;
  return true;
}

bool NeedsQuotes(const std::u16string& v) {
  if (v.empty()) return false;
  if (IsBlank(v.front()) || IsBlank(v.back()) || v.front() == u'"') return true;
  return v.find(u'{') != std::u16string::npos || v.find(u'}') != std::u16string::npos;
}

void WriteFeature(std::string& out, const std::u16string& path, const Feature& f) {
  std::u16string line = path;
  if (f.has_value) {
    line += u" = ";
    if (NeedsQuotes(f.value)) {
      line += u'"';
      for (char16_t c : f.value) {
        if (c == u'"') line += u'"';
        line += c;
      }
      line += u'"';
    } else {
      line += f.value;
    }
  }
  if (!f.attributes.empty()) {
    line += u" {";
    for (size_t i = 0; i < f.attributes.size(); ++i) {
      if (i) line += u"; ";
      line += f.attributes[i].first;
      if (!SameName(f.attributes[i].second, u"True")) line += u"=" + f.attributes[i].second;
    }
    line += u'}';
  }
  out += ToUtf8(line);
  out += '\n';
  for (const Feature& c : f.children) WriteFeature(out, path + u"/" + c.name, c);
}

}  // namespace

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

const std::u16string* Feature::Attribute(std::u16string_view attribute) const {
  for (const auto& [name, value] : attributes)
    if (SameName(name, attribute)) return &value;
  return nullptr;
}

Feature* Feature::Child(std::u16string_view child) {
  for (Feature& f : children)
    if (SameName(f.name, child)) return &f;
  return nullptr;
}

const Feature* Feature::Child(std::u16string_view child) const {
  return const_cast<Feature*>(this)->Child(child);
}

Context* Document::Find(std::u16string_view context) {
  for (Context& c : contexts)
    if (SameName(c.name, context)) return &c;
  return nullptr;
}

const Context* Document::Find(std::u16string_view context) const {
  return const_cast<Document*>(this)->Find(context);
}

bool FromUtf8(const std::string& in, std::u16string& out) {
  out.clear();
  if (in.empty()) return true;
  if (in.size() > static_cast<size_t>(INT_MAX)) return false;
  const int cch = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), nullptr, 0);
  if (cch <= 0) return false;
  out.resize(static_cast<size_t>(cch));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), out.data(), cch) ==
         cch;
}

std::string ToUtf8(std::u16string_view in) {
  if (in.empty()) return {};
  const int cb = WideCharToMultiByte(CP_UTF8, 0, in.data(), static_cast<int>(in.size()), nullptr, 0, nullptr, nullptr);
  std::string out(cb > 0 ? static_cast<size_t>(cb) : 0, '\0');
  if (cb > 0) WideCharToMultiByte(CP_UTF8, 0, in.data(), static_cast<int>(in.size()), out.data(), cb, nullptr, nullptr);
  return out;
}

bool Parse(const std::string& text, Document& out, std::string* error) {
  out = Document{};
  std::string why;
  auto fail = [&](size_t line, const std::string& reason) {
    if (error) *error = line ? Line(line, reason) : reason;
    out = Document{};
    return false;
  };
  if (text.size() > kMaxFileBytes) return fail(0, "the file is larger than 1 MiB");
  std::u16string all;
  const size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (!FromUtf8(text.substr(bom), all)) return fail(0, "the file is not UTF-8 text");
  Context* context = nullptr;
  size_t features = 0;
  std::set<std::u16string> declared;  // folded paths of the features given a line
  size_t lineNumber = 0;
  for (size_t start = 0; start <= all.size();) {
    size_t end = all.find(u'\n', start);
    if (end == std::u16string::npos) end = all.size();
    std::u16string_view line(all.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == u';' || line.front() == u'#') {
      if (end == all.size()) break;
      continue;
    }
    for (char16_t c : line)
      if (c < 0x20 && c != u'\t') return fail(lineNumber, "a control character");
    if (line.front() == u'[') {
      if (line.back() != u']') return fail(lineNumber, "a context line ends with ]");
      std::u16string_view name = Trim(line.substr(1, line.size() - 2));
      if (!IsName(name)) return fail(lineNumber, "a context needs a name");
      if (out.Find(name)) return fail(lineNumber, "the context is given twice");
      out.contexts.push_back(Context{std::u16string(name), {}});
      context = &out.contexts.back();
    } else {
      if (!context) return fail(lineNumber, "a feature before the first context");
      const size_t eq = line.find(u'=');
      std::u16string_view path = Trim(line.substr(0, eq));
      // A feature without a value may still carry attributes.
      std::u16string_view attributes;
      const size_t open = path.rfind(u'{');
      if (eq == std::u16string_view::npos && open != std::u16string_view::npos && path.back() == u'}') {
        attributes = path.substr(open + 1, path.size() - open - 2);
        path = Trim(path.substr(0, open));
      }
      std::vector<std::u16string_view> parts;
      for (std::u16string_view rest = path;;) {
        const size_t slash = rest.find(u'/');
        parts.push_back(Trim(rest.substr(0, slash)));
        if (slash == std::u16string_view::npos) break;
        rest = rest.substr(slash + 1);
      }
      if (parts.size() > kMaxDepth) return fail(lineNumber, "features nest more than 16 levels deep");
      std::u16string key = context->name;
      std::vector<Feature>* level = &context->features;
      Feature* f = nullptr;
      for (std::u16string_view part : parts) {
        if (!IsName(part)) return fail(lineNumber, "a feature needs a name of its own");
        for (char16_t c : part) key += Fold(c);
        key += u'/';
        f = nullptr;
        for (Feature& candidate : *level)
          if (SameName(candidate.name, part)) f = &candidate;
        if (!f) {
          if (++features > kMaxFeatures) return fail(lineNumber, "more than 10000 features");
          level->push_back(Feature{std::u16string(part), false, {}, {}, {}});
          f = &level->back();
        }
        level = &f->children;
      }
      if (!declared.insert(key).second) return fail(lineNumber, "the feature is given twice");
      if (eq != std::u16string_view::npos && !ParseValue(line.substr(eq + 1), *f, why)) return fail(lineNumber, why);
      if (!attributes.empty() && !ParseAttributes(attributes, *f, why)) return fail(lineNumber, why);
    }
    if (end == all.size()) break;
  }
  return true;
}

std::string Write(const Document& document) {
  std::string out;
  for (const Context& c : document.contexts) {
    out += "[" + ToUtf8(c.name) + "]\n";
    for (const Feature& f : c.features) WriteFeature(out, f.name, f);
  }
  return out;
}

}  // namespace kvcfg
