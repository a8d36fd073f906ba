/*
 * Passes a path on as UTF-8 without mapping it, and gives an empty result for an empty path or one
 * with an embedded zero, which would cut a C string short.
 */
#include "xml_paths.h"

#include "xml_strings.h"

namespace kv::xml {

std::string HostPathOf(std::u16string_view path) {
  if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return {};
  return ToUtf8(path);
}

}  // namespace kv::xml
