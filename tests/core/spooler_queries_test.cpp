// The utility base's spooler queries, the file version text and the print-time display
// request.
#include <gtest/gtest.h>

#include <cstring>

#include "core/driver_utility.h"
#include "platform/heap.h"
#include "platform/host/modules.h"
#include "platform/resources.h"
#include "tests/core/printer_fixture.h"

namespace {

class SpoolerQueries : public kvtest::PrinterTest {
 protected:
  // Takes over a buffer that the utility allocated: copies the text and frees it with LocalFree. A
  // null pointer becomes "<null>", so it cannot pass for an empty text.
  static std::u16string Take(LPWSTR p) {
    std::u16string s = p ? std::u16string(p) : u"<null>";
    if (p) LocalFree(p);
    return s;
  }
  // A printer whose default device mode has the given four bytes after its public part.
  void AddPrinterWithPrivateTag(const char16_t* name, const char* tag, WORD driverExtra) {
    kv::host::PrinterSpec p;
    p.name = name;
    p.driver = kDriver;
    p.devmode.assign(220 + driverExtra, 0);
    // Offsets 68 and 70 are dmSize and dmDriverExtra of a DEVMODEW, whose public part is 220 bytes
    // long. Just the low byte of each is written, so driverExtra must stay below 256.
    p.devmode[68] = 220;
    p.devmode[70] = static_cast<BYTE>(driverExtra);
    // Copies no more than the private part holds: with a driverExtra of 2, two bytes of the tag
    // are written and the buffer ends there.
    std::memcpy(p.devmode.data() + 220, tag, driverExtra < 4 ? driverExtra : 4);
    std::string error;
    ASSERT_TRUE(kv::host::AddPrinter(p, &error)) << error;
  }
  HANDLE OpenNamed(const char16_t* name) {
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterW(name, &h, nullptr));
    if (h) opened_.push_back(h);
    return h;
  }
  CDriverUtility util_;
};

TEST_F(SpoolerQueries, DriverDirectoryFilePath) {
  const std::u16string dir = kv::host::DriverDirectory();
  LPWSTR path = nullptr;
  ASSERT_TRUE(util_.GetDriverDirFilePath(Open(), &path, u"KVDLGLIB.DLL"));
  EXPECT_EQ(Take(path), dir + u"\\KVDLGLIB.DLL");
  // Without a file name the result is the directory with its closing backslash.
  ASSERT_TRUE(util_.GetDriverDirFilePath(Open(), &path, nullptr));
  EXPECT_EQ(Take(path), dir + u"\\");
  // A path that would not fit its 256 characters is refused rather than cut.
  std::u16string longName(256 - dir.size(), u'x');
  EXPECT_FALSE(util_.GetDriverDirFilePath(Open(), &path, longName.c_str()));
  // Take has freed the earlier buffer, so a refused call must not leave the old pointer behind.
  EXPECT_EQ(path, nullptr);
  EXPECT_FALSE(util_.GetDriverDirFilePath(nullptr, &path, u"X"));
}

TEST_F(SpoolerQueries, PrinterRecordsInNewBuffers) {
  LPWSTR name = nullptr;
  ASSERT_TRUE(util_.GetPrinterNameOfHandle(Open(), &name));
  EXPECT_EQ(Take(name), kPrinter);
  LPBYTE info = nullptr;
  ASSERT_TRUE(util_.GetPrinterDriverInfo3(Open(), &info));
  // The name lies in the same block as the structure, so it is read before the one LocalFree that
  // releases both.
  EXPECT_EQ(std::u16string(reinterpret_cast<DRIVER_INFO_3W*>(info)->pName), kDriver);
  LocalFree(info);
  EXPECT_FALSE(util_.GetJobInfo2(Open(), 12345, &info));
  // info still held the freed buffer's address before this call; null shows that a failed query
  // clears it.
  EXPECT_EQ(info, nullptr);
}

TEST_F(SpoolerQueries, PostScriptIsKnownByThePrivateSignature) {
  AddPrinterWithPrivateTag(u"PS", "PRIV", 8);
  AddPrinterWithPrivateTag(u"Raster", "UNID", 8);
  // Two private bytes are too few for a signature of four, so this must be answered with no and
  // without reading past the end.
  AddPrinterWithPrivateTag(u"Short", "PR", 2);
  EXPECT_TRUE(util_.IsPostScriptDriver(OpenNamed(u"PS")));
  EXPECT_FALSE(util_.IsPostScriptDriver(OpenNamed(u"Raster")));
  EXPECT_FALSE(util_.IsPostScriptDriver(OpenNamed(u"Short")));
  EXPECT_FALSE(util_.IsPostScriptDriver(Open()));  // no device mode at all
}

TEST_F(SpoolerQueries, FileVersionAsFourNumbers) {
  kv::host::VersionInfo v;
  // 65535 is the largest value of a 16-bit version part and would come out as -1 if it were
  // printed as signed.
  v.fixed = kv::host::MakeFixedFileInfo(3, 10, 2, 65535);
  // Type 16 is RT_VERSION, and 1 is the name under which a module's version resource is looked up.
  std::vector<uint8_t> res = kv::host::BuildResFile(
      {{kv::host::ResourceKey{WORD{16}}, kv::host::ResourceKey{WORD{1}}, 0x0409, kv::host::BuildVersionResource(v)}});
  const std::u16string path = kv::host::DriverDirectory() + u"\\KVDLGLIB.DLL";
  HMODULE m = kv::host::RegisterInProcessModule(path, {}, res);
  ASSERT_NE(m, nullptr);
  // The text and the 7 below are start values that a successful call has to replace.
  char text[256] = "unchanged";
  DWORD found = 7;
  ASSERT_TRUE(util_.GetFileVersionString(path.c_str(), text, 256, &found));
  EXPECT_STREQ(text, "3.10.2.65535");
  EXPECT_EQ(found, 1u);
  kv::host::UnregisterInProcessModule(m);
  EXPECT_FALSE(util_.GetFileVersionString((kv::host::DriverDirectory() + u"\\NONE.DLL").c_str(), text, 256, &found));
  EXPECT_EQ(found, 0u);
}

// The display entry of a KVEVTLIB stand-in: keeps what it was handed.
std::vector<BYTE> g_displayed;
// Starts at 99 so that the 0 expected later must have come from a call.
DWORD g_displayArgument = 99;
DWORD WINAPI RecordDisplay(LPVOID request, DWORD argument) {
  // Copies the request, so the test can examine what was handed over after the call has returned.
  // It reads the full fixed size, so the caller's buffer must be at least that long.
  g_displayed.assign(static_cast<BYTE*>(request), static_cast<BYTE*>(request) + kDisplayDialogRequestSize);
  g_displayArgument = argument;
  return 1;
}

TEST_F(SpoolerQueries, DisplayRequestNeedsItsFiveValues) {
  HMODULE events = kv::host::RegisterInProcessModule(u"C:\\Test\\KVEVTLIB.DLL",
                                                     {{"VDisplayDialog", reinterpret_cast<void*>(&RecordDisplay)}}, {});
  ASSERT_NE(events, nullptr);
  std::vector<BYTE> request(kDisplayDialogRequestSize, 0);
  // Sets the values at 1028, 1032, 1036 and 1040. The fifth, at 1044, stays 0, and that alone must
  // stop the request.
  for (int i = 0; i < 4; ++i) request[1028 + 4 * i] = 1;
  g_displayed.clear();
  util_.ShowDisplayDialog(Open(), request.data(), events);
  EXPECT_TRUE(g_displayed.empty());
  EXPECT_EQ(request[1064], 0);  // untouched

  request[1044] = 1;
  // A marker in a byte the call has no reason to touch: it must arrive unchanged beside the fields
  // that are filled in.
  request[1050] = 0x5A;
  HANDLE h = Open();
  util_.ShowDisplayDialog(h, request.data(), events);
  ASSERT_EQ(g_displayed.size(), kDisplayDialogRequestSize);
  EXPECT_EQ(g_displayArgument, 0u);
  // The two paths lie 512 bytes apart, which leaves room for 256 characters in the first.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(g_displayed.data())),
            kv::host::DriverDirectory() + u"\\KVDLGLIB.DLL");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(g_displayed.data() + 512)),
            kv::host::DriverDirectory() + u"\\kvhelp.chm");
  HANDLE stored = nullptr;
  std::memcpy(&stored, g_displayed.data() + 1064, sizeof(stored));
  EXPECT_EQ(stored, h);
  EXPECT_EQ(g_displayed[1050], 0x5A);
  kv::host::UnregisterInProcessModule(events);
}

}  // namespace
