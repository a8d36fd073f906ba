// The core driver at work for one printer, for the length of one call of its entry points:
// the printer's description and printer settings, the plug-ins its configuration names
// (bound at the start, released at the end), and the device modes it makes, reads and
// merges with them.
//
// A device mode is made from the description's defaults and the printer settings, and each
// plug-in fills its part (OEMDM_DEFAULT). An incoming device mode is merged into such a
// default one: its core part's selections, then its public fields, conflicts resolved; a
// plug-in part with the plug-in's current header is merged by the plug-in (OEMDM_MERGE),
// one with its signature but another size or version converted (OEMDM_CONVERT); a part
// the plug-in could not take, or that belongs to no bound plug-in, keeps the defaults.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/devmode.h"
#include "printcore/core_driver.h"
#include "printcore/plugin.h"

namespace kv::printcore {

// The driver's files, as full Windows paths.
struct DriverFiles {
  std::u16string configFile;  // the user-interface module; plug-ins live beside it
  std::u16string dataFile;    // the printer description
  std::vector<std::u16string> dependentFiles;
};

// The printer data value that keeps the printer settings (REG_BINARY: a 16-bit count and
// the 16-bit option indices of the printer features).
inline constexpr char16_t kPrinterFeaturesValue[] = u"PrinterFeatureSelections";
// The tray-to-form assignments as the core driver publishes them for others to read: a
// sequence of {tray name, form name (both UTF-16, zero-terminated), 4 zero bytes}, one
// entry for every tray with a name of its own, and its size in bytes.
inline constexpr char16_t kTrayFormTableValue[] = u"TrayFormTable";
inline constexpr char16_t kTrayFormSizeValue[] = u"TrayFormSize";

class PrinterDriver {
 public:
  // For an open printer: its driver's files through the spooler. Null with a message when
  // the driver, its description or a plug-in it names cannot be used.
  static std::unique_ptr<PrinterDriver> Open(HANDLE printer, const std::u16string& printerName, std::string* error);
  static std::unique_ptr<PrinterDriver> Create(HANDLE printer, const std::u16string& printerName,
                                               const DriverFiles& files, std::string* error);
  ~PrinterDriver();
  PrinterDriver(const PrinterDriver&) = delete;
  PrinterDriver& operator=(const PrinterDriver&) = delete;

  CoreDriver& core() { return *core_; }
  HANDLE printer() const { return printer_; }
  const std::u16string& printerName() const { return printerName_; }
  const std::vector<std::unique_ptr<Plugin>>& plugins() const { return plugins_; }

  // Sizes of this driver's device modes.
  WORD DriverExtra() const;
  DWORD DevmodeSize() const { return sizeof(DEVMODEW) + DriverExtra(); }
  // Offset of each plug-in's part, in the order of plugins().
  size_t PluginOffset(size_t index) const;

  // A device mode of the defaults; false with a message when a plug-in fails to default.
  bool DefaultDevmode(std::vector<uint8_t>& out, std::string* error = nullptr);
  // Merges `in` (at most `available` bytes) into `dm`, a device mode of this driver.
  // False with a message, `dm` unchanged, when `in` cannot be read.
  bool MergeDevmode(std::vector<uint8_t>& dm, const DEVMODEW* in, size_t available, std::string* error = nullptr);
  // The printer's current settings: the defaults with the printer's stored default device
  // mode (the user's, else the printer's own) merged in.
  bool PrinterDevmode(std::vector<uint8_t>& out, std::string* error = nullptr);

  // The settings a device mode of this driver stands for.
  Settings SettingsOf(const std::vector<uint8_t>& dm) const;

  // DeviceCapabilities: the core driver's answer for the device mode (the printer's
  // settings when null), then each plug-in's. GDI_ERROR for a capability it does not know.
  DWORD DeviceCapabilities(WORD capability, void* output, const DEVMODEW* dm);

  // Stores the printer settings in the printer data (when they change).
  void SavePrinterSettings();

 private:
  PrinterDriver() = default;
  void CallDefault(size_t index, std::vector<uint8_t>& dm, bool& ok, std::string* error);
  void SyncFromPublic(std::vector<uint8_t>& dm);

  HANDLE printer_ = nullptr;
  std::u16string printerName_;
  std::shared_ptr<CoreDriver> core_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
};

// The core driver's own answer to a capability for the settings of a device mode: the
// number of entries with a null output, else the entries written. GDI_ERROR for a
// capability it does not answer.
DWORD CoreCapability(const CoreDriver& core, const Settings& settings, const DEVMODEW& dm, WORD capability,
                     void* output);

}  // namespace kv::printcore
