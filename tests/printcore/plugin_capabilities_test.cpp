// DeviceCapabilitiesW with the built plug-in: the core driver answers first and the
// plug-in's DeviceCapabilities may replace the answer, never below the core driver's own
// count of paper sources.
#include <string>

#include "printcore/installed_printer.h"

namespace kvtest {
namespace {

class PluginCapabilitiesTest : public InstalledPrinterTest {
 protected:
  void SetUp() override {
    InstalledPrinterTest::SetUp();
    Install(PluginKind::Real);
  }
  void SetDword(const char16_t* name, DWORD value) {
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              SetPrinterDataW(printer_, name, REG_DWORD, reinterpret_cast<LPBYTE>(&value), sizeof(value)));
  }
  // The trays' form assignments as the installation leaves them: tray name, form name, 4 bytes.
  void SetTrayFormTable(int entries) {
    std::u16string table;
    for (int i = 0; i < entries; ++i) {
      table += u"Tray " + std::u16string(1, static_cast<char16_t>(u'1' + i));
      table.push_back(0);
      table += u"Letter";
      table.push_back(0);
      table.append(2, u'\0');
    }
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              SetPrinterDataW(printer_, u"TrayFormTable", REG_BINARY, reinterpret_cast<LPBYTE>(table.data()),
                              static_cast<DWORD>(table.size() * sizeof(char16_t))));
  }
  int Bins() { return DeviceCapabilitiesW(kPrinterName, nullptr, DC_BINS, nullptr, nullptr); }
};

TEST_F(PluginCapabilitiesTest, BeforeTheInstallationIsCompleteTheSourcesAreTheCoreDriversOwn) {
  SetTrayFormTable(6);
  EXPECT_EQ(4, Bins());
}

TEST_F(PluginCapabilitiesTest, ThePluginCountsTheTraysButNeverFewerThanTheCoreDriver) {
  SetDword(u"InstallationComplete", 0);
  struct Case {
    int entries;
    int answer;
  };
  // The core driver counts four sources: automatic selection, two trays, the manual feed.
  for (const Case& c : {Case{3, 4}, Case{4, 4}, Case{6, 6}}) {
    SCOPED_TRACE(c.entries);
    SetTrayFormTable(c.entries);
    EXPECT_EQ(c.answer, Bins());
    EXPECT_EQ(c.answer, DeviceCapabilitiesW(kPrinterName, nullptr, DC_BINNAMES, nullptr, nullptr));
  }
}

}  // namespace
}  // namespace kvtest
