// The plug-in's private device-mode part by field name, in layout order (padding left out),
// read by the table the plug-in publishes.
#include <cstring>

#include "devmode_json.h"
#include "kvdrvui/private_devmode_fields.h"
#include "wide_text.h"

namespace kvhost {
namespace {

// One number of the field (the layout is packed, so nothing is read in place).
nlohmann::ordered_json Number(const PrivateDevModeField& f, const uint8_t* p) {
  uint64_t bits = 0;
  for (size_t i = 0; i < f.elementSize; ++i) bits |= static_cast<uint64_t>(p[i]) << (8 * i);
  switch (f.type) {
    case PrivateDevModeFieldType::kFloat: {
      float v;
      const uint32_t raw = static_cast<uint32_t>(bits);
      std::memcpy(&v, &raw, sizeof(v));
      return static_cast<double>(v);
    }
    case PrivateDevModeFieldType::kSigned: {
      const unsigned shift = 64 - 8 * f.elementSize;
      return static_cast<int64_t>(bits << shift) >> shift;
    }
    default:
      return bits;
  }
}

// The characters up to the first zero, at most `count`.
nlohmann::ordered_json Characters(const PrivateDevModeField& f, const uint8_t* p, size_t count) {
  if (f.type == PrivateDevModeFieldType::kText) {
    size_t len = 0;
    while (len < count && p[len] != 0) ++len;
    return std::string(reinterpret_cast<const char*>(p), len);
  }
  std::u16string text;
  for (size_t i = 0; i < count; ++i) {
    const char16_t c = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return Utf8(text);
}

bool IsText(const PrivateDevModeField& f) {
  return f.type == PrivateDevModeFieldType::kWideText || f.type == PrivateDevModeFieldType::kText;
}

// The field's value from dimension `dim` on: a list for each array dimension, a text for
// a text's last one, else a number.
nlohmann::ordered_json Value(const PrivateDevModeField& f, const uint8_t* p, size_t dim) {
  const size_t dims = f.extents[0] == 0 ? 0 : f.extents[1] == 0 ? 1 : 2;
  if (dim == dims) return Number(f, p);
  if (IsText(f) && dim + 1 == dims) return Characters(f, p, f.extents[dim]);
  size_t stride = f.elementSize;
  for (size_t d = dim + 1; d < dims; ++d) stride *= f.extents[d];
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (size_t i = 0; i < f.extents[dim]; ++i) list.push_back(Value(f, p + i * stride, dim + 1));
  return list;
}

}  // namespace

nlohmann::ordered_json PrivateDevModeFields(const uint8_t* block, size_t size) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  if (size < kPrivateDevModeSize) return fields;
  for (const PrivateDevModeField& f : kPrivateDevModeFields) fields[f.name] = Value(f, block + f.offset, 0);
  return fields;
}

bool IsPrivateDevMode(DWORD signature, size_t size) {
  return signature == kPrivateDevModeSignature && size == kPrivateDevModeSize;
}

}  // namespace kvhost
