// The core driver's module as the spooler finds it in the driver directory: its entry
// points under their Windows names.
#include <cstring>

#include "printcore/installed_printer.h"

namespace kvtest {
namespace {

// The driver's module is loaded by path and its four entry points are called directly, without
// going through the spooler's functions. The fixture installs the printer before it loads the
// module, and frees the module before the base class cleans up. The tests then cover making and
// converting a device mode with the usual two-step size query, the headers a property sheet call
// needs, and a capability asked for by handle. Failures are checked by both the return value and
// the last error.
class DriverModuleTest : public InstalledPrinterTest {
 protected:
  void SetUp() override {
    InstalledPrinterTest::SetUp();
    Install(PluginKind::None);
    module_ = LoadLibraryW((kv::host::DriverDirectory() + u"\\UNIDRVUI.DLL").c_str());
    ASSERT_NE(nullptr, module_);
    convert_ = reinterpret_cast<PFN_DrvConvertDevMode>(GetProcAddress(module_, "DrvConvertDevMode"));
    document_ = reinterpret_cast<PFN_DrvDocumentPropertySheets>(GetProcAddress(module_, "DrvDocumentPropertySheets"));
    device_ = reinterpret_cast<PFN_DrvDevicePropertySheets>(GetProcAddress(module_, "DrvDevicePropertySheets"));
    caps_ = reinterpret_cast<PFN_DrvDeviceCapabilities>(GetProcAddress(module_, "DrvDeviceCapabilities"));
    ASSERT_TRUE(convert_ && document_ && device_ && caps_);
  }
  void TearDown() override {
    // TearDown runs even when an assertion ended SetUp early, so the module may still be null
    // here.
    if (module_ != nullptr) FreeLibrary(module_);
    InstalledPrinterTest::TearDown();
  }
  HMODULE module_ = nullptr;
  PFN_DrvConvertDevMode convert_ = nullptr;
  PFN_DrvDocumentPropertySheets document_ = nullptr;
  PFN_DrvDevicePropertySheets device_ = nullptr;
  PFN_DrvDeviceCapabilities caps_ = nullptr;
};

TEST_F(DriverModuleTest, ConvertDevModeMakesTheDefaultsOrTakesADeviceModeIn) {
  LONG needed = 0;
  // Without an output buffer the call fails on purpose and puts the size into needed.
  EXPECT_FALSE(convert_(NameW(), nullptr, nullptr, &needed, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  ASSERT_GT(needed, static_cast<LONG>(sizeof(DEVMODEW)));
  std::vector<uint8_t> out(static_cast<size_t>(needed));
  auto* dm = reinterpret_cast<PDEVMODEW>(out.data());
  // needed now goes in as the size of the buffer, so the value from the first call must be kept.
  ASSERT_TRUE(convert_(NameW(), nullptr, dm, &needed, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(DMPAPER_LETTER, dm->dmPaperSize);
  EXPECT_EQ(static_cast<size_t>(needed), sizeof(DEVMODEW) + dm->dmDriverExtra);

  // A bare public part with one announced field is enough for a conversion; the other fields come
  // from the driver.
  DEVMODEW in{};
  in.dmSize = sizeof(DEVMODEW);
  in.dmFields = DM_PAPERSIZE;
  in.dmPaperSize = DMPAPER_A5;
  ASSERT_TRUE(convert_(NameW(), &in, dm, &needed, CDM_CONVERT));
  EXPECT_EQ(DMPAPER_A5, dm->dmPaperSize);

  struct Case {
    const char* name;
    PDEVMODEW in;
    DWORD mode;
    DWORD error;
  };
  const Case cases[] = {{"the 3.51 form", &in, CDM_CONVERT351, ERROR_NOT_SUPPORTED},
                        {"convert without input", nullptr, CDM_CONVERT, ERROR_INVALID_PARAMETER}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The buffer and its size are good in both rows, so the error can only come from the mode or
    // the missing input.
    EXPECT_FALSE(convert_(NameW(), c.in, dm, &needed, c.mode));
    EXPECT_EQ(c.error, GetLastError());
  }
}

TEST_F(DriverModuleTest, ASheetNeedsItsHeader) {
  // All bytes are zero, so lParamInit is null and the sheet brings no header. The alignment suits
  // the pointers in the structure.
  alignas(8) uint8_t info[128] = {};
  auto* sheet = reinterpret_cast<PPROPSHEETUI_INFO>(info);
  EXPECT_EQ(ERR_CPSUI_GETLASTERROR, document_(sheet, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  // This header is complete, so its place in the call is what gets it refused: it is passed as the
  // second argument while lParamInit is still null.
  DEVICEPROPERTYHEADER dph{sizeof(DEVICEPROPERTYHEADER), 0, printer_, NameW()};
  EXPECT_EQ(ERR_CPSUI_GETLASTERROR, device_(sheet, reinterpret_cast<LPARAM>(&dph)))
      << "the header comes in lParamInit";
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());

  // Without a sheet the header must be whole.
  DOCUMENTPROPERTYHEADER short_header{};
  // The size claims eight bytes fewer than the structure has, which marks the header as
  // incomplete.
  short_header.cbSize = sizeof(short_header) - 8;
  short_header.hPrinter = printer_;
  EXPECT_EQ(ERR_CPSUI_GETLASTERROR, document_(nullptr, reinterpret_cast<LPARAM>(&short_header)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(DriverModuleTest, DeviceCapabilitiesAnswersForTheHandle) {
  EXPECT_EQ(999u, caps_(printer_, NameW(), DC_COPIES, nullptr, nullptr));
  // The printer's name is valid here and still does not help: unlike DocumentPropertiesW, this
  // entry point needs the handle.
  EXPECT_EQ(GDI_ERROR, caps_(nullptr, NameW(), DC_COPIES, nullptr, nullptr));
}

}  // namespace
}  // namespace kvtest
