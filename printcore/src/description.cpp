/*
 * Finds features and options by keyword, ignoring the case of ASCII letters, and turns core string
 * ids into fixed English text. Searches run from the front, so of two equal keywords the first
 * wins.
 */
#include "printcore/description.h"

namespace kv::printcore {

namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool KeywordEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

int Feature::FindOption(std::string_view key) const {
  for (size_t i = 0; i < options.size(); ++i)
    if (KeywordEquals(options[i].keyword, key)) return static_cast<int>(i);
  return -1;
}

int PrinterDescription::FindFeature(std::string_view key) const {
  for (size_t i = 0; i < features.size(); ++i)
    if (KeywordEquals(features[i].keyword, key)) return static_cast<int>(i);
  return -1;
}

// The pointer aims into features, so it holds only while the description lives and that container
// keeps its elements in place.
const Feature* PrinterDescription::Find(std::string_view key) const {
  int i = FindFeature(key);
  return i < 0 ? nullptr : &features[static_cast<size_t>(i)];
}

const char16_t* CoreString(uint16_t id) {
  switch (id) {
    case kCoreStringAutoSelect:
      return u"Automatically Select";
    case kCoreStringNotInstalled:
      return u"Not Installed";
    case kCoreStringInstalled:
      return u"Installed";
    // NameText turns this null into an empty name.
    default:
      return nullptr;
  }
}

}  // namespace kv::printcore
