// The plug-in object's binding methods: GetInfo and PublishDriverInterface.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/oem_ui_plugin.h"
#include "platform/lasterror.h"

namespace {

// The plug-in object with its construction reference, released at the end.
struct Plugin {
  COemUIPlugin* p = new COemUIPlugin();
  // Gives back the one reference from construction. It runs also when an ASSERT leaves the test
  // early, so a test never calls Release itself.
  ~Plugin() { p->Release(); }
  COemUIPlugin* operator->() { return p; }
};

// Marks memory and the last error alike before a call. It must differ from every value the table
// expects to be written, or a missing write would go unnoticed.
constexpr DWORD kUntouched = 0xA5A5A5A5;

// One call of GetInfo and everything it may change. The flags buffer and needed say whether the
// pointer is passed or null.
struct GetInfoCase {
  const char* name;
  DWORD mode;
  DWORD size;
  bool buffer;
  bool needed;
  HRESULT hr;
  DWORD value;         // the buffer afterwards (kUntouched: not written)
  DWORD needed_after;  // the needed size afterwards (kUntouched: not written)
  DWORD last_error;    // kUntouched: not set
};

// GoogleTest finds this by argument type and prints the row's name instead of the bytes of the
// structure.
void PrintTo(const GetInfoCase& c, std::ostream* os) { *os << c.name; }

class GetInfoTest : public testing::TestWithParam<GetInfoCase> {};

// Checks all outputs in each row, so a refused call must also prove that it wrote nothing it
// should not.
TEST_P(GetInfoTest, Answers) {
  const GetInfoCase& c = GetParam();
  Plugin plugin;
  // The second word lies behind the four bytes an answer may take and shows a write that goes too
  // far, above all when the caller claims eight bytes.
  DWORD buffer[2] = {kUntouched, kUntouched};
  DWORD needed = kUntouched;
  SetLastError(kUntouched);
  EXPECT_EQ(plugin->GetInfo(c.mode, c.buffer ? buffer : nullptr, c.size, c.needed ? &needed : nullptr), c.hr);
  EXPECT_EQ(buffer[0], c.value);
  EXPECT_EQ(buffer[1], kUntouched);
  EXPECT_EQ(needed, c.needed_after);
  EXPECT_EQ(GetLastError(), c.last_error);
}

// The size has to be exactly 4: with 2 or 8 the call fails but still reports 4 as needed. The
// helper mode is answered before that check, so it succeeds with size 0 and no needed pointer. A
// missing pointer sets ERROR_INVALID_DATA, while the publisher and unknown modes fail without
// touching the last error.
INSTANTIATE_TEST_SUITE_P(
    Modes, GetInfoTest,
    testing::Values(
        GetInfoCase{"Signature", OEMGI_GETSIGNATURE, 4, true, true, S_OK, kPluginSignature, 4, kUntouched},
        GetInfoCase{"InterfaceVersion", OEMGI_GETINTERFACEVERSION, 4, true, true, S_OK, 0x00010000, 4, kUntouched},
        GetInfoCase{"Version", OEMGI_GETVERSION, 4, true, true, S_OK, 0x00110010, 4, kUntouched},
        GetInfoCase{"SignatureInTwoBytes", OEMGI_GETSIGNATURE, 2, true, true, E_FAIL, kUntouched, 4, kUntouched},
        GetInfoCase{"VersionInEightBytes", OEMGI_GETVERSION, 8, true, true, E_FAIL, kUntouched, 4, kUntouched},
        GetInfoCase{"HelpersBeforeAnySizeCheck", OEMGI_GETREQUESTEDHELPERINTERFACES, 0, true, false, S_OK,
                    OEMPUBLISH_IPRINTCOREHELPER, kUntouched, kUntouched},
        GetInfoCase{"HelpersWithoutBuffer", OEMGI_GETREQUESTEDHELPERINTERFACES, 4, false, true, E_FAIL, kUntouched,
                    kUntouched, ERROR_INVALID_DATA},
        GetInfoCase{"NoBuffer", OEMGI_GETSIGNATURE, 4, false, true, E_FAIL, kUntouched, kUntouched,
                    ERROR_INVALID_DATA},
        GetInfoCase{"NoNeededSize", OEMGI_GETVERSION, 4, true, false, E_FAIL, kUntouched, kUntouched,
                    ERROR_INVALID_DATA},
        GetInfoCase{"PublisherInfo", OEMGI_GETPUBLISHERINFO, 4, true, true, E_FAIL, kUntouched, kUntouched,
                    kUntouched},
        GetInfoCase{"UnknownMode", 9, 4, true, true, E_FAIL, kUntouched, kUntouched, kUntouched}),
    [](const testing::TestParamInfo<GetInfoCase>& info) { return std::string(info.param.name); });

TEST(PluginSignature, IsTheFourBytesIUVKInMemory) {
  char bytes[4];
  std::memcpy(bytes, &kPluginSignature, 4);
  EXPECT_EQ(std::string(bytes, 4), "IUVK");
}

// A core-driver object that offers a chosen set of interfaces and counts what it is asked.
class FakeCoreDriver : public IPrintOemDriverUI, public IPrintCoreHelper {
 public:
  FakeCoreDriver(bool driver_ui, bool core_helper) : driver_ui_(driver_ui), core_helper_(core_helper) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // Recorded before the answer is chosen, so refused requests count as well.
    asked.push_back(riid);
    if (driver_ui_ && IsEqualIID(riid, IID_IPrintOemDriverUI)) {
      *ppv = static_cast<IPrintOemDriverUI*>(this);
    } else if (core_helper_ && IsEqualIID(riid, IID_IPrintCoreHelper)) {
      *ppv = static_cast<IPrintCoreHelper*>(this);
    } else if (IsEqualIID(riid, IID_IUnknown)) {
      *ppv = static_cast<IPrintOemDriverUI*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    // Both interfaces share this counter, so it shows the total of references held, whichever
    // interface they came through.
    ++refs;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
  // Does not delete at zero, because the tests keep the object on the stack and read refs
  // afterwards.
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }

  HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetOption(const DEVMODE*, DWORD, PCSTR, PCSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOptions(DEVMODE*, DWORD, BOOL, const PRINT_FEATURE_OPTION*, DWORD, PDWORD,
                                       PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(const DEVMODE*, DWORD, PCSTR, PCSTR**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE WhyConstrained(const DEVMODE*, DWORD, PCSTR, PCSTR, const PRINT_FEATURE_OPTION**,
                                           DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumFeatures(PCSTR**, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumOptions(PCSTR, PCSTR**, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFontSubstitution(PCWSTR, PCWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFontSubstitution(PCWSTR, PCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateInstanceOfMSXMLObject(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*) override {
    return E_NOTIMPL;
  }

  // Both bases derive from IUnknown, so a direct conversion would be ambiguous; this names the
  // path to take.
  IUnknown* unknown() { return static_cast<IPrintOemDriverUI*>(this); }
  // Starts at zero and counts only what others hold, so zero at the end of a test means that
  // everything was given back.
  int refs = 0;
  std::vector<IID> asked;

 private:
  bool driver_ui_;
  bool core_helper_;
};

TEST(PublishDriverInterface, KeepsTheDriverInterfaceFirstThenTheCoreHelper) {
  FakeCoreDriver driver(true, true);
  {
    // The inner block ends the plug-in before the fake driver, which lets the test look at the
    // count the destructor leaves.
    Plugin plugin;
    EXPECT_EQ(plugin->PublishDriverInterface(driver.unknown()), S_OK);
    EXPECT_EQ(plugin->DriverInterface(), static_cast<IPrintOemDriverUI*>(&driver));
    EXPECT_EQ(plugin->CoreHelper(), nullptr) << "the core helper comes with the next call";
    // One request only: a call that obtains the driver interface stops there and does not ask for
    // the helper.
    EXPECT_EQ(driver.asked.size(), 1u);

    EXPECT_EQ(plugin->PublishDriverInterface(driver.unknown()), S_OK);
    EXPECT_EQ(plugin->CoreHelper(), static_cast<IPrintCoreHelper*>(&driver));
    // One reference for each interface kept; any extra one would be missing its release at the
    // end.
    EXPECT_EQ(driver.refs, 2);

    driver.asked.clear();
    EXPECT_EQ(plugin->PublishDriverInterface(driver.unknown()), S_OK);
    EXPECT_TRUE(driver.asked.empty()) << "both kept: nothing more is asked";
  }
  EXPECT_EQ(driver.refs, 0) << "the destructor releases both";
}

TEST(PublishDriverInterface, FailedQueriesKeepNothing) {
  struct Case {
    bool driver_ui, core_helper;
    HRESULT first;
    bool keeps_driver_ui, keeps_core_helper;
  };
  // In the first case neither interface is offered and the call fails. In the second the driver
  // interface is refused, the call goes on to the core helper and succeeds with that alone.
  for (const Case& c : {Case{false, false, E_FAIL, false, false}, Case{false, true, S_OK, false, true}}) {
    FakeCoreDriver driver(c.driver_ui, c.core_helper);
    {
      Plugin plugin;
      EXPECT_EQ(plugin->PublishDriverInterface(driver.unknown()), c.first);
      EXPECT_EQ(plugin->DriverInterface() != nullptr, c.keeps_driver_ui);
      EXPECT_EQ(plugin->CoreHelper() != nullptr, c.keeps_core_helper);
      // The driver interface is still missing, so the next call asks again and fails.
      EXPECT_EQ(plugin->PublishDriverInterface(driver.unknown()), E_FAIL);
    }
    // Holds for both cases: with nothing kept there is nothing to release, and a helper kept alone
    // is released by the destructor.
    EXPECT_EQ(driver.refs, 0);
  }
}

}  // namespace
