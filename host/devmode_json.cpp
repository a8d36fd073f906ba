/*
 * Turns the bytes of a device mode into ordered JSON. DevmodeJson has SplitDevmode find the parts,
 * then passes the public fields to PublicJson and the core driver's part to CoreJson. Plug-in
 * blocks are shown field by field when IsPrivateDevMode knows them, else as hexadecimal. Bytes
 * that cannot be split give only their size and the reason. The printer description is optional
 * and serves only to put names to the core part's selections.
 */
#include "devmode_json.h"

#include <cstdio>
#include <cstring>

#include "platform/devmode.h"
#include "printcore/driver_devmode.h"
#include "wide_text.h"

namespace kvhost {
namespace {

using kv::printcore::CoreDevmodeHeader;
using kv::printcore::DevmodeParts;

std::string Hex32(DWORD v) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", v);
  return text;
}

// Six characters and the terminator fit the 8 bytes, as a WORD has at most four digits.
std::string Hex16(WORD v) {
  char text[8];
  std::snprintf(text, sizeof(text), "0x%04X", v);
  return text;
}

// Four printable characters as text, else the number in hexadecimal.
std::string SignatureText(DWORD v) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    // The lowest byte is the first character: 0x44434241 gives "ABCD". A single unprintable byte
    // turns the whole value into a number, so 0x00434241 gives "0x00434241".
    char c = static_cast<char>((v >> (8 * i)) & 0xFF);
    if (c < 0x20 || c > 0x7E) return Hex32(v);
    s.push_back(c);
  }
  return s;
}

// Two lower-case digits for each byte, the high half first: 0x0A 0xFF gives "0aff".
std::string HexBytes(const uint8_t* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s.push_back(kDigits[p[i] >> 4]);
    s.push_back(kDigits[p[i] & 0xF]);
  }
  return s;
}

struct FieldBit {
  DWORD bit;
  const char* name;
};
// The order here is the order of the names in "fields". A bit without an entry shows up only in
// the hexadecimal dmFields.
constexpr FieldBit kFieldBits[] = {
    {DM_ORIENTATION, "DM_ORIENTATION"},   {DM_PAPERSIZE, "DM_PAPERSIZE"},       {DM_PAPERLENGTH, "DM_PAPERLENGTH"},
    {DM_PAPERWIDTH, "DM_PAPERWIDTH"},     {DM_SCALE, "DM_SCALE"},               {DM_POSITION, "DM_POSITION"},
    {DM_NUP, "DM_NUP"},                   {DM_DISPLAYORIENTATION, "DM_DISPLAYORIENTATION"},
    {DM_COPIES, "DM_COPIES"},             {DM_DEFAULTSOURCE, "DM_DEFAULTSOURCE"}, {DM_PRINTQUALITY, "DM_PRINTQUALITY"},
    {DM_COLOR, "DM_COLOR"},               {DM_DUPLEX, "DM_DUPLEX"},             {DM_YRESOLUTION, "DM_YRESOLUTION"},
    {DM_TTOPTION, "DM_TTOPTION"},         {DM_COLLATE, "DM_COLLATE"},           {DM_FORMNAME, "DM_FORMNAME"},
    {DM_LOGPIXELS, "DM_LOGPIXELS"},       {DM_BITSPERPEL, "DM_BITSPERPEL"},     {DM_PELSWIDTH, "DM_PELSWIDTH"},
    {DM_PELSHEIGHT, "DM_PELSHEIGHT"},     {DM_DISPLAYFLAGS, "DM_DISPLAYFLAGS"}, {DM_DISPLAYFREQUENCY, "DM_DISPLAYFREQUENCY"},
    {DM_ICMMETHOD, "DM_ICMMETHOD"},       {DM_ICMINTENT, "DM_ICMINTENT"},       {DM_MEDIATYPE, "DM_MEDIATYPE"},
    {DM_DITHERTYPE, "DM_DITHERTYPE"},     {DM_PANNINGWIDTH, "DM_PANNINGWIDTH"}, {DM_PANNINGHEIGHT, "DM_PANNINGHEIGHT"},
    {DM_DISPLAYFIXEDOUTPUT, "DM_DISPLAYFIXEDOUTPUT"},
};

// Needs a complete DEVMODEW in memory, whatever its dmSize says, because the members up to
// dmFields are read without a check.
nlohmann::ordered_json PublicJson(const DEVMODEW& dm) {
  nlohmann::ordered_json j;
  j["dmDeviceName"] = Utf8(dm.dmDeviceName, CCHDEVICENAME);
  j["dmSpecVersion"] = Hex16(dm.dmSpecVersion);
  j["dmDriverVersion"] = Hex16(dm.dmDriverVersion);
  j["dmSize"] = dm.dmSize;
  j["dmDriverExtra"] = dm.dmDriverExtra;
  j["dmFields"] = Hex32(dm.dmFields);
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  for (const FieldBit& f : kFieldBits)
    if ((dm.dmFields & f.bit) != 0) names.push_back(f.name);
  j["fields"] = names;
  // Only what lies within dmSize.
#define KV_PUT(name)                                                        \
  if (offsetof(DEVMODEW, name) + sizeof(DEVMODEW::name) <= dm.dmSize) j[#name] = dm.name
  // A field is shown when its last byte lies within dmSize, even if its dmFields bit is clear.
  // dmOrientation takes 2 bytes at offset 76, so it appears from a dmSize of 78 on.
  KV_PUT(dmOrientation);
  KV_PUT(dmPaperSize);
  KV_PUT(dmPaperLength);
  KV_PUT(dmPaperWidth);
  KV_PUT(dmScale);
  KV_PUT(dmCopies);
  KV_PUT(dmDefaultSource);
  KV_PUT(dmPrintQuality);
  KV_PUT(dmColor);
  KV_PUT(dmDuplex);
  KV_PUT(dmYResolution);
  KV_PUT(dmTTOption);
  KV_PUT(dmCollate);
  // The form name is an array of UTF-16 characters, which KV_PUT cannot assign, so it has the same
  // bounds test written out.
  if (offsetof(DEVMODEW, dmFormName) + sizeof(dm.dmFormName) <= dm.dmSize)
    j["dmFormName"] = Utf8(dm.dmFormName, CCHFORMNAME);
  KV_PUT(dmLogPixels);
  KV_PUT(dmBitsPerPel);
  KV_PUT(dmPelsWidth);
  KV_PUT(dmPelsHeight);
  // dmNup shares its storage with dmDisplayFlags, so the value can mean either; dmFields tells
  // which.
  KV_PUT(dmNup);
  KV_PUT(dmDisplayFrequency);
  KV_PUT(dmICMMethod);
  KV_PUT(dmICMIntent);
  KV_PUT(dmMediaType);
  KV_PUT(dmDitherType);
  KV_PUT(dmReserved1);
  KV_PUT(dmReserved2);
  KV_PUT(dmPanningWidth);
  KV_PUT(dmPanningHeight);
#undef KV_PUT
  return j;
}

// The core part is a header, a 16-bit count and that many 16-bit option indices. The caller makes
// sure that parts.core is not null.
nlohmann::ordered_json CoreJson(const DevmodeParts& parts, const kv::printcore::PrinterDescription* desc) {
  CoreDevmodeHeader h;
  std::memcpy(&h, parts.core, sizeof(h));
  nlohmann::ordered_json j;
  j["signature"] = SignatureText(h.dwSignature);
  j["version"] = Hex16(h.wVersion);
  j["size"] = h.wSize;
  j["pagesPerSheet"] = h.wPagesPerSheet;
  j["pageOrder"] = h.wPageOrder;
  j["advancedPrinting"] = h.wAdvancedPrinting;
  j["halftoning"] = h.wHalftoning;
  j["printOptimizations"] = h.wPrintOptimizations;
  const auto* sel = reinterpret_cast<const uint8_t*>(parts.core) + sizeof(CoreDevmodeHeader);
  // The subtraction is unsigned, so it relies on a core part at least as long as its header; a
  // shorter one would wrap to a huge room.
  size_t room = parts.coreSize - sizeof(CoreDevmodeHeader);
  if (room < 2) return j;
  // Put together from bytes, low byte first, so the data needs no alignment: 03 00 is 3.
  size_t count = static_cast<size_t>(sel[0] | (sel[1] << 8));
  // A stored count cannot lead past the part: with a room of 8 bytes, 2 go to the count and at
  // most 3 indices fit, so a count of 5 becomes 3.
  count = std::min(count, (room - 2) / 2);
  std::vector<const kv::printcore::Feature*> features;
  if (desc != nullptr)
    for (const auto& f : desc->features)
      if (kv::printcore::InScope(f, kv::printcore::Scope::Document)) features.push_back(&f);
  // Selections are matched to the document features by position alone, so names are used only when
  // both numbers agree. Otherwise the bare indices are listed in an array.
  nlohmann::ordered_json selections = features.size() == count ? nlohmann::ordered_json::object() : nlohmann::ordered_json::array();
  for (size_t i = 0; i < count; ++i) {
    // Index i starts 2 bytes after the count's first byte plus 2 for each earlier index: i = 1
    // reads bytes 4 and 5.
    size_t index = static_cast<size_t>(sel[2 + 2 * i] | (sel[3 + 2 * i] << 8));
    if (selections.is_array()) {
      selections.push_back(index);
    } else {
      const auto& f = *features[i];
      // An index beyond the feature's options is shown as the number itself.
      selections[f.keyword] = index < f.options.size() ? nlohmann::ordered_json(f.options[index].keyword) : nlohmann::ordered_json(index);
    }
  }
  j["selections"] = selections;
  return j;
}

}  // namespace

nlohmann::ordered_json DevmodeJson(const uint8_t* bytes, size_t size, const kv::printcore::PrinterDescription* desc) {
  nlohmann::ordered_json j;
  j["size"] = size;
  const auto* dm = reinterpret_cast<const DEVMODEW*>(bytes);
  DevmodeParts parts;
  std::string why;
  // The parts are used only after a successful split, as the offsets and sizes below are taken
  // from them without another check.
  if (!kv::printcore::SplitDevmode(dm, size, parts, &why)) {
    j["error"] = why;
    return j;
  }
  // A public part shorter than the record is shown from a zero-filled copy.
  DEVMODEW pub{};
  // The smaller size bounds the copy on both sides: a public part of 100 bytes leaves the rest of
  // the record zero, and a longer one is cut to the record.
  std::memcpy(&pub, bytes, std::min<size_t>(parts.publicSize, sizeof(pub)));
  j["public"] = PublicJson(pub);
  // Without a core part the driver's bytes have no known layout, so they are shown raw and the
  // keys "core" and "plugins" are left out.
  if (parts.core == nullptr) {
    j["private"] = HexBytes(bytes + parts.publicSize, parts.driverExtra);
    return j;
  }
  j["core"] = CoreJson(parts, desc);
  nlohmann::ordered_json plugins = nlohmann::ordered_json::array();
  // Block offsets count from the start of the device mode, not from the core part.
  for (const auto& b : parts.blocks) {
    nlohmann::ordered_json p;
    p["offset"] = b.offset;
    p["size"] = b.size;
    p["signature"] = SignatureText(b.signature);
    p["version"] = Hex32(b.version);
    if (IsPrivateDevMode(b.signature, b.size))
      p["fields"] = PrivateDevModeFields(bytes + b.offset, b.size);
    else
      p["bytes"] = HexBytes(bytes + b.offset, b.size);
    plugins.push_back(p);
  }
  j["plugins"] = plugins;
  return j;
}

}  // namespace kvhost
