// The core driver's answers to DeviceCapabilities, from the printer description and the
// settings of the device mode asked about.
#include <algorithm>
#include <cstring>

#include "platform/lasterror.h"
#include "platform/winspool_driver.h"
#include "printcore/driver_devmode.h"
#include "printcore/printer_driver.h"

namespace kv::printcore {

namespace {

// Slot widths of the name lists, in characters (the terminator included).
constexpr size_t kPaperNameChars = 64;
// The width is part of the interface: callers step through the name buffer in slots of this size,
// so changing it would misplace every name after the first.
constexpr size_t kBinNameChars = 24;
constexpr size_t kMediaNameChars = 64;

// A resource name whose string is not found becomes an empty text instead of being dropped, so the
// entry keeps its place in a name list.
std::u16string NameText(const DisplayName& n) {
  if (!n.IsResource()) return n.text;
  const char16_t* s = CoreString(n.resourceId);
  return s != nullptr ? s : u"";
}

// Either sign is enough: the user-defined paper id or a stated minimum size. Only paper options
// are meant to be asked, because ids of other features have their own numbering.
bool IsCustom(const Option& o) { return o.optionId == DMPAPER_USER || o.minSize.has_value(); }

// The installed options of a standard feature, in description order.
std::vector<const Option*> Installed(const PrinterDescription& desc, const Settings& s, const char* keyword,
                                     bool withCustom = true) {
  // A feature the description lacks gives an empty list, which the list capabilities report as a
  // count of 0. IsCustom is consulted only when withCustom is false, so bins and media types never
  // reach it.
  std::vector<const Option*> out;
  int f = desc.FindFeature(keyword);
  if (f < 0) return out;
  const Feature& feat = desc.features[static_cast<size_t>(f)];
  for (size_t o = 0; o < feat.options.size(); ++o)
    if (IsInstalled(desc, s, f, static_cast<int>(o)) && (withCustom || !IsCustom(feat.options[o])))
      out.push_back(&feat.options[o]);
  return out;
}

// Writes each name into a slot of `chars` characters, cut to leave room for the terminator.
DWORD Names(const std::vector<std::u16string>& names, size_t chars, void* output) {
  // With a null output only the count is returned, which lets a caller size its buffer before
  // asking again.
  if (output != nullptr) {
    auto* out = static_cast<WCHAR*>(output);
    for (size_t i = 0; i < names.size(); ++i) {
      WCHAR* slot = out + i * chars;
      // Clearing the whole slot first supplies the terminator and leaves no old buffer contents
      // behind a short name. In a 24-character slot a 30-character name is cut to 23 characters
      // and the last one stays zero.
      std::memset(slot, 0, chars * sizeof(WCHAR));
      size_t n = std::min(names[i].size(), chars - 1);
      std::memcpy(slot, names[i].data(), n * sizeof(WCHAR));
    }
  }
  return static_cast<DWORD>(names.size());
}

// The element type fixes the layout the caller reads, as the values are copied bytewise: WORD for
// paper and bin ids, DWORD for media types, POINT for paper sizes. The result counts elements, not
// bytes.
template <typename T>
DWORD Values(const std::vector<T>& values, void* output) {
  if (output != nullptr && !values.empty()) std::memcpy(output, values.data(), values.size() * sizeof(T));
  return static_cast<DWORD>(values.size());
}

// The result reads as -1 to a caller of DeviceCapabilities, which sets it apart from a valid
// answer of 0.
DWORD Unsupported() {
  SetLastError(ERROR_NOT_SUPPORTED);
  return GDI_ERROR;
}

// Finds the smallest or largest paper extent among the installed sizes. Width and length are
// compared separately, so the answer need not be the size of a real paper: 2100 x 2970 and 1000 x
// 4000 give a largest extent of 2100 x 4000. A custom size contributes its own limit for the
// direction asked.
DWORD Extent(const PrinterDescription& desc, const Settings& s, bool largest) {
  int32_t w = 0, l = 0;
  bool any = false;
  for (const Option* o : Installed(desc, s, "PaperSize")) {
    std::optional<Pair> size = IsCustom(*o) ? (largest ? o->maxSize : o->minSize) : o->pageDimensions;
    // A size without the dimension needed is left out, as counting it as zero would pull the
    // smallest extent down to 0.
    if (!size) continue;
    int32_t x = MasterToTenthsMm(size->x, desc.masterUnits.x);
    int32_t y = MasterToTenthsMm(size->y, desc.masterUnits.y);
    if (!any) {
      w = x;
      l = y;
      any = true;
    } else if (largest) {
      w = std::max(w, x);
      l = std::max(l, y);
    } else {
      w = std::min(w, x);
      l = std::min(l, y);
    }
  }
  if (!any) return Unsupported();
  // Width goes into the low word and length into the high word, both in tenths of a millimetre.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(w), static_cast<WORD>(l)));
}

}  // namespace

// The device-mode fields come straight from dm, while the lists come from the description,
// filtered by what s has installed. Both must therefore describe the same device mode.
DWORD CoreCapability(const CoreDriver& core, const Settings& s, const DEVMODEW& dm, WORD capability, void* output) {
  const PrinterDescription& desc = core.description();
  switch (capability) {
    case DC_FIELDS:
      return dm.dmFields;
    case DC_SIZE:
      return dm.dmSize;
    case DC_EXTRA:
      return dm.dmDriverExtra;
    case DC_DRIVER:
      return dm.dmDriverVersion;
    case DC_VERSION:
      return dm.dmSpecVersion;
    case DC_COPIES:
      return static_cast<DWORD>(desc.maxCopies);
    case DC_COLLATE:
      return desc.Find("Collate") != nullptr ? 1 : 0;

    case DC_PAPERS: {
      std::vector<WORD> ids;
      // Ids, names and sizes of papers use the same filter without custom sizes. Callers pair the
      // three lists by position, so a change to the filter must be made in all three cases.
      for (const Option* o : Installed(desc, s, "PaperSize", false)) ids.push_back(static_cast<WORD>(o->optionId));
      return Values(ids, output);
    }
    case DC_PAPERNAMES: {
      std::vector<std::u16string> names;
      for (const Option* o : Installed(desc, s, "PaperSize", false)) names.push_back(NameText(o->name));
      return Names(names, kPaperNameChars, output);
    }
    case DC_PAPERSIZE: {
      std::vector<POINT> sizes;
      for (const Option* o : Installed(desc, s, "PaperSize", false)) {
        // A paper without dimensions is reported as 0 x 0 and not skipped, because skipping it
        // would shift the later sizes against their ids and names.
        POINT p{};
        if (o->pageDimensions) {
          p.x = MasterToTenthsMm(o->pageDimensions->x, desc.masterUnits.x);
          p.y = MasterToTenthsMm(o->pageDimensions->y, desc.masterUnits.y);
        }
        sizes.push_back(p);
      }
      return Values(sizes, output);
    }
    case DC_MINEXTENT:
      return Extent(desc, s, false);
    case DC_MAXEXTENT:
      return Extent(desc, s, true);

    case DC_BINS: {
      std::vector<WORD> ids;
      for (const Option* o : Installed(desc, s, "InputBin")) ids.push_back(static_cast<WORD>(o->optionId));
      return Values(ids, output);
    }
    case DC_BINNAMES: {
      std::vector<std::u16string> names;
      for (const Option* o : Installed(desc, s, "InputBin")) names.push_back(NameText(o->name));
      return Names(names, kBinNameChars, output);
    }
    case DC_MEDIATYPES: {
      std::vector<DWORD> ids;
      for (const Option* o : Installed(desc, s, "MediaType")) ids.push_back(static_cast<DWORD>(o->optionId));
      return Values(ids, output);
    }
    case DC_MEDIATYPENAMES: {
      std::vector<std::u16string> names;
      for (const Option* o : Installed(desc, s, "MediaType")) names.push_back(NameText(o->name));
      return Names(names, kMediaNameChars, output);
    }
    case DC_MEDIAREADY: {
      // The papers assigned to the installed trays, each once.
      std::vector<std::u16string> names;
      int bins = desc.FindFeature("InputBin");
      int paper = desc.FindFeature("PaperSize");
      if (bins >= 0 && paper >= 0) {
        const Feature& p = desc.features[static_cast<size_t>(paper)];
        const auto& trays = s.TrayForms();
        for (size_t t = 0; t < trays.size(); ++t) {
          // The position in the tray list is also the InputBin option index. Trays that are not
          // installed, have no paper (a negative index) or hold an index beyond the paper options
          // are passed over.
          if (!IsInstalled(desc, s, bins, static_cast<int>(t)) || trays[t] < 0 ||
              static_cast<size_t>(trays[t]) >= p.options.size())
            continue;
          std::u16string name = NameText(p.options[static_cast<size_t>(trays[t])].name);
          // Duplicates are found by display text, so two different paper options with the same
          // name appear once.
          if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
      }
      return Names(names, kPaperNameChars, output);
    }

    case DC_ENUMRESOLUTIONS: {
      std::vector<LONG> pairs;
      for (const Option* o : Installed(desc, s, "Resolution"))
        if (o->dpi) {
          pairs.push_back(o->dpi->x);
          pairs.push_back(o->dpi->y);
        }
      // The count returned by Values is ignored because it counts single numbers. 600 x 600 and
      // 1200 x 600 write four LONGs, but the answer is 2 resolutions.
      Values(pairs, output);
      return static_cast<DWORD>(pairs.size() / 2);
    }
    case DC_DUPLEX: {
      // Two-sided printing that the printer settings allow.
      int f = desc.FindFeature("Duplex");
      if (f < 0) return 0;
      const Feature& feat = desc.features[static_cast<size_t>(f)];
      // Only printer-scope selections may rule an option out here. A document selection that
      // conflicts with duplex does not hide the ability, since the user can still change it.
      for (size_t o = 0; o < feat.options.size(); ++o)
        if (DuplexOf(feat.options[o]) != DMDUP_SIMPLEX && IsInstalled(desc, s, f, static_cast<int>(o)) &&
            !core.constraints().IsConstrained(s.Selected(), {f, static_cast<int>(o)}, Scope::Printer))
          return 1;
      return 0;
    }
    case DC_COLORDEVICE: {
      for (const Option* o : Installed(desc, s, "ColorMode"))
        if (ColorOf(*o) == DMCOLOR_COLOR) return 1;
      return 0;
    }
    case DC_ORIENTATION: {
      // How landscape turns portrait: counterclockwise by 90 or by 270 degrees.
      for (const Option* o : Installed(desc, s, "Orientation")) {
        // The keyword is tested before the general landscape check so that this option is not
        // answered as 90. The first installed landscape option in description order decides, and a
        // printer without one gives 0.
        if (KeywordEquals(o->keyword, "LANDSCAPE_CC270")) return 270;
        if (OrientationOf(*o) == DMORIENT_LANDSCAPE) return 90;
      }
      return 0;
    }
    case DC_TRUETYPE:
      return DCTT_DOWNLOAD | DCTT_SUBDEV;
    case DC_NUP: {
      // The order matches the option positions of DocumentValues::pagesPerSheet, where position 2
      // stands for 4 pages, so the two must change together.
      static const std::vector<DWORD> kPages{1, 2, 4, 6, 9, 16};
      return Values(kPages, output);
    }
    case DC_STAPLE:
      return (desc.Find("Stapling") != nullptr || desc.Find("StapleLocation") != nullptr) ? 1 : 0;
    case DC_PERSONALITY:
      return 0;
    case DC_PRINTRATE:
      return static_cast<DWORD>(desc.printRate);
    case DC_PRINTRATEUNIT: {
      static const std::pair<const char*, DWORD> kUnits[] = {
          {"PPM", PRINTRATEUNIT_PPM}, {"CPS", PRINTRATEUNIT_CPS}, {"LPM", PRINTRATEUNIT_LPM}, {"IPM", PRINTRATEUNIT_IPM}};
      for (const auto& [name, value] : kUnits)
        if (KeywordEquals(desc.printRateUnit, name)) return value;
      return 0;
    }
    case DC_PRINTRATEPPM:
      // Rates in another unit are not converted: 30 IPM gives 0 here, and the caller has to use
      // the rate together with its unit.
      return KeywordEquals(desc.printRateUnit, "PPM") ? static_cast<DWORD>(desc.printRate) : 0;
    case DC_PRINTERMEM: {
      // The installed memory, from the memory feature's option ("128MB"), in kilobytes.
      int f = desc.FindFeature("Memory");
      if (f < 0) return Unsupported();
      const std::string& k = desc.features[static_cast<size_t>(f)].options[static_cast<size_t>(s.Get(f))].keyword;
      // Reads the leading digits of the keyword. "128MB" gives mb = 128 with i at 3, the rest "MB"
      // matches, and the answer is 128 * 1024 = 131072.
      DWORD mb = 0;
      size_t i = 0;
      while (i < k.size() && k[i] >= '0' && k[i] <= '9' && mb < 1000000) mb = mb * 10 + static_cast<DWORD>(k[i++] - '0');
      // A keyword without digits or with another suffix is unsupported. A number too long for the
      // digit limit ends here too, because the digits left over do not match "MB".
      if (i == 0 || !KeywordEquals(std::string_view(k).substr(i), "MB")) return Unsupported();
      return mb * 1024;
    }
    default:
      return Unsupported();
  }
}

}  // namespace kv::printcore
