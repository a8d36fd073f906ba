/*
 * Represents an opened printer's driver: it combines the core driver built from the printer
 * description with the plug-ins, and builds, merges and queries device modes. Open asks the
 * spooler for the driver's files and passes them to Create, which loads the description, restores
 * stored printer settings and binds the plug-ins. A device mode is one buffer holding the public
 * DEVMODEW, the core part and then the plug-in parts in binding order. DefaultDevmode fills such a
 * buffer, MergeDevmode lays an incoming one over it, and DeviceCapabilities answers from the
 * result. The methods share the core driver's settings, whose printer-scope changes are saved
 * through an observer.
 */
#include "printcore/printer_driver.h"

#include <climits>
#include <cstring>

#include "platform/lasterror.h"
#include "platform/registry.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "printcore/driver_devmode.h"
#include "printcore/gpd_parser.h"
#include "narrow_text.h"

namespace kv::printcore {

namespace {

// The spooler may leave string fields null; they become empty strings.
std::u16string Str(LPCWSTR s) { return s != nullptr ? std::u16string(s) : std::u16string(); }

DEVMODEW* Public(std::vector<uint8_t>& dm) { return reinterpret_cast<DEVMODEW*>(dm.data()); }

// A printer record of the spooler, read into a buffer of its size.
bool GetPrinterRecord(HANDLE printer, DWORD level, std::vector<uint8_t>& buffer) {
  DWORD needed = 0;
  // This first call is expected to fail; it serves to learn the size. If no size comes back, there
  // is no record to read.
  GetPrinterW(printer, level, nullptr, 0, &needed);
  if (needed == 0) return false;
  buffer.assign(needed, 0);
  return GetPrinterW(printer, level, buffer.data(), needed, &needed) != FALSE;
}

// The tray-form table of the printer settings (see kTrayFormTableValue).
std::vector<uint8_t> EncodeTrayFormTable(const PrinterDescription& desc, const Settings& settings) {
  std::vector<uint8_t> out;
  const int bins = desc.FindFeature("InputBin");
  const int paper = desc.FindFeature("PaperSize");
  // A description without trays or paper sizes gives an empty table.
  if (bins < 0 || paper < 0) return out;
  const Feature& b = desc.features[static_cast<size_t>(bins)];
  const Feature& p = desc.features[static_cast<size_t>(paper)];
  const std::vector<int>& forms = settings.TrayForms();
  // Appends the text as little-endian UTF-16 with a two-byte terminator, whatever the byte order
  // of the machine.
  auto text = [&out](std::u16string_view t) {
    for (char16_t c : t) {
      out.push_back(static_cast<uint8_t>(c & 0xFF));
      out.push_back(static_cast<uint8_t>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
  };
  // The index t addresses both the tray option and its assigned form, so the shorter list sets the
  // end. The value forms[t] is itself an index into the PaperSize options; trays with a negative
  // or too large one are left out, as are trays named by a resource.
  for (size_t t = 0; t < b.options.size() && t < forms.size(); ++t) {
    if (b.options[t].name.IsResource() || forms[t] < 0 || static_cast<size_t>(forms[t]) >= p.options.size()) continue;
    const DisplayName& form = p.options[static_cast<size_t>(forms[t])].name;
    text(b.options[t].name.text);
    const char16_t* core = form.IsResource() ? CoreString(form.resourceId) : nullptr;
    text(form.IsResource() ? std::u16string_view(core != nullptr ? core : u"") : std::u16string_view(form.text));
    // Each record is the tray name, the form name and four zero bytes. Tray "A" with form "B"
    // takes 4 + 4 + 4 = 12 bytes.
    out.insert(out.end(), 4, 0);
  }
  return out;
}

}  // namespace

std::unique_ptr<PrinterDriver> PrinterDriver::Open(HANDLE printer, const std::u16string& printerName,
                                                   std::string* error) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
  std::vector<uint8_t> buffer(needed);
  if (needed == 0 || !GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed)) {
    if (error != nullptr) *error = "the printer's driver is unknown (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  DriverFiles files;
  // The strings lie inside the local buffer, so they are copied before it goes away.
  files.configFile = Str(info->pConfigFile);
  files.dataFile = Str(info->pDataFile);
  // The dependent files are a run of terminated strings closed by an empty one. Each step skips a
  // string and its terminator, and the walk ends at the empty string; a null list gives no files.
  for (LPCWSTR p = info->pDependentFiles; p != nullptr && *p != 0; p += std::char_traits<char16_t>::length(p) + 1)
    files.dependentFiles.emplace_back(p);
  return Create(printer, printerName, files, error);
}

std::unique_ptr<PrinterDriver> PrinterDriver::Create(HANDLE printer, const std::u16string& printerName,
                                                     const DriverFiles& files, std::string* error) {
  std::unique_ptr<PrinterDriver> d(new PrinterDriver());
  d->printer_ = printer;
  d->printerName_ = printerName;
  try {
    d->core_ = CoreDriver::LoadDataFile(files.dataFile);
  } catch (const GpdError& e) {
    if (error != nullptr) *error = std::string("the printer description cannot be read: ") + e.what();
    return nullptr;
  }

  // The printer settings as they were stored; the description's defaults otherwise.
  DWORD type = 0, needed = 0;
  // Asks for the size first. Data of another registry type than REG_BINARY is ignored, like a
  // missing value.
  GetPrinterDataW(printer, kPrinterFeaturesValue, &type, nullptr, 0, &needed);
  if (needed > 0) {
    std::vector<uint8_t> data(needed);
    if (GetPrinterDataW(printer, kPrinterFeaturesValue, &type, data.data(), needed, &needed) == ERROR_SUCCESS &&
        type == REG_BINARY)
      d->core_->settings().Decode(Scope::Printer, data.data(), needed);
  }
  PrinterDriver* self = d.get();
  // Registered after decoding, so restoring the stored settings cannot write them back. The raw
  // pointer stays valid when the unique_ptr is returned, because the object itself does not move;
  // the destructor removes the observer.
  d->core_->SetPrinterSettingsObserver([self] { self->SavePrinterSettings(); });

  // A configuration that names a plug-in outside the driver's folder would leave the
  // printer without it; the driver is not used at all then.
  std::u16string refused;
  const std::vector<std::u16string> pluginFiles = PluginFilesFromIni(files.configFile, files.dependentFiles, &refused);
  if (!refused.empty()) {
    if (error != nullptr) *error = "the driver's configuration names the plug-in " + Narrow(refused) +
                                   ", which is not a file of the driver's folder";
    return nullptr;
  }
  for (const std::u16string& path : pluginFiles) {
    std::string why;
    // One plug-in that fails to bind fails the whole driver. The order of binding matters
    // afterwards, since it fixes where each plug-in's part lies in the device mode.
    std::unique_ptr<Plugin> p = Plugin::Bind(path, *d->core_, printer, &why);
    if (!p) {
      if (error != nullptr) *error = "the plug-in " + why;
      return nullptr;
    }
    d->plugins_.push_back(std::move(p));
  }
  size_t extra = CorePartSize(d->core_->description());
  for (const auto& p : d->plugins_) extra += p->devmodeSize();
  // Keeps the public structure plus all private parts within 65535 bytes, so sizes fit the 16-bit
  // fields of DEVMODEW. With a public part of 220 bytes, 65315 remain for the rest.
  if (extra > USHRT_MAX - sizeof(DEVMODEW)) {
    if (error != nullptr) *error = "the private parts of the device mode are too large";
    return nullptr;
  }
  return d;
}

PrinterDriver::~PrinterDriver() {
  // The plug-ins let go of the core driver's interfaces before the core driver goes.
  plugins_.clear();
  // The core driver is null when Create gave up while loading the description.
  if (core_) core_->SetPrinterSettingsObserver(nullptr);
}

WORD PrinterDriver::DriverExtra() const {
  size_t extra = CorePartSize(core_->description());
  for (const auto& p : plugins_) extra += p->devmodeSize();
  // The narrowing loses nothing, because Create refused any larger sum.
  return static_cast<WORD>(extra);
}

// Adds up what lies before the part. With a public part of 220 bytes, a core part of 100 and
// plug-ins of 40 and 60, the offsets are 320 and 360. The sum must follow the same order and sizes
// as DriverExtra.
size_t PrinterDriver::PluginOffset(size_t index) const {
  size_t at = sizeof(DEVMODEW) + CorePartSize(core_->description());
  for (size_t i = 0; i < index && i < plugins_.size(); ++i) at += plugins_[i]->devmodeSize();
  return at;
}

void PrinterDriver::CallDefault(size_t index, std::vector<uint8_t>& dm, bool& ok, std::string* error) {
  const Plugin& p = *plugins_[index];
  // A plug-in without a private part is not asked for defaults and counts as a success.
  if (p.devmodeSize() == 0) return;
  std::memset(dm.data() + PluginOffset(index), 0, p.devmodeSize());
  // The plug-in takes its defaults from a copy of the public part.
  std::vector<uint8_t> publicIn(dm);
  // Input and output are separate buffers, so the plug-in can change the public part in dm while
  // still reading the values it started from.
  OEMDMPARAM param{};
  param.pPublicDMIn = Public(publicIn);
  param.pPublicDMOut = Public(dm);
  param.pOEMDMOut = dm.data() + PluginOffset(index);
  param.cbBufSize = p.devmodeSize();
  HRESULT hr = plugins_[index]->DevMode(OEMDM_DEFAULT, param, printer_, core_->uiObject());
  if (FAILED(hr)) {
    // The flag is only ever cleared here; the caller sets it to true and stops at the first
    // plug-in that clears it.
    ok = false;
    if (error != nullptr) *error = "the plug-in " + Narrow(p.path()) + " could not make its default device mode";
  }
}

bool PrinterDriver::DefaultDevmode(std::vector<uint8_t>& out, std::string* error) {
  const PrinterDescription& desc = core_->description();
  Settings s(desc);
  // Only the printer scope is taken from the shared settings; document choices made earlier must
  // not leak into the defaults.
  s.CopyScope(core_->settings(), Scope::Printer);
  core_->constraints().Resolve(s, {}, Scope::Document);
  std::vector<uint8_t> dm(DevmodeSize(), 0);
  WritePublicPart(desc, s, printerName_, DriverExtra(), *Public(dm));
  WriteCorePart(desc, s, dm.data() + sizeof(DEVMODEW));
  bool ok = true;
  for (size_t i = 0; i < plugins_.size() && ok; ++i) CallDefault(i, dm, ok, error);
  if (!ok) return false;
  // The caller's buffer is replaced only after all plug-ins succeeded.
  out = std::move(dm);
  return true;
}

Settings PrinterDriver::SettingsOf(const std::vector<uint8_t>& dm) const {
  const PrinterDescription& desc = core_->description();
  Settings s(desc);
  s.CopyScope(core_->settings(), Scope::Printer);
  DevmodeParts parts;
  const auto* pub = reinterpret_cast<const DEVMODEW*>(dm.data());
  // Later sources override earlier ones: printer settings, then the core part, then the public
  // fields, which win where both speak of the same feature. A buffer that cannot be split leaves
  // the selections as they were before it.
  if (SplitDevmode(pub, dm.size(), parts)) {
    if (parts.core != nullptr) ReadCorePart(desc, *parts.core, parts.coreSize, s);
    ReadPublicPart(desc, *pub, s);
  }
  return s;
}

void PrinterDriver::SyncFromPublic(std::vector<uint8_t>& dm) {
  // The plug-ins may have changed public fields (duplex, resolution, source, media type):
  // the selections follow them where the description knows the new values.
  Settings s = SettingsOf(dm);
  // Just the core part is rewritten; the public fields and plug-in parts stay as the plug-ins left
  // them.
  WriteCorePart(core_->description(), s, dm.data() + sizeof(DEVMODEW));
}

// Expects dm to be a complete device mode of this driver, as DefaultDevmode makes it, because the
// current plug-in headers are read from it. An unreadable input leaves dm unchanged.
bool PrinterDriver::MergeDevmode(std::vector<uint8_t>& dm, const DEVMODEW* in, size_t available,
                                 std::string* error) {
  DevmodeParts parts;
  std::string why;
  if (!SplitDevmode(in, available, parts, &why)) {
    if (error != nullptr) *error = "the device mode cannot be read: " + why;
    return false;
  }
  const PrinterDescription& desc = core_->description();
  Settings s = SettingsOf(dm);
  if (parts.core != nullptr) ReadCorePart(desc, *parts.core, parts.coreSize, s);
  ReadPublicPart(desc, *in, s);
  // The incoming choices may contradict each other or the printer settings, so the constraints are
  // resolved before anything is written.
  core_->constraints().Resolve(s, {}, Scope::Document);

  std::vector<uint8_t> out(dm);
  WritePublicPart(desc, s, printerName_, DriverExtra(), *Public(out));
  WriteCorePart(desc, s, out.data() + sizeof(DEVMODEW));
  // The shared settings take the merged document choices before the plug-ins are called with the
  // core driver's object. This stays in effect even if a plug-in then fails.
  core_->settings().CopyScope(s, Scope::Document);

  const auto* inBytes = reinterpret_cast<const uint8_t*>(in);
  for (size_t i = 0; i < plugins_.size(); ++i) {
    const Plugin& p = *plugins_[i];
    DWORD size = p.devmodeSize();
    if (size == 0) continue;
    // Computed anew in each round, since a failure below replaces the buffer of out and leaves old
    // pointers dangling.
    uint8_t* part = out.data() + PluginOffset(i);
    OEM_DMEXTRAHEADER current;
    // Copied out rather than read in place, because the part's offset need not be aligned for the
    // header.
    std::memcpy(&current, part, sizeof(current));
    // The plug-in's part of the incoming device mode, as a block of the plug-in's full size
    // (the plug-in reads its whole layout from it, and may write into it).
    std::vector<uint8_t> source(size, 0);
    DWORD mode = OEMDM_MERGE;
    const DevmodeParts::Block* block = nullptr;
    // Blocks are matched by signature, not by position, so a device mode with other plug-ins or
    // another order still finds its part. The first match counts.
    for (const auto& b : parts.blocks)
      if (b.signature == current.dwSignature) {
        block = &b;
        break;
      }
    if (block != nullptr) {
      // Copies no more than either side holds. An incoming block of 40 bytes for a plug-in of 64
      // leaves 24 zero bytes at the end, and the differing size selects OEMDM_CONVERT instead of a
      // plain merge.
      std::memcpy(source.data(), inBytes + block->offset, std::min<size_t>(block->size, size));
      if (block->size != current.dwSize || block->version != current.dwVersion) mode = OEMDM_CONVERT;
    } else {
      // Nothing of its own came in: its current part is merged against the new public part.
      std::memcpy(source.data(), part, size);
    }
    // A plug-in may fail after changing the public fields or its own part. Restoring this copy
    // undoes both, while the results of the plug-ins before it remain.
    std::vector<uint8_t> before(out);
    std::vector<uint8_t> publicIn(out);
    OEMDMPARAM param{};
    param.pPublicDMIn = Public(publicIn);
    param.pPublicDMOut = Public(out);
    param.pOEMDMIn = source.data();
    param.pOEMDMOut = part;
    param.cbBufSize = size;
    if (FAILED(plugins_[i]->DevMode(mode, param, printer_, core_->uiObject()))) out = std::move(before);
  }
  SyncFromPublic(out);
  dm = std::move(out);
  return true;
}

bool PrinterDriver::PrinterDevmode(std::vector<uint8_t>& out, std::string* error) {
  if (!DefaultDevmode(out, error)) return false;
  std::vector<uint8_t> record;
  // Level 9 holds the user's own defaults and level 8 the printer-wide ones, so the user's are
  // preferred. The first level with a usable device mode ends the search, even if merging it
  // fails.
  for (DWORD level : {9u, 8u}) {
    if (!GetPrinterRecord(printer_, level, record)) continue;
    // Levels 8 and 9 hold only the device-mode pointer, with the device mode after it.
    const auto* stored = *reinterpret_cast<DEVMODEW* const*>(record.data());
    if (stored == nullptr) continue;
    const auto* end = record.data() + record.size();
    const auto* at = reinterpret_cast<const uint8_t*>(stored);
    // The pointer must lead into the record just read; the distance to the record's end then
    // limits how much the merge may read.
    if (at < record.data() || at >= end) continue;
    // A stored device mode that cannot be read leaves the defaults.
    MergeDevmode(out, stored, static_cast<size_t>(end - at));
    break;
  }
  return true;
}

DWORD PrinterDriver::DeviceCapabilities(WORD capability, void* output, const DEVMODEW* in) {
  // Starts from the printer's stored device mode and lays the caller's over it, so a query without
  // one describes the printer's current defaults.
  std::vector<uint8_t> dm;
  if (!PrinterDevmode(dm)) return GDI_ERROR;
  if (in != nullptr && !MergeDevmode(dm, in, SIZE_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  Settings s = SettingsOf(dm);
  core_->settings().CopyScope(s, Scope::Document);
  DWORD result = CoreCapability(*core_, s, *Public(dm), capability, output);
  // A local copy, because the plug-in call takes a pointer to writable characters.
  std::u16string name = printerName_;
  for (size_t i = 0; i < plugins_.size(); ++i) {
    // Each plug-in sees the result so far and may replace it; a failing one changes nothing. If
    // the core says 3, the first plug-in 5 and the second fails, the answer is 5.
    DWORD answer = result;
    void* part = plugins_[i]->devmodeSize() != 0 ? dm.data() + PluginOffset(i) : nullptr;
    HRESULT hr = plugins_[i]->ui()->DeviceCapabilities(core_->uiObject(), printer_, name.data(), capability, output,
                                                       Public(dm), part, result, &answer);
    if (SUCCEEDED(hr)) result = answer;
  }
  return result;
}

// Runs from the observer set in Create. The full settings are stored for the next Create to
// decode, and the tray-form table is derived from them anew so that both agree.
void PrinterDriver::SavePrinterSettings() {
  std::vector<uint8_t> data = core_->settings().Encode(Scope::Printer);
  SetPrinterDataW(printer_, kPrinterFeaturesValue, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
  std::vector<uint8_t> table = EncodeTrayFormTable(core_->description(), core_->settings());
  DWORD size = static_cast<DWORD>(table.size());
  SetPrinterDataW(printer_, kTrayFormTableValue, REG_BINARY, table.data(), size);
  // The table's byte count is stored as a value of its own, 12 for a single tray "A" with form
  // "B", and must be written along with the table.
  SetPrinterDataW(printer_, kTrayFormSizeValue, REG_DWORD, reinterpret_cast<LPBYTE>(&size), sizeof(size));
}

}  // namespace kv::printcore
