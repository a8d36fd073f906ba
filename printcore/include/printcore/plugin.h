// A user-interface plug-in bound as the core driver binds it: the module loaded through
// the platform's loader, its object created through its class factory (IPrintOemUI2, else
// IPrintOemUI), GetInfo asked for its signature, interface version, version and the
// helper interfaces it wants, and the core driver's interfaces published to it
// (IPrintOemDriverUI, then IPrintCoreHelper when asked for). The object is released and
// the module freed when the binding ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base.h"
#include "platform/printoem.h"

namespace kv::printcore {

class CoreDriver;

// The class the core driver asks a plug-in's class factory for (CLSID_OEMUI).
KV_DEFINE_GUID(kClsidOemUI, 0xABCE80D7, 0x9F46, 0x11D1, 0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC);

class Plugin {
 public:
  // Loads and binds the plug-in module at `path` (a Windows or host path) for a printer,
  // and asks it for the size of its private device-mode part. Null, with a
  // message, when the module cannot be loaded, has no class factory, creates no object,
  // or answers GetInfo for its signature or interface version with a failure or an
  // interface version other than PRINTER_OEMINTF_VERSION.
  static std::unique_ptr<Plugin> Bind(const std::u16string& path, CoreDriver& driver, HANDLE printer,
                                      std::string* error);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  const std::u16string& path() const { return path_; }
  HMODULE module() const { return module_; }
  IPrintOemUI* ui() const { return ui_; }
  // Null when the object answers only IPrintOemUI.
  IPrintOemUI2* ui2() const { return ui2_; }
  DWORD signature() const { return signature_; }
  DWORD version() const { return version_; }
  bool publishedCoreHelper() const { return coreHelper_; }
  // The size of its private part of a device mode, 0 when it keeps none (its DevMode
  // failed for OEMDM_SIZE or asked for less than the part's header).
  DWORD devmodeSize() const { return devmodeSize_; }

  // IPrintOemUI::DevMode; the parameter block's cbSize, driver object, printer and module
  // are filled in here.
  HRESULT DevMode(DWORD mode, OEMDMPARAM& param, HANDLE printer, POEMUIOBJ driverObject);

 private:
  Plugin() = default;
  std::u16string path_;
  HMODULE module_ = nullptr;
  IPrintOemUI* ui_ = nullptr;
  IPrintOemUI2* ui2_ = nullptr;
  DWORD signature_ = 0;
  DWORD version_ = 0;
  bool coreHelper_ = false;
  DWORD devmodeSize_ = 0;
};

// The plug-in modules the driver's configuration names: every ".INI" file among the
// dependent files, section [OEMFiles], values OEMConfigFile1, OEMConfigFile2, ... in
// order, each a file of the driver directory (the folder of `configFile`). Texts are
// UTF-16 with a byte-order mark, or 8-bit. A value that names a path rather than a file of
// that directory is no plug-in; the first such value goes to *refused when asked.
std::vector<std::u16string> PluginFilesFromIni(const std::u16string& configFile,
                                               const std::vector<std::u16string>& dependentFiles,
                                               std::u16string* refused = nullptr);

}  // namespace kv::printcore
