// The text form of a configuration, of an export and of a ticket (README.md): contexts
// holding features, each with an optional value, attributes and nested features.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kvcfg {

// Limits of what a file may hold; a file beyond them is refused.
inline constexpr size_t kMaxFileBytes = 1 << 20;
inline constexpr size_t kMaxNameChars = 255;
inline constexpr size_t kMaxValueChars = 255;
inline constexpr size_t kMaxDepth = 16;
inline constexpr size_t kMaxFeatures = 10000;

struct Feature {
  std::u16string name;
  bool has_value = false;
  std::u16string value;
  std::vector<std::pair<std::u16string, std::u16string>> attributes;  // in the file's order
  std::vector<Feature> children;

  // An attribute by name (any case); null when absent.
  const std::u16string* Attribute(std::u16string_view attribute) const;
  // The child by name (any case); null when absent.
  Feature* Child(std::u16string_view child);
  const Feature* Child(std::u16string_view child) const;
};

struct Context {
  std::u16string name;
  std::vector<Feature> features;
};

struct Document {
  std::vector<Context> contexts;

  Context* Find(std::u16string_view context);
  const Context* Find(std::u16string_view context) const;
};

// Reads the UTF-8 text (a byte-order mark is skipped). False, with "line N: why" in
// *error, when the text is not a configuration; out is then left empty.
bool Parse(const std::string& text, Document& out, std::string* error);
// The text of a document; Parse reads it back as the same document.
std::string Write(const Document& document);

// Comparisons without regard to case (ASCII letters and the Latin-1 ones).
bool SameName(std::u16string_view a, std::u16string_view b);

// UTF-8 and UTF-16; false for text that is not valid.
bool FromUtf8(const std::string& in, std::u16string& out);
std::string ToUtf8(std::u16string_view in);

}  // namespace kvcfg
