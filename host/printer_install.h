// Installing a driver from its folder and adding a printer of it, as an installer does:
// kvhost printer add and the sample printer's first use go the same way.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "cli.h"
#include "platform/host/propsheet.h"
#include "platform/host/spooler.h"

namespace kvhost {

// Printer and driver names compare without regard to the case of ASCII letters.
bool SameName(const std::u16string& a, const std::u16string& b);

// Sheets that the driver opens while it installs the printer are the unattended set-up's:
// they are applied as they stand.
class UnattendedSheets {
 public:
  UnattendedSheets() {
    kv::host::SetSheetScriptHandler([](HWND, const std::u16string&) -> kv::host::SheetScript {
      return [](HWND sheet) { kv::host::PressSheetButton(sheet, PSBTN_OK); };
    });
  }
  ~UnattendedSheets() { kv::host::SetSheetScriptHandler(nullptr); }
  UnattendedSheets(const UnattendedSheets&) = delete;
  UnattendedSheets& operator=(const UnattendedSheets&) = delete;
};

// The driver of a folder installed into the state: the folder's files, and each file the
// driver names that the folder lacks but the module folder holds (the core driver's module,
// the plug-in, the maker's modules). CommandError when it cannot be installed, the driver
// directory then as it was.
class DriverFolderInstall {
 public:
  DriverFolderInstall(const std::string& state_dir, const std::filesystem::path& from,
                      const std::filesystem::path& modules, const kv::host::DriverSpec& spec);
  ~DriverFolderInstall();
  // Takes the installation back: the driver, when it was new, and the driver directory's files.
  void Undo();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

struct PrinterInstall {
  std::u16string name;
  std::filesystem::path driver_dir;  // holds driver.ini and the driver's files
  std::filesystem::path modules;     // the built modules the driver names
  std::u16string port = u"LPT1:";
};

// Installs the folder's driver and adds the printer with the driver's installation events
// and its default device mode, then writes "added printer NAME (driver DRIVER)" to report.
// CommandError when it cannot, with nothing of it left in the state.
void InstallPrinter(Context& ctx, const PrinterInstall& install, std::ostream& report);

}  // namespace kvhost
