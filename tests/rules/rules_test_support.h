// Helpers shared by the tests of the model description: the sample file, small fixture
// files written to a temporary folder, the engine's lists and the local-heap results of
// its readers.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "platform/host/process.h"
#include "platform/wstr.h"
#include "rules/xml_node_text.h"
#include "rules/xml_rule_engine.h"

namespace kv::rules::testing {

inline std::filesystem::path SampleDir() {
  return std::filesystem::path(KV_SOURCE_DIR) / "samples" / "drivers" / "kvpcl6";
}

inline std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// For messages: ASCII as it stands, anything else as "?".
inline std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

inline std::u16string SamplePath() { return Wide((SampleDir() / "kv4200.xml").string()); }

// A fresh folder below the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0;; ++i) {
      path_ = base / ("kvrules-" + std::to_string(::getpid()) + "-" + std::to_string(i));
      if (std::filesystem::create_directories(path_)) break;
    }
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  // Writes the text and answers the file's path as the platform takes it.
  std::u16string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return Wide((path_ / name).string());
  }

 private:
  std::filesystem::path path_;
};

// A document of the smallest shape the loader accepts, with the entries given.
inline std::string Model(const std::string& helper, const std::string& component = "Quorl") {
  return "<?xml version=\"1.0\"?><device><software><component><name>" + component +
         "</name></component></software><helper>" + helper + "</helper></device>";
}

// The user locale for the life of the object.
class ScopedUserLocale {
 public:
  explicit ScopedUserLocale(LCID lcid) { kv::host::SetUserLocale(lcid); }
  ~ScopedUserLocale() { kv::host::SetUserLocale(0x0409); }
};

inline LONG Length(IXMLDOMNodeList* list) {
  LONG n = -1;
  if (list) list->get_length(&n);
  return list ? n : -1;
}

// Item n of a list, with a reference for the caller's holder.
inline IXMLDOMNode* Item(IXMLDOMNodeList* list, LONG n) {
  IXMLDOMNode* node = nullptr;
  if (list) list->get_item(n, &node);
  return node;
}

inline std::u16string Text(IXMLDOMNode* node, const char16_t* child = u"name") {
  CXmlText text;
  if (SelectXmlChildText(node, child, &text) != XmlFind::Found) return u"<missing>";
  return text.c_str();
}

inline std::u16string Str(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

// Frees an array of local-heap strings or cells with its entries.
template <class T>
void FreeArray(T** array, size_t count) {
  if (!array) return;
  for (size_t i = 0; i < count; ++i)
    if (array[i]) LocalFree(array[i]);
  LocalFree(array);
}

inline std::vector<std::u16string> Strings(LPWSTR* array, size_t count) {
  std::vector<std::u16string> out;
  for (size_t i = 0; array && i < count; ++i) out.push_back(Str(array[i]));
  return out;
}

}  // namespace kv::rules::testing
