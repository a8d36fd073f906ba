// The core driver's device modes with the built plug-in loaded from the driver directory:
// the plug-in makes, converts and merges its own private part.
#include <cstring>

#include "core/private_devmode.h"
#include "printcore/driver_devmode.h"
#include "printcore/installed_printer.h"
#include "printcore/printer_driver.h"

namespace kvtest {
namespace {

using kv::printcore::PrinterDriver;

// Keeps one opened driver for the length of a test; the private part is reached through its
// offset, as the structure the plug-in itself uses.
class PluginDevmodeTest : public InstalledPrinterTest {
 protected:
  void SetUp() override {
    InstalledPrinterTest::SetUp();
    Install(PluginKind::Real);
    std::string error;
    driver_ = PrinterDriver::Open(printer_, Name(), &error);
    ASSERT_TRUE(driver_) << error;
    // Part looks at plug-in 0 only, so exactly one must be bound.
    ASSERT_EQ(1u, driver_->plugins().size());
  }
  // The driver goes first because it was opened on printer_, which the base class closes before it
  // resets the spooler.
  void TearDown() override {
    driver_.reset();
    InstalledPrinterTest::TearDown();
  }
  PrivateDevMode* Part(std::vector<uint8_t>& dm) {
    return reinterpret_cast<PrivateDevMode*>(dm.data() + driver_->PluginOffset(0));
  }
  // The plug-in finishes a convert or merge only for a printer that keeps this value.
  void SetCombinedMediaStatus() {
    DWORD zero = 0;
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              SetPrinterDataW(printer_, u"CombinedMediaStatus", REG_DWORD, reinterpret_cast<LPBYTE>(&zero), 4));
  }
  std::unique_ptr<PrinterDriver> driver_;
};

// The values read here, angle 52 and Letter paper, are the defaults against which the later tests
// recognise what was kept or replaced.
TEST_F(PluginDevmodeTest, ThePluginDefaultsItsOwnPart) {
  const auto& plugin = *driver_->plugins()[0];
  EXPECT_EQ(kPrivateDevModeSignature, plugin.signature());
  EXPECT_EQ(kPrivateDevModeVersion, plugin.version());
  EXPECT_TRUE(plugin.publishedCoreHelper());
  EXPECT_EQ(kPrivateDevModeSize, plugin.devmodeSize());

  std::vector<uint8_t> dm;
  ASSERT_TRUE(driver_->DefaultDevmode(dm));
  ASSERT_EQ(sizeof(DEVMODEW) + kv::printcore::CorePartSize(driver_->core().description()) + kPrivateDevModeSize,
            dm.size());
  // The part starts at the end of the core part: "IUVK", 6224 bytes, version 0x00110010.
  const uint8_t* raw = dm.data() + driver_->PluginOffset(0);
  // The numbers are stored low byte first: 0x50, 0x18 reads as 0x1850, which is 6224, and the last
  // four bytes read as 0x00110010.
  const uint8_t header[12] = {0x50, 0x18, 0, 0, 'I', 'U', 'V', 'K', 0x10, 0x00, 0x11, 0x00};
  EXPECT_EQ(0, std::memcmp(raw, header, sizeof(header)));
  PrivateDevMode* p = Part(dm);
  EXPECT_EQ(std::u16string(u" [none]"), std::u16string(p->szWatermarkName));
  EXPECT_EQ(52u, p->dwWatermarkAngle);
  EXPECT_EQ(DMPAPER_LETTER, p->wPaperSize);
  // In tenths of a millimetre: 215.9 mm is the 8.5 inches of Letter.
  EXPECT_EQ(2159, p->wPaperWidth);
  EXPECT_EQ(DMORIENT_PORTRAIT, p->wOrientation);
  for (DWORD tile : p->adwPosterTiles) EXPECT_EQ(1u, tile);
  EXPECT_EQ(-1, p->dwLastTabTitleId);
}

TEST_F(PluginDevmodeTest, APartOfAnotherVersionIsConvertedAndOneOfThisVersionMerged) {
  SetCombinedMediaStatus();
  std::vector<uint8_t> base;
  ASSERT_TRUE(driver_->DefaultDevmode(base));

  std::vector<uint8_t> older = base;
  // Only the version number makes this part an older one; its size and signature stay as they are.
  // Angle and paper size are set to values that differ from the defaults, so the result shows
  // which of them was carried over.
  Part(older)->dmHeader.dwVersion = 0x00100000;
  Part(older)->dwWatermarkAngle = 30;
  Part(older)->wPaperSize = DMPAPER_A4;
  std::vector<uint8_t> dm = base;
  ASSERT_TRUE(driver_->MergeDevmode(dm, reinterpret_cast<DEVMODEW*>(older.data()), older.size()));
  EXPECT_EQ(kPrivateDevModeVersion, Part(dm)->dmHeader.dwVersion);
  EXPECT_EQ(52u, Part(dm)->dwWatermarkAngle) << "a section of another version gets its defaults";
  EXPECT_EQ(DMPAPER_A4, Part(dm)->wPaperSize) << "the paper fields come from any version";

  std::vector<uint8_t> current = base;
  Part(current)->dwWatermarkAngle = 30;
  // Starts again from the defaults, so nothing of the conversion above can pass for a result of
  // this merge.
  dm = base;
  ASSERT_TRUE(driver_->MergeDevmode(dm, reinterpret_cast<DEVMODEW*>(current.data()), current.size()));
  EXPECT_EQ(30u, Part(dm)->dwWatermarkAngle);
}

// Changes one private and one public field to show that they part ways: the angle returns to 52,
// while the copies are taken over, and the merge as a whole still reports success.
TEST_F(PluginDevmodeTest, WhenThePluginCannotMergeItsDefaultsStay) {
  // No "CombinedMediaStatus": the plug-in answers its merge with a failure.
  std::vector<uint8_t> base;
  ASSERT_TRUE(driver_->DefaultDevmode(base));
  std::vector<uint8_t> in = base;
  Part(in)->dwWatermarkAngle = 30;
  reinterpret_cast<DEVMODEW*>(in.data())->dmCopies = 2;
  std::vector<uint8_t> dm = base;
  ASSERT_TRUE(driver_->MergeDevmode(dm, reinterpret_cast<DEVMODEW*>(in.data()), in.size()));
  EXPECT_EQ(52u, Part(dm)->dwWatermarkAngle);
  EXPECT_EQ(2, reinterpret_cast<DEVMODEW*>(dm.data())->dmCopies);
}

TEST_F(PluginDevmodeTest, DocumentPropertiesCarriesThePluginsPart) {
  SetCombinedMediaStatus();
  // Without buffers and with mode 0 the call returns the number of bytes needed, here the public
  // structure with both parts behind it.
  LONG size = DocumentPropertiesW(nullptr, printer_, NameW(), nullptr, nullptr, 0);
  ASSERT_EQ(static_cast<LONG>(driver_->DevmodeSize()), size);
  std::vector<uint8_t> out(static_cast<size_t>(size));
  ASSERT_EQ(1, DocumentPropertiesW(nullptr, printer_, NameW(), reinterpret_cast<PDEVMODEW>(out.data()), nullptr,
                                   DM_OUT_BUFFER));
  EXPECT_EQ(kPrivateDevModeSignature, Part(out)->dmHeader.dwSignature);
  Part(out)->dwWatermarkAngle = 45;
  // A fresh zeroed buffer, so the 45 found in it can only have come through the input device mode.
  std::vector<uint8_t> again(out.size());
  // With both flags the input is merged and the result written out; the answer 1 is IDOK.
  ASSERT_EQ(1, DocumentPropertiesW(nullptr, printer_, NameW(), reinterpret_cast<PDEVMODEW>(again.data()),
                                   reinterpret_cast<PDEVMODEW>(out.data()), DM_IN_BUFFER | DM_OUT_BUFFER));
  EXPECT_EQ(45u, Part(again)->dwWatermarkAngle);
}

}  // namespace
}  // namespace kvtest
