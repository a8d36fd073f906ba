/*
 * Converts between Settings, which hold one chosen option per feature plus plain document values,
 * and a DEVMODEW laid out as a public part, a core part and then plug-in blocks. Writing derives
 * the public fields from the chosen options and stores the option list itself in the core part.
 * Reading first splits the buffer by its own size fields, then applies the core part and lays the
 * public fields over it, so a public field decides where both speak. A public value is matched
 * against installed options only, and one that matches nothing leaves the setting as it was.
 */
#include "printcore/driver_devmode.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace kv::printcore {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && KeywordEquals(s.substr(0, prefix.size()), prefix);
}

// Gives an empty string for a resource id that CoreString doesn't know, so callers need no null
// check.
std::u16string NameText(const DisplayName& n) {
  if (!n.IsResource()) return n.text;
  const char16_t* s = CoreString(n.resourceId);
  return s != nullptr ? s : u"";
}

// Case-insensitive comparison of form names (ASCII letters only, as form names are).
bool FormNameEquals(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - u'a' + u'A');
    if (x != y) return false;
  }
  return true;
}

// The first installed option of a feature that satisfies `match`, or -1.
template <typename Match>
int FindInstalled(const PrinterDescription& desc, const Settings& settings, int feature, Match match) {
  // The feature index is used unchecked, so callers test the result of FindFeature first.
  const Feature& f = desc.features[static_cast<size_t>(feature)];
  for (size_t o = 0; o < f.options.size(); ++o)
    if (match(f.options[o]) && IsInstalled(desc, settings, feature, static_cast<int>(o))) return static_cast<int>(o);
  return -1;
}

// Takes the -1 of a failed search for either index and then keeps the current selection.
void SelectIf(Settings& settings, int feature, int option) {
  if (feature >= 0 && option >= 0) settings.Set(feature, option);
}

// A field counts when its bit is set and it lies within dmSize.
#define KV_HAS(dm, bit, name) HasPublicField((dm), (bit), offsetof(DEVMODEW, name), sizeof(DEVMODEW::name))

// A minimum size marks an option as custom even when its id isn't DMPAPER_USER.
bool IsCustom(const Option& o) { return o.optionId == DMPAPER_USER || o.minSize.has_value(); }

}  // namespace

// Bytes taken by the header, a 2-byte count and 2 bytes for each document feature, rounded up to a
// multiple of 4: a sum of 42 becomes 44. WriteCorePart fills exactly this many, and ReadCorePart
// and StoreSettingsInDevmode reject any other size.
size_t CorePartSize(const PrinterDescription& desc) {
  size_t n = 0;
  for (const Feature& f : desc.features)
    if (InScope(f, Scope::Document)) ++n;
  size_t size = sizeof(CoreDevmodeHeader) + 2 + 2 * n;
  return (size + 3) & ~static_cast<size_t>(3);
}

// An inch is 254 tenths of a millimetre, so 10200 units at 1200 to the inch give 10200 * 254 /
// 1200 = 2159. The product is taken in 64 bits because it can pass the 32-bit range before the
// division.
int32_t MasterToTenthsMm(int32_t units, int32_t masterUnits) {
  if (masterUnits <= 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(units) * 254 / masterUnits);
}

// Both conversions cut off the fraction, so a round trip may lose a unit: at 1200 to the inch, 100
// units become 21 tenths, and those come back as 99.
int32_t TenthsMmToMaster(int32_t tenths, int32_t masterUnits) {
  return static_cast<int32_t>(static_cast<int64_t>(tenths) * masterUnits / 254);
}

// Works by prefix, so a keyword that continues after LANDSCAPE counts as landscape too; anything
// else is portrait.
SHORT OrientationOf(const Option& o) {
  return StartsWith(o.keyword, "LANDSCAPE") ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

SHORT DuplexOf(const Option& o) {
  if (KeywordEquals(o.keyword, "VERTICAL")) return DMDUP_VERTICAL;
  if (KeywordEquals(o.keyword, "HORIZONTAL")) return DMDUP_HORIZONTAL;
  return DMDUP_SIMPLEX;
}

// Colour is the fallback: a keyword without one of these prefixes counts as a colour mode.
SHORT ColorOf(const Option& o) {
  if (StartsWith(o.keyword, "Mono") || StartsWith(o.keyword, "Gray") || StartsWith(o.keyword, "Grey") ||
      StartsWith(o.keyword, "Black"))
    return DMCOLOR_MONOCHROME;
  return DMCOLOR_COLOR;
}

// Two switches can rule an option out, the feature's own and the option's. An index below 0 means
// that there is no such switch.
bool IsInstalled(const PrinterDescription& desc, const Settings& settings, int feature, int option) {
  const Feature& f = desc.features[static_cast<size_t>(feature)];
  // With the whole feature not installed, its default option still passes this test, so the
  // feature keeps one option that can be selected.
  if (f.installSwitch >= 0 && settings.Get(f.installSwitch) != kInstalled && option != f.defaultOption) return false;
  int sw = f.options[static_cast<size_t>(option)].installSwitch;
  return sw < 0 || settings.Get(sw) == kInstalled;
}

SHORT TrueTypeToPublic(int32_t value) { return value == 1 ? DMTT_DOWNLOAD : DMTT_SUBDEV; }

// The second test matters for a caller with a shorter DEVMODEW: a bit may be set for a field that
// lies past dmSize, where private data begins.
bool HasPublicField(const DEVMODEW& dm, DWORD bit, size_t offset, size_t size) {
  return (dm.dmFields & bit) != 0 && offset + size <= dm.dmSize;
}

// Finds the parts without copying them, so parts.core points into the caller's buffer and lives no
// longer than it. On failure parts stays empty. Success with a null core means that only the
// public part can be used.
bool SplitDevmode(const DEVMODEW* dm, size_t available, DevmodeParts& parts, std::string* why) {
  parts = DevmodeParts{};
  auto fail = [&](const char* text) {
    if (why != nullptr) *why = text;
    return false;
  };
  if (dm == nullptr) return fail("no device mode");
  // dmSize and dmDriverExtra lie before dmFields, so this much must be there before either is
  // read.
  if (available < offsetof(DEVMODEW, dmFields) + sizeof(DWORD)) return fail("the device mode is too small");
  if (dm->dmSize < kMinPublicSize) return fail("dmSize is below the smallest public part");
  // Both sizes are 16-bit values added as size_t, so the sum can't wrap.
  size_t total = static_cast<size_t>(dm->dmSize) + dm->dmDriverExtra;
  if (total > available) return fail("dmSize and dmDriverExtra run past the device mode");
  parts.publicSize = dm->dmSize;
  parts.driverExtra = dm->dmDriverExtra;

  const auto* base = reinterpret_cast<const uint8_t*>(dm);
  size_t at = parts.publicSize;
  size_t end = total;
  if (end - at < sizeof(CoreDevmodeHeader)) return true;
  const auto* core = reinterpret_cast<const CoreDevmodeHeader*>(base + at);
  if (core->dwSignature != kCoreDevmodeSignature || core->wSize < sizeof(CoreDevmodeHeader) ||
      core->wSize > end - at)
    return true;  // another driver's private data: only the public part counts
  parts.core = core;
  parts.coreSize = core->wSize;
  at += core->wSize;
  // Each accepted block is at least a header long, so the loop moves forward and ends. A block
  // whose size is too small or runs past the end stops the walk, and the blocks found before it
  // are kept.
  while (end - at >= sizeof(OEM_DMEXTRAHEADER)) {
    OEM_DMEXTRAHEADER h;
    // Copied out because a block may start at an address that isn't aligned for the header.
    std::memcpy(&h, base + at, sizeof(h));
    if (h.dwSize < sizeof(OEM_DMEXTRAHEADER) || h.dwSize > end - at) break;
    parts.blocks.push_back({at, h.dwSize, h.dwSignature, h.dwVersion});
    at += h.dwSize;
  }
  return true;
}

// Copies, scale, the TrueType option and pages per sheet need no feature in the description; the
// other bits appear only with the feature that backs them.
DWORD SupportedFields(const PrinterDescription& desc) {
  DWORD fields = DM_COPIES | DM_SCALE | DM_TTOPTION | DM_NUP;
  if (desc.Find("Orientation")) fields |= DM_ORIENTATION;
  if (desc.Find("PaperSize")) fields |= DM_PAPERSIZE | DM_FORMNAME | DM_PAPERWIDTH | DM_PAPERLENGTH;
  if (desc.Find("InputBin")) fields |= DM_DEFAULTSOURCE;
  if (desc.Find("Resolution")) fields |= DM_PRINTQUALITY | DM_YRESOLUTION;
  if (desc.Find("ColorMode")) fields |= DM_COLOR | DM_ICMMETHOD | DM_ICMINTENT;
  if (desc.Find("Duplex")) fields |= DM_DUPLEX;
  if (desc.Find("Collate")) fields |= DM_COLLATE;
  if (desc.Find("MediaType")) fields |= DM_MEDIATYPE;
  return fields;
}

void WritePublicPart(const PrinterDescription& desc, const Settings& settings, const std::u16string& deviceName,
                     WORD driverExtra, DEVMODEW& dm) {
  // Clearing first also ends both names: at most 31 of their 32 characters are copied below, so
  // the last one stays zero.
  std::memset(&dm, 0, sizeof(dm));
  size_t n = std::min<size_t>(deviceName.size(), CCHDEVICENAME - 1);
  std::memcpy(dm.dmDeviceName, deviceName.data(), n * sizeof(WCHAR));
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmDriverVersion = kCoreDriverVersion;
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmDriverExtra = driverExtra;
  dm.dmFields = SupportedFields(desc);

  // Null when the description lacks the feature; the matching fields then stay zero, and
  // SupportedFields leaves their bits out.
  auto selected = [&](const char* keyword) -> const Option* {
    int f = desc.FindFeature(keyword);
    if (f < 0) return nullptr;
    return &desc.features[static_cast<size_t>(f)].options[static_cast<size_t>(settings.Get(f))];
  };
  const DocumentValues& v = settings.Values();
  if (const Option* o = selected("Orientation")) dm.dmOrientation = OrientationOf(*o);
  if (const Option* o = selected("PaperSize")) {
    dm.dmPaperSize = static_cast<SHORT>(o->optionId);
    std::u16string name = NameText(o->name);
    size_t len = std::min<size_t>(name.size(), CCHFORMNAME - 1);
    std::memcpy(dm.dmFormName, name.data(), len * sizeof(WCHAR));
    int32_t w = 0, l = 0;
    if (IsCustom(*o)) {
      w = v.customWidth;
      l = v.customLength;
      // One missing side is enough to replace both with the minimum size, so the pair written
      // comes from a single source.
      if ((w == 0 || l == 0) && o->minSize) {
        w = MasterToTenthsMm(o->minSize->x, desc.masterUnits.x);
        l = MasterToTenthsMm(o->minSize->y, desc.masterUnits.y);
      }
    } else if (o->pageDimensions) {
      w = MasterToTenthsMm(o->pageDimensions->x, desc.masterUnits.x);
      l = MasterToTenthsMm(o->pageDimensions->y, desc.masterUnits.y);
    }
    // The fields are 16-bit and signed, so a longer side is held at 32767 tenths of a millimetre
    // rather than turning negative.
    dm.dmPaperWidth = static_cast<SHORT>(std::clamp<int32_t>(w, 0, SHRT_MAX));
    dm.dmPaperLength = static_cast<SHORT>(std::clamp<int32_t>(l, 0, SHRT_MAX));
  }
  dm.dmScale = static_cast<SHORT>(v.scale);
  dm.dmCopies = static_cast<SHORT>(v.copies);
  if (const Option* o = selected("InputBin")) dm.dmDefaultSource = static_cast<SHORT>(o->optionId);
  // An option without dpi leaves both fields 0, a value for which ReadPublicPart makes no choice.
  if (const Option* o = selected("Resolution"); o != nullptr && o->dpi) {
    dm.dmPrintQuality = static_cast<SHORT>(o->dpi->x);
    dm.dmYResolution = static_cast<SHORT>(o->dpi->y);
  }
  if (const Option* o = selected("ColorMode")) {
    dm.dmColor = ColorOf(*o);
    // The settings count from 0 and the public constants from 1, so method 0 is written as
    // DMICMMETHOD_NONE. ReadPublicPart subtracts the same bases.
    dm.dmICMMethod = static_cast<DWORD>(v.icmMethod + DMICMMETHOD_NONE);
    dm.dmICMIntent = static_cast<DWORD>(v.icmIntent + DMICM_SATURATE);
  }
  if (const Option* o = selected("Duplex")) dm.dmDuplex = DuplexOf(*o);
  if (const Option* o = selected("Collate")) dm.dmCollate = KeywordEquals(o->keyword, "ON") ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
  if (const Option* o = selected("MediaType")) dm.dmMediaType = static_cast<DWORD>(o->optionId);
  dm.dmTTOption = TrueTypeToPublic(v.trueType);
  dm.dmNup = DMNUP_SYSTEM;
}

// Lays the fields that are present over the settings passed in. A field that is absent, out of
// range or without a matching installed option changes nothing, so the caller's starting values
// matter.
void ReadPublicPart(const PrinterDescription& desc, const DEVMODEW& dm, Settings& settings) {
  DocumentValues& v = settings.Values();
  auto installed = [&](int feature, auto match) { return FindInstalled(desc, settings, feature, match); };

  if (int f = desc.FindFeature("Orientation"); f >= 0 && KV_HAS(dm, DM_ORIENTATION, dmOrientation))
    SelectIf(settings, f, installed(f, [&](const Option& o) { return OrientationOf(o) == dm.dmOrientation; }));

  if (int f = desc.FindFeature("PaperSize"); f >= 0) {
    // Paper is sought by number, then by form name, then by size, and each later step runs only
    // while nothing has been chosen.
    int chosen = -1;
    if (KV_HAS(dm, DM_PAPERSIZE, dmPaperSize) && dm.dmPaperSize != 0)
      chosen = installed(f, [&](const Option& o) { return o.optionId == dm.dmPaperSize; });
    if (chosen < 0 && KV_HAS(dm, DM_FORMNAME, dmFormName)) {
      // The name may fill the whole field without a terminator.
      size_t len = 0;
      while (len < CCHFORMNAME && dm.dmFormName[len] != 0) ++len;
      std::u16string_view form(dm.dmFormName, len);
      // Custom options are left out here, so a form name can't select one.
      if (!form.empty())
        chosen = installed(f, [&](const Option& o) { return !IsCustom(o) && FormNameEquals(NameText(o.name), form); });
    }
    bool haveSize = KV_HAS(dm, DM_PAPERWIDTH, dmPaperWidth) && KV_HAS(dm, DM_PAPERLENGTH, dmPaperLength) &&
                    dm.dmPaperWidth > 0 && dm.dmPaperLength > 0;
    // A nonzero paper number that matched nothing stops the search by size, so the present paper
    // stays selected.
    if (chosen < 0 && haveSize && (!KV_HAS(dm, DM_PAPERSIZE, dmPaperSize) || dm.dmPaperSize == 0)) {
      // A size without a paper number: the standard paper of that size, else the custom size.
      chosen = installed(f, [&](const Option& o) {
        // The tolerance of 1 absorbs the fraction lost in conversion: a page of 10200 by 13200
        // units at 1200 to the inch is 2159 by 2794, and a request for 2160 by 2794 still finds
        // it.
        return !IsCustom(o) && o.pageDimensions &&
               std::abs(MasterToTenthsMm(o.pageDimensions->x, desc.masterUnits.x) - dm.dmPaperWidth) <= 1 &&
               std::abs(MasterToTenthsMm(o.pageDimensions->y, desc.masterUnits.y) - dm.dmPaperLength) <= 1;
      });
      if (chosen < 0) chosen = installed(f, [&](const Option& o) { return IsCustom(o); });
    }
    if (chosen >= 0) {
      const Option& o = desc.features[static_cast<size_t>(f)].options[static_cast<size_t>(chosen)];
      settings.Set(f, chosen);
      // Without a usable size the earlier custom width and length stay. Otherwise each side is
      // raised to the minimum and then cut to the maximum: with a minimum of 3600 units at 1200 to
      // the inch, which is 762, a width of 500 becomes 762.
      if (IsCustom(o) && haveSize) {
        int32_t w = dm.dmPaperWidth, l = dm.dmPaperLength;
        if (o.minSize) {
          w = std::max(w, MasterToTenthsMm(o.minSize->x, desc.masterUnits.x));
          l = std::max(l, MasterToTenthsMm(o.minSize->y, desc.masterUnits.y));
        }
        if (o.maxSize) {
          w = std::min(w, MasterToTenthsMm(o.maxSize->x, desc.masterUnits.x));
          l = std::min(l, MasterToTenthsMm(o.maxSize->y, desc.masterUnits.y));
        }
        v.customWidth = w;
        v.customLength = l;
      }
    }
  }

  if (int f = desc.FindFeature("InputBin"); f >= 0 && KV_HAS(dm, DM_DEFAULTSOURCE, dmDefaultSource))
    SelectIf(settings, f, installed(f, [&](const Option& o) { return o.optionId == dm.dmDefaultSource; }));

  if (int f = desc.FindFeature("Resolution"); f >= 0 && KV_HAS(dm, DM_PRINTQUALITY, dmPrintQuality)) {
    const Feature& feat = desc.features[static_cast<size_t>(f)];
    SHORT q = dm.dmPrintQuality;
    int chosen = -1;
    if (q > 0) {
      // A missing or non-positive vertical value means a square resolution, so 600 alone asks for
      // 600 by 600. If no installed option has that pair, the first with 600 across is taken.
      SHORT y = KV_HAS(dm, DM_YRESOLUTION, dmYResolution) && dm.dmYResolution > 0 ? dm.dmYResolution : q;
      chosen = installed(f, [&](const Option& o) { return o.dpi && o.dpi->x == q && o.dpi->y == y; });
      if (chosen < 0) chosen = installed(f, [&](const Option& o) { return o.dpi && o.dpi->x == q; });
    } else if (q >= DMRES_HIGH && q <= DMRES_DRAFT) {
      // The device-independent levels: the highest, a middle and the lowest resolution.
      std::vector<int> byDpi;
      for (size_t o = 0; o < feat.options.size(); ++o)
        if (feat.options[o].dpi && IsInstalled(desc, settings, f, static_cast<int>(o)))
          byDpi.push_back(static_cast<int>(o));
      // Only the horizontal dpi is compared; the stable sort keeps options with equal values in
      // the order of the description.
      std::stable_sort(byDpi.begin(), byDpi.end(), [&](int a, int b) {
        return feat.options[static_cast<size_t>(a)].dpi->x < feat.options[static_cast<size_t>(b)].dpi->x;
      });
      if (!byDpi.empty()) {
        // With 300, 600 and 1200 installed, high gives 1200, medium gives index 3 / 2 = 1, so 600,
        // and low and draft both give 300. With just two installed, medium equals high.
        if (q == DMRES_HIGH)
          chosen = byDpi.back();
        else if (q == DMRES_MEDIUM)
          chosen = byDpi[byDpi.size() / 2];
        else
          chosen = byDpi.front();
      }
    }
    SelectIf(settings, f, chosen);
  }

  if (int f = desc.FindFeature("ColorMode"); f >= 0) {
    if (KV_HAS(dm, DM_COLOR, dmColor))
      SelectIf(settings, f, installed(f, [&](const Option& o) { return ColorOf(o) == dm.dmColor; }));
    // Values outside the named range are passed over, which keeps the stored number between 0 and
    // the last named method.
    if (KV_HAS(dm, DM_ICMMETHOD, dmICMMethod) && dm.dmICMMethod >= DMICMMETHOD_NONE &&
        dm.dmICMMethod <= DMICMMETHOD_DEVICE)
      v.icmMethod = static_cast<int32_t>(dm.dmICMMethod - DMICMMETHOD_NONE);
    if (KV_HAS(dm, DM_ICMINTENT, dmICMIntent) && dm.dmICMIntent >= DMICM_SATURATE &&
        dm.dmICMIntent <= DMICM_ABS_COLORIMETRIC)
      v.icmIntent = static_cast<int32_t>(dm.dmICMIntent - DMICM_SATURATE);
  }

  if (int f = desc.FindFeature("Duplex"); f >= 0 && KV_HAS(dm, DM_DUPLEX, dmDuplex))
    SelectIf(settings, f, installed(f, [&](const Option& o) { return DuplexOf(o) == dm.dmDuplex; }));

  if (int f = desc.FindFeature("Collate"); f >= 0 && KV_HAS(dm, DM_COLLATE, dmCollate) &&
                                            (dm.dmCollate == DMCOLLATE_TRUE || dm.dmCollate == DMCOLLATE_FALSE))
    SelectIf(settings, f, installed(f, [&](const Option& o) {
               return KeywordEquals(o.keyword, dm.dmCollate == DMCOLLATE_TRUE ? "ON" : "OFF");
             }));

  if (int f = desc.FindFeature("MediaType"); f >= 0 && KV_HAS(dm, DM_MEDIATYPE, dmMediaType))
    SelectIf(settings, f, installed(f, [&](const Option& o) {
               // The same cast as in WritePublicPart, so an id written there compares equal here.
               return static_cast<DWORD>(o.optionId) == dm.dmMediaType;
             }));

  // Zero and negative counts are ignored, while too large a count is cut: 500 with a maxCopies of
  // 99 gives 99.
  if (KV_HAS(dm, DM_COPIES, dmCopies) && dm.dmCopies > 0)
    v.copies = std::min<int32_t>(dm.dmCopies, desc.maxCopies);
  if (KV_HAS(dm, DM_SCALE, dmScale) && dm.dmScale > 0)
    v.scale = std::clamp<int32_t>(dm.dmScale, kScaleMin, kScaleMax);
  if (KV_HAS(dm, DM_TTOPTION, dmTTOption)) {
    if (dm.dmTTOption == DMTT_SUBDEV)
      v.trueType = 0;
    else if (dm.dmTTOption == DMTT_DOWNLOAD || dm.dmTTOption == DMTT_DOWNLOAD_OUTLINE || dm.dmTTOption == DMTT_BITMAP)
      v.trueType = 1;  // the nearest the core driver's two choices come to a bitmap font
  }
}

// The caller must provide CorePartSize(desc) bytes at out. All of them are cleared first, so the
// bytes added by rounding have a fixed value.
void WriteCorePart(const PrinterDescription& desc, const Settings& settings, void* out) {
  size_t size = CorePartSize(desc);
  std::memset(out, 0, size);
  CoreDevmodeHeader h{};
  h.dwSignature = kCoreDevmodeSignature;
  h.wVersion = kCoreDevmodeVersion;
  h.wSize = static_cast<WORD>(size);
  const DocumentValues& v = settings.Values();
  h.wPagesPerSheet = static_cast<WORD>(v.pagesPerSheet);
  h.wPageOrder = static_cast<WORD>(v.pageOrder);
  h.wAdvancedPrinting = static_cast<WORD>(v.advancedPrinting);
  h.wHalftoning = static_cast<WORD>(v.halftoning);
  h.wPrintOptimizations = static_cast<WORD>(v.printOptimizations);
  std::memcpy(out, &h, sizeof(h));
  std::vector<uint8_t> sel = settings.Encode(Scope::Document);
  std::memcpy(static_cast<uint8_t*>(out) + sizeof(h), sel.data(), sel.size());
}

// Returns false with the settings untouched when the part doesn't fit this description, since the
// work is done on a copy that is assigned only at the end.
bool ReadCorePart(const PrinterDescription& desc, const CoreDevmodeHeader& part, size_t size, Settings& settings) {
  if (part.dwSignature != kCoreDevmodeSignature || part.wVersion != kCoreDevmodeVersion ||
      size < sizeof(CoreDevmodeHeader) || size != CorePartSize(desc))
    return false;
  const auto* sel = reinterpret_cast<const uint8_t*>(&part) + sizeof(CoreDevmodeHeader);
  Settings trial = settings;
  if (!trial.Decode(Scope::Document, sel, size - sizeof(CoreDevmodeHeader))) {
    // A list of another length belongs to another description; one whose indices are out of
    // range had them replaced by the defaults, which is what is kept.
    size_t count = static_cast<size_t>(sel[0] | (sel[1] << 8));
    size_t features = 0;
    for (const Feature& f : desc.features)
      if (InScope(f, Scope::Document)) ++features;
    // The size test above can't replace this one: rounding to 4 lets two lists whose lengths
    // differ by one feature fill parts of equal size.
    if (count != features) return false;
  }
  DocumentValues& v = trial.Values();
  // A value at or above count is dropped and the earlier one stays; pages per sheet, for instance,
  // accepts 0 to 5.
  auto take = [](int32_t& into, WORD value, int32_t count) {
    if (value < count) into = value;
  };
  take(v.pagesPerSheet, part.wPagesPerSheet, 6);
  take(v.pageOrder, part.wPageOrder, 2);
  take(v.advancedPrinting, part.wAdvancedPrinting, 2);
  take(v.halftoning, part.wHalftoning, 4);
  take(v.printOptimizations, part.wPrintOptimizations, 2);
  settings = trial;
  return true;
}

bool SettingsFromDevmode(const PrinterDescription& desc, const DEVMODEW* dm, size_t available, Settings& settings) {
  DevmodeParts parts;
  if (!SplitDevmode(dm, available, parts)) return false;
  // The result is ignored on purpose: a core part that doesn't fit still leaves the public fields
  // to be read.
  if (parts.core != nullptr) ReadCorePart(desc, *parts.core, parts.coreSize, settings);
  ReadPublicPart(desc, *dm, settings);
  return true;
}

namespace {

// One dmFields bit with the place of its field, so that storing and comparing can run over a table
// of raw bytes.
struct PublicField {
  DWORD bit;
  size_t offset, size;
};
#define KV_PUBLIC(bit, name) {bit, offsetof(DEVMODEW, name), sizeof(DEVMODEW::name)}
// The public fields that stand for settings.
const PublicField kPublicFields[] = {
    KV_PUBLIC(DM_ORIENTATION, dmOrientation), KV_PUBLIC(DM_PAPERSIZE, dmPaperSize),
    KV_PUBLIC(DM_PAPERLENGTH, dmPaperLength), KV_PUBLIC(DM_PAPERWIDTH, dmPaperWidth),
    KV_PUBLIC(DM_SCALE, dmScale),             KV_PUBLIC(DM_COPIES, dmCopies),
    KV_PUBLIC(DM_DEFAULTSOURCE, dmDefaultSource), KV_PUBLIC(DM_PRINTQUALITY, dmPrintQuality),
    KV_PUBLIC(DM_COLOR, dmColor),             KV_PUBLIC(DM_DUPLEX, dmDuplex),
    KV_PUBLIC(DM_YRESOLUTION, dmYResolution), KV_PUBLIC(DM_TTOPTION, dmTTOption),
    KV_PUBLIC(DM_COLLATE, dmCollate),         KV_PUBLIC(DM_FORMNAME, dmFormName),
    KV_PUBLIC(DM_NUP, dmNup),                 KV_PUBLIC(DM_ICMMETHOD, dmICMMethod),
    KV_PUBLIC(DM_ICMINTENT, dmICMIntent),     KV_PUBLIC(DM_MEDIATYPE, dmMediaType),
};
#undef KV_PUBLIC

}  // namespace

// Updates a device mode in place. It can't grow the buffer, so a core part of exactly the right
// size must already be there. The plug-in blocks, the device name and the size fields keep their
// contents.
bool StoreSettingsInDevmode(const PrinterDescription& desc, const Settings& settings, DEVMODEW* dm, size_t available) {
  DevmodeParts parts;
  if (!SplitDevmode(dm, available, parts) || parts.core == nullptr || parts.coreSize != CorePartSize(desc))
    return false;
  WriteCorePart(desc, settings, reinterpret_cast<uint8_t*>(dm) + parts.publicSize);
  DEVMODEW fresh;
  // The empty device name never reaches the caller, because dmDeviceName isn't in the table that
  // is copied from.
  WritePublicPart(desc, settings, u"", dm->dmDriverExtra, fresh);
  for (const PublicField& f : kPublicFields) {
    // Skips a field that the description doesn't support or that a shorter public part has no room
    // for.
    if ((fresh.dmFields & f.bit) == 0 || f.offset + f.size > dm->dmSize) continue;
    std::memcpy(reinterpret_cast<uint8_t*>(dm) + f.offset, reinterpret_cast<const uint8_t*>(&fresh) + f.offset, f.size);
    dm->dmFields |= f.bit;
  }
  return true;
}

// Applies only what differs between the two public parts. If dmCopies went from 1 to 3 and nothing
// else moved, only DM_COPIES is marked and the other settings can't be disturbed.
bool TakePublicChanges(const PrinterDescription& desc, const DEVMODEW& written, const DEVMODEW& now,
                       Settings& settings) {
  // `now` with only the fields that changed marked present.
  DEVMODEW changed = now;
  changed.dmFields = 0;
  const auto* a = reinterpret_cast<const uint8_t*>(&written);
  const auto* b = reinterpret_cast<const uint8_t*>(&now);
  for (const PublicField& f : kPublicFields)
    if ((now.dmFields & f.bit) != 0 && f.offset + f.size <= now.dmSize &&
        std::memcmp(a + f.offset, b + f.offset, f.size) != 0)
      changed.dmFields |= f.bit;
  if (changed.dmFields == 0) return false;
  const Settings before = settings;
  ReadPublicPart(desc, changed, settings);
  // Changed bytes need not change a setting: a value that matches no installed option gives false
  // here.
  return settings.Selected() != before.Selected() || !(settings.Values() == before.Values());
}

}  // namespace kv::printcore
