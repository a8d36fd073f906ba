// kvhost caps NAME CAPABILITY: what DeviceCapabilitiesW answers for the printer, as JSON.
#include <cstring>

#include "platform/devmode.h"
#include "platform/lasterror.h"
#include "platform/winspool_driver.h"
#include "printer_access.h"
#include "wide_text.h"

namespace kvhost {
namespace {

// How the entries of a capability are laid out.
enum class Kind { Number, Words, Dwords, Names, Points, Pairs, Extent };

// Either a row of the table below or a bare number made up by Find. In the second case name is
// null, so it must be tested before use. chars counts 16-bit units and matters only for
// Kind::Names.
struct Capability {
  const char* name;
  WORD id;
  Kind kind;
  size_t chars = 0;  // of each name slot
};

// The kind decides how RunCaps asks. Number and Extent are answered by the return value alone; the
// others need a second call with a buffer. Name slots have a fixed width: a bin name of 24 units
// takes 48 bytes, a paper name of 64 units takes 128.
const Capability kCapabilities[] = {
    {"DC_FIELDS", DC_FIELDS, Kind::Number},
    {"DC_PAPERS", DC_PAPERS, Kind::Words},
    {"DC_PAPERSIZE", DC_PAPERSIZE, Kind::Points},
    {"DC_MINEXTENT", DC_MINEXTENT, Kind::Extent},
    {"DC_MAXEXTENT", DC_MAXEXTENT, Kind::Extent},
    {"DC_BINS", DC_BINS, Kind::Words},
    {"DC_DUPLEX", DC_DUPLEX, Kind::Number},
    {"DC_SIZE", DC_SIZE, Kind::Number},
    {"DC_EXTRA", DC_EXTRA, Kind::Number},
    {"DC_VERSION", DC_VERSION, Kind::Number},
    {"DC_DRIVER", DC_DRIVER, Kind::Number},
    {"DC_BINNAMES", DC_BINNAMES, Kind::Names, 24},
    {"DC_ENUMRESOLUTIONS", DC_ENUMRESOLUTIONS, Kind::Pairs},
    {"DC_FILEDEPENDENCIES", DC_FILEDEPENDENCIES, Kind::Names, 64},
    {"DC_TRUETYPE", DC_TRUETYPE, Kind::Number},
    {"DC_PAPERNAMES", DC_PAPERNAMES, Kind::Names, 64},
    {"DC_ORIENTATION", DC_ORIENTATION, Kind::Number},
    {"DC_COPIES", DC_COPIES, Kind::Number},
    {"DC_BINADJUST", DC_BINADJUST, Kind::Number},
    {"DC_EMF_COMPLIANT", DC_EMF_COMPLIANT, Kind::Number},
    {"DC_DATATYPE_PRODUCED", DC_DATATYPE_PRODUCED, Kind::Number},
    {"DC_COLLATE", DC_COLLATE, Kind::Number},
    {"DC_MANUFACTURER", DC_MANUFACTURER, Kind::Number},
    {"DC_MODEL", DC_MODEL, Kind::Number},
    {"DC_PERSONALITY", DC_PERSONALITY, Kind::Names, 32},
    {"DC_PRINTRATE", DC_PRINTRATE, Kind::Number},
    {"DC_PRINTRATEUNIT", DC_PRINTRATEUNIT, Kind::Number},
    {"DC_PRINTERMEM", DC_PRINTERMEM, Kind::Number},
    {"DC_MEDIAREADY", DC_MEDIAREADY, Kind::Names, 64},
    {"DC_STAPLE", DC_STAPLE, Kind::Number},
    {"DC_PRINTRATEPPM", DC_PRINTRATEPPM, Kind::Number},
    {"DC_COLORDEVICE", DC_COLORDEVICE, Kind::Number},
    {"DC_NUP", DC_NUP, Kind::Dwords},
    {"DC_MEDIATYPENAMES", DC_MEDIATYPENAMES, Kind::Names, 64},
    {"DC_MEDIATYPES", DC_MEDIATYPES, Kind::Dwords},
};

// By name (any case) or by number; a number not in the table is asked as a plain number.
Capability Find(const std::string& text) {
  std::string upper;
  // Only ASCII letters are raised, whatever the locale, so "dc_bins" finds DC_BINS.
  for (char c : text) upper.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  for (const Capability& c : kCapabilities)
    if (upper == c.name) return c;
  char* end = nullptr;
  // Base 0 takes decimal, hexadecimal with 0x and octal with a leading 0: "0x10" is 16, "010" is
  // 8.
  unsigned long n = text.empty() ? 0 : std::strtoul(text.c_str(), &end, 0);
  // The empty text is tested first because end is still null then. Anything left behind the digits
  // is refused, and so is 65536, since an id must fit in a WORD.
  if (text.empty() || *end != 0 || n > 0xFFFF) throw UsageError("unknown capability '" + text + "'");
  // The number of a known capability gets that row's layout, so "2" answers just like "DC_PAPERS".
  for (const Capability& c : kCapabilities)
    if (c.id == n) return c;
  return {nullptr, static_cast<WORD>(n), Kind::Number};
}

// Bytes of one entry in the output buffer; 0 means that the capability fills no buffer, which
// RunCaps uses to stop after the first call.
size_t EntryBytes(const Capability& c) {
  switch (c.kind) {
    case Kind::Words:
      return sizeof(WORD);
    case Kind::Dwords:
      return sizeof(DWORD);
    case Kind::Names:
      return c.chars * sizeof(WCHAR);
    case Kind::Points:
    case Kind::Pairs:
      return 2 * sizeof(LONG);
    default:
      return 0;
  }
}

// Needs at least count times EntryBytes(c) bytes in out. The values are lifted out with memcpy
// because the byte buffer promises no alignment or type.
nlohmann::ordered_json Entries(const Capability& c, const std::vector<uint8_t>& out, size_t count) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = out.data() + i * EntryBytes(c);
    switch (c.kind) {
      case Kind::Words: {
        WORD v;
        std::memcpy(&v, p, sizeof(v));
        list.push_back(v);
        break;
      }
      case Kind::Dwords: {
        DWORD v;
        std::memcpy(&v, p, sizeof(v));
        list.push_back(v);
        break;
      }
      case Kind::Names: {
        std::u16string name;
        // A name that fills its whole slot has no terminator, so the slot width ends the loop as
        // well.
        for (size_t k = 0; k < c.chars; ++k) {
          WCHAR ch;
          std::memcpy(&ch, p + k * sizeof(WCHAR), sizeof(ch));
          if (ch == 0) break;
          name.push_back(ch);
        }
        list.push_back(Utf8(name));
        break;
      }
      case Kind::Points:
      case Kind::Pairs: {
        LONG xy[2];
        std::memcpy(xy, p, sizeof(xy));
        list.push_back(nlohmann::ordered_json{{"x", xy[0]}, {"y", xy[1]}});
        break;
      }
      default:
        break;
    }
  }
  return list;
}

int RunCaps(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (parsed.positional.size() < 2) throw UsageError("missing NAME or CAPABILITY");
  if (parsed.positional.size() > 2) throw UsageError("unexpected argument '" + parsed.positional[2] + "'");
  // Resolved before UseState, so that a mistyped capability is reported without creating the state
  // directory.
  const Capability cap = Find(parsed.positional[1]);
  ctx.UseState();
  { OpenedPrinter exists(parsed.positional[0]); }
  const std::u16string device = ToUtf16(parsed.positional[0]);
  std::string label = cap.name != nullptr ? cap.name : std::to_string(cap.id);

  // Without a buffer the call returns the value itself or the number of entries, depending on the
  // capability.
  int count = DeviceCapabilitiesW(device.c_str(), nullptr, cap.id, nullptr, nullptr);
  if (count == -1)
    throw CommandError("DeviceCapabilities for " + label + " answers -1 (error " + std::to_string(GetLastError()) + ")");
  nlohmann::ordered_json j;
  j["printer"] = parsed.positional[0];
  if (cap.name != nullptr) j["capability"] = cap.name;
  j["id"] = cap.id;
  const size_t entry = EntryBytes(cap);
  // A list capability with nothing to list also ends here, with its result and an empty "entries"
  // array, so readers of the JSON still find that key.
  if (entry == 0 || count <= 0) {
    j["result"] = count;
    // An extent packs x into the low word and y into the high one: 0x0B9A0834 gives x 2100 and y
    // 2970.
    if (cap.kind == Kind::Extent) j["extent"] = {{"x", LOWORD(count)}, {"y", HIWORD(count)}};
    if (entry != 0) j["entries"] = nlohmann::ordered_json::array();
    PrintJson(ctx, j);
    return 0;
  }
  // As an application does: a buffer of exactly the entries counted.
  std::vector<uint8_t> out(static_cast<size_t>(count) * entry, 0);
  int result = DeviceCapabilitiesW(device.c_str(), nullptr, cap.id, reinterpret_cast<LPWSTR>(out.data()), nullptr);
  if (result == -1)
    throw CommandError("DeviceCapabilities for " + label + " answers -1 (error " + std::to_string(GetLastError()) + ")");
  j["result"] = result;
  // The smaller count wins: a larger second answer must not lead past the buffer, and a smaller
  // one leaves out slots that were not filled.
  j["entries"] = Entries(cap, out, std::min<size_t>(static_cast<size_t>(result), static_cast<size_t>(count)));
  PrintJson(ctx, j);
  return 0;
}

KV_HOST_COMMAND("caps", "NAME CAPABILITY",
                "what DeviceCapabilities answers (DC_BINNAMES, ... or a number), as JSON", RunCaps);

}  // namespace
}  // namespace kvhost
