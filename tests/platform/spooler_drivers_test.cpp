#include <algorithm>

#include "tests/platform/spooler_fixture.h"

namespace {

constexpr char16_t kDir[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";

std::vector<std::u16string> MultiString(LPCWSTR p) {
  std::vector<std::u16string> out;
  for (; p && *p; p += std::u16string(p).size() + 1) out.emplace_back(p);
  return out;
}

TEST_F(SpoolerTest, DriverLevelsAnswerTheirSizeAndFullPaths) {
  HANDLE h = Open(u"P1", PRINTER_ACCESS_USE);
  for (DWORD level : {1u, 2u, 3u}) {
    SCOPED_TRACE(level);
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterDriverW(h, nullptr, level, nullptr, 0, &needed));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    std::vector<BYTE> buf(needed);
    EXPECT_FALSE(GetPrinterDriverW(h, nullptr, level, buf.data(), needed - 1, &needed));
    ASSERT_TRUE(GetPrinterDriverW(h, nullptr, level, buf.data(), needed, &needed));
    EXPECT_EQ(u"KV Test Driver", Str(reinterpret_cast<DRIVER_INFO_1W*>(level == 1 ? buf.data() : buf.data() + 8)->pName));
  }
  std::vector<BYTE> buf(4096);
  DWORD needed = 0;
  ASSERT_TRUE(GetPrinterDriverW(h, u"Windows x64", 3, buf.data(), 4096, &needed));
  auto* d = reinterpret_cast<DRIVER_INFO_3W*>(buf.data());
  EXPECT_EQ(3u, d->cVersion);
  EXPECT_EQ(u"Windows x64", Str(d->pEnvironment));
  EXPECT_EQ(std::u16string(kDir) + u"UNIDRV.DLL", Str(d->pDriverPath));
  EXPECT_EQ(std::u16string(kDir) + u"UNIDRVUI.DLL", Str(d->pConfigFile));
  EXPECT_EQ(std::u16string(kDir) + u"KVTEST.GPD", Str(d->pDataFile));
  EXPECT_EQ(std::u16string(kDir) + u"UNIDRV.HLP", Str(d->pHelpFile));
  EXPECT_EQ((std::vector<std::u16string>{std::u16string(kDir) + u"KVDRVUI.DLL", std::u16string(kDir) + u"KVDLGLIB.DLL"}),
            MultiString(d->pDependentFiles));
  EXPECT_EQ(nullptr, d->pMonitorName);
  EXPECT_EQ(u"RAW", Str(d->pDefaultDataType));

  struct Case {
    const char16_t* environment;
    DWORD level;
    DWORD error;
  } errors[] = {{u"Windows NT x86", 3, ERROR_UNKNOWN_PRINTER_DRIVER},
                {u"Amiga", 3, ERROR_INVALID_ENVIRONMENT},
                {nullptr, 4, ERROR_INVALID_LEVEL}};
  for (const auto& c : errors) {
    SCOPED_TRACE(c.level);
    EXPECT_FALSE(GetPrinterDriverW(h, c.environment, c.level, buf.data(), 4096, &needed));
    EXPECT_EQ(c.error, GetLastError());
  }
}

TEST_F(SpoolerTest, ADriverWithoutDependentFilesNamesNone) {
  kv::host::DriverSpec bare;
  bare.name = u"Bare";
  bare.driver_file = u"UNIDRV.DLL";
  bare.config_file = u"UNIDRVUI.DLL";
  bare.data_file = u"BARE.GPD";
  ASSERT_TRUE(kv::host::AddDriver(bare, ""));
  kv::host::PrinterSpec p;
  p.name = u"P2";
  p.driver = u"bare";
  ASSERT_TRUE(kv::host::AddPrinter(p));
  HANDLE h = Open(u"P2");
  std::vector<BYTE> buf(4096);
  DWORD needed = 0;
  ASSERT_TRUE(GetPrinterDriverW(h, nullptr, 3, buf.data(), 4096, &needed));
  auto* d = reinterpret_cast<DRIVER_INFO_3W*>(buf.data());
  EXPECT_EQ(nullptr, d->pDependentFiles);
  EXPECT_EQ(nullptr, d->pHelpFile);
  EXPECT_EQ(u"Bare", Str(d->pName));
  EXPECT_FALSE(kv::host::RemoveDriver(u"Bare")) << "a printer still uses it";
}

TEST_F(SpoolerTest, DirectoriesOfDriversAndPrintProcessors) {
  struct Case {
    bool processors;
    const char16_t* server;
    const char16_t* environment;
    std::u16string path;
  } cases[] = {
      {false, nullptr, nullptr, u"C:\\Windows\\System32\\spool\\drivers\\x64"},
      {false, u"\\\\KVHOST", u"Windows x64", u"C:\\Windows\\System32\\spool\\drivers\\x64"},
      {false, nullptr, u"Windows NT x86", u"C:\\Windows\\System32\\spool\\drivers\\W32X86"},
      {false, u"\\\\PRINTSRV", nullptr, u"\\\\PRINTSRV\\print$\\x64"},
      {true, nullptr, nullptr, u"C:\\Windows\\System32\\spool\\prtprocs\\x64"},
      {true, u"\\\\PRINTSRV", nullptr, u"\\\\PRINTSRV\\print$\\prtprocs\\x64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    auto call = c.processors ? GetPrintProcessorDirectoryW : GetPrinterDriverDirectoryW;
    DWORD needed = 0;
    EXPECT_FALSE(call(c.server, c.environment, 1, nullptr, 0, &needed));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ((c.path.size() + 1) * 2, needed);
    std::vector<WCHAR> buf(needed / 2);
    ASSERT_TRUE(call(c.server, c.environment, 1, reinterpret_cast<LPBYTE>(buf.data()), needed, &needed));
    EXPECT_EQ(c.path, std::u16string(buf.data()));
  }
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, u"Amiga", 1, nullptr, 0, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_ENVIRONMENT), GetLastError());
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_LEVEL), GetLastError());
}

TEST_F(SpoolerTest, PrintProcessorsListTheirDatatypes) {
  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPrintProcessorDatatypesW(nullptr, u"winprint", 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(EnumPrintProcessorDatatypesW(nullptr, u"winprint", 1, buf.data(), needed, &needed, &count));
  auto* types = reinterpret_cast<DATATYPES_INFO_1W*>(buf.data());
  std::vector<std::u16string> names;
  for (DWORD i = 0; i < count; ++i) names.emplace_back(types[i].pName);
  EXPECT_EQ(u"RAW", names.front());
  EXPECT_NE(std::find(names.begin(), names.end(), u"NT EMF 1.008"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), u"TEXT"), names.end());
  EXPECT_FALSE(EnumPrintProcessorDatatypesW(nullptr, u"KVPRPROC", 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(static_cast<DWORD>(ERROR_UNKNOWN_PRINTPROCESSOR), GetLastError());

  kv::host::PrintProcessorSpec kv;
  kv.name = u"KVPRPROC";
  kv.dll = u"KVPRPROC.DLL";
  kv.datatypes = {u"RAW"};
  ASSERT_TRUE(kv::host::AddPrintProcessor(kv));
  ASSERT_TRUE(EnumPrintProcessorDatatypesW(u"\\\\PRINTSRV", u"KVPRPROC", 1, buf.data(), static_cast<DWORD>(buf.size()),
                                           &needed, &count));
  EXPECT_EQ(1u, count);
}

TEST_F(SpoolerTest, ADriverFolderInstallsItsFilesAndDescription) {
  const std::string dir = state_.MakeDir("sample");
  state_.WriteFile("sample/driver.ini",
                   "; a sample driver\n[Driver]\nName=Sample PCL 6\nDriverFile=UNIDRV.DLL\nConfigFile=UNIDRVUI.DLL\n"
                   "DataFile=SAMPLE.GPD\nDependentFiles=KVDRVUI.DLL, KVDLGLIB.DLL\n");
  for (const char* f : {"UNIDRV.DLL", "UNIDRVUI.DLL", "SAMPLE.GPD", "KVDRVUI.DLL"}) state_.WriteFile(std::string("sample/") + f, f);
  std::string error;
  std::u16string name;
  EXPECT_FALSE(kv::host::AddDriverFromFolder(dir, &name, &error)) << "KVDLGLIB.DLL is missing";
  EXPECT_NE(std::string::npos, error.find("KVDLGLIB.DLL")) << error;
  state_.WriteFile("sample/kvdlglib.dll", "resources");
  ASSERT_TRUE(kv::host::AddDriverFromFolder(dir, &name, &error)) << error;
  EXPECT_EQ(u"Sample PCL 6", name);

  kv::host::PrinterSpec p;
  p.name = u"Sample";
  p.driver = name;
  ASSERT_TRUE(kv::host::AddPrinter(p));
  kv::host::PrinterDriverFiles files;
  ASSERT_TRUE(kv::host::FindPrinterDriver(u"Sample", files));
  EXPECT_EQ(std::u16string(kDir) + u"UNIDRVUI.DLL", files.config_file);
  ASSERT_EQ(2u, files.dependent_files.size());
  EXPECT_EQ(std::u16string(kDir) + u"KVDLGLIB.DLL", files.dependent_files[1]);
  // The files are where the paths say, whatever the case they were copied in.
  for (const auto& f : {files.config_file, files.data_file, files.dependent_files[1]})
    EXPECT_TRUE(kv::host::PathExists(f));

  state_.WriteFile("broken/driver.ini", "[Driver]\nName=Broken\nColour=blue\n");
  EXPECT_FALSE(kv::host::AddDriverFromFolder(state_.dir() + "/broken", nullptr, &error));
  EXPECT_NE(std::string::npos, error.find("Colour")) << error;
}

}  // namespace
