/*
 * Turns the bytes of a side-by-side assembly manifest into the assembly's own identity and the
 * identities it depends on. ParseManifest has libxml2 build a tree, checks the root element and
 * walks down from it, with Is choosing elements by name and namespace and Identity copying their
 * attributes. libxml2 hands out UTF-8, so attribute values pass through FromUtf8 to become UTF-16.
 * The caller gets either a filled Manifest with 0 or an empty one with an error code.
 */
#include "manifest.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

#include "platform/actctx.h"

namespace kv::actctx {
namespace {

constexpr const char* kAsmV1 = "urn:schemas-microsoft-com:asm.v1";

std::u16string FromUtf8(const xmlChar* text) {
  std::u16string out;
  if (!text) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    char32_t c = *p;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Keeps the payload bits of the lead byte: for 0xE2, extra is 2, the mask is 0x3F >> 2 = 0x0F
    // and c becomes 2.
    if (extra) c &= (0x3F >> extra);
    ++p;
    // Stops at the first byte that is no continuation byte; the terminating zero is one of those,
    // so p cannot step past the end.
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) c = (c << 6) | (*p & 0x3F);
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::u16string Attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  // A missing attribute comes back as null and turns into an empty string, so callers cannot tell
  // it from an empty one.
  std::u16string out = FromUtf8(value);
  xmlFree(value);
  return out;
}

// Elements of the manifest's namespace only: a manifest that declares no namespace
// still names its elements plainly, as many do.
bool Is(xmlNodePtr node, const char* name) {
  if (!node || node->type != XML_ELEMENT_NODE) return false;
  if (std::strcmp(reinterpret_cast<const char*>(node->name), name) != 0) return false;
  return !node->ns || std::strcmp(reinterpret_cast<const char*>(node->ns->href), kAsmV1) == 0;
}

host::AssemblyIdentity Identity(xmlNodePtr node) {
  host::AssemblyIdentity id;
  id.type = Attribute(node, "type");
  id.name = Attribute(node, "name");
  id.version = Attribute(node, "version");
  id.processor_architecture = Attribute(node, "processorArchitecture");
  id.public_key_token = Attribute(node, "publicKeyToken");
  return id;
}

}  // namespace

DWORD ParseManifest(const void* bytes, size_t size, Manifest& out) {
  out = Manifest{};
  // The upper bound keeps the cast to int below from overflowing.
  if (!bytes || size == 0 || size > 0x7FFFFFFF) return ERROR_SXS_MANIFEST_PARSE_ERROR;
  xmlInitParser();
  xmlDocPtr doc = xmlReadMemory(static_cast<const char*>(bytes), static_cast<int>(size), "manifest.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return ERROR_SXS_MANIFEST_PARSE_ERROR;
  DWORD error = 0;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!Is(root, "assembly") || Attribute(root, "manifestVersion") != u"1.0") {
    error = ERROR_SXS_MANIFEST_FORMAT_ERROR;
  } else {
    bool has_identity = false;
    for (xmlNodePtr child = root->children; child; child = child->next) {
      // The first identity wins. A manifest without one is still accepted and leaves out.identity
      // empty.
      if (Is(child, "assemblyIdentity") && !has_identity) {
        out.identity = Identity(child);
        has_identity = true;
      } else if (Is(child, "dependency")) {
        for (xmlNodePtr dep = child->children; dep; dep = dep->next) {
          if (!Is(dep, "dependentAssembly")) continue;
          for (xmlNodePtr id = dep->children; id; id = id->next) {
            if (Is(id, "assemblyIdentity")) {
              out.dependencies.push_back(Identity(id));
              // One identity is taken from each dependentAssembly.
              break;
            }
          }
        }
      }
    }
    // A dependency without a name names nothing that could be bound.
    for (const auto& dep : out.dependencies) {
      if (dep.name.empty()) error = ERROR_SXS_MANIFEST_FORMAT_ERROR;
    }
  }
  xmlFreeDoc(doc);
  // Dependencies may already have been collected when the error was found, so they are dropped
  // here.
  if (error) out = Manifest{};
  return error;
}

}  // namespace kv::actctx
