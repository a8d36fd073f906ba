// The plug-in object's slots and what they do when the core driver calls them: the
// slot order, the destruction order, the seams to the later bodies, QueryColorProfile,
// the font-installer slots, DriverEvent and UpgradePrinter.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "config/font_installer.h"
#include "core/module_entry.h"
#include "core/oem_ui_plugin.h"
#include "core/property_sheets.h"
#include "core/seams.h"
#include "platform/heap.h"
#include "platform/host/modules.h"
#include "platform/host/process.h"
#include "platform/host/ui.h"
#include "platform/host/ui_user.h"
#include "platform/modules.h"
#include "platform/lasterror.h"
#include "printcore/core_driver.h"
#include "tests/core/printer_fixture.h"
#include "tests/core/sheet_fixture.h"

namespace {

using kv::printcore::CoreDriver;
using kv::printcore::TreeKind;

// The vtable slot of a virtual method, from its member pointer (Itanium C++ ABI: one
// plus the slot's byte offset).
template <typename M>
ptrdiff_t SlotOf(M member) {
  // An Itanium member pointer is two words, and only the first is copied: for a virtual method it
  // holds the slot, the second the adjustment of this. With 8-byte pointers the method in slot 3
  // gives raw 25, and (25 - 1) / 8 is 3 again.
  ptrdiff_t raw = 0;
  std::memcpy(&raw, &member, sizeof(raw));
  return (raw - 1) / static_cast<ptrdiff_t>(sizeof(void*));
}

TEST(PluginSlots, TwentySlotsInTheirOrder) {
  using I = IPrintOemUI2;
  // The position in this list is the slot number the method must have, so an entry moved here
  // without moving the declaration makes the loop below fail.
  const std::vector<ptrdiff_t> slots = {
      SlotOf(&I::QueryInterface),       SlotOf(&I::AddRef),
      SlotOf(&I::Release),              SlotOf(&I::GetInfo),
      SlotOf(&I::DevMode),              SlotOf(&I::PublishDriverInterface),
      SlotOf(&I::CommonUIProp),         SlotOf(&I::DocumentPropertySheets),
      SlotOf(&I::DevicePropertySheets), SlotOf(&I::DevQueryPrintEx),
      SlotOf(&I::DeviceCapabilities),   SlotOf(&I::UpgradePrinter),
      SlotOf(&I::PrinterEvent),         SlotOf(&I::DriverEvent),
      SlotOf(&I::QueryColorProfile),    SlotOf(&I::FontInstallerDlgProc),
      SlotOf(&I::UpdateExternalFonts),  SlotOf(&I::QueryJobAttributes),
      SlotOf(&I::HideStandardUI),       SlotOf(&I::DocumentEvent)};
  // A method inserted into the interface shifts the slots after it, and the failure messages then
  // start at the first shifted method.
  for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i], static_cast<ptrdiff_t>(i)) << "method " << i;

  // And the object's table holds its own methods there: slot 18 answers E_NOTIMPL, slot 9 S_OK.
  COemUIPlugin* plugin = new COemUIPlugin();
  // The cast to the interface comes first because the table pointer is the first word of that
  // base, which need not be where the COemUIPlugin object begins.
  void** vtable = *reinterpret_cast<void***>(static_cast<IPrintOemUI2*>(plugin));
  // Called through a plain function pointer, the method takes its object as an explicit first
  // argument.
  auto hide = reinterpret_cast<HRESULT (*)(IPrintOemUI2*, DWORD)>(vtable[18]);
  auto query = reinterpret_cast<HRESULT (*)(IPrintOemUI2*, POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID)>(vtable[9]);
  EXPECT_EQ(hide(plugin, 0), E_NOTIMPL);
  EXPECT_EQ(query(plugin, nullptr, nullptr, nullptr, nullptr), S_OK);
  plugin->Release();
}

// A core driver's published objects that log their last release; the core helper, the
// last thing the destructor lets go, also notes what has been done by then.
std::vector<std::string>* g_log = nullptr;
// Declared ahead because the classes below call them from Release, while their bodies need
// TeardownWitness, which comes later.
void WitnessDriverRelease();
void WitnessTeardown();

// Takes the place of the core driver's interface. Its setting methods just fail; the test needs
// only the moment when the last reference goes.
class LoggingDriverUI : public IPrintOemDriverUI {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The log pointer is set only while the teardown test runs; with it null a last release passes
    // unrecorded.
    if (--refs == 0 && g_log) {
      g_log->push_back("driver interface");
      WitnessDriverRelease();
    }
    return refs;
  }
  HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override { return E_FAIL; }
  // Starts at one because PublishingObject hands this reference out without an AddRef, so a single
  // Release by the plug-in brings it to zero.
  ULONG refs = 1;
};

// Counts its references in the usual COM way, in contrast to the driver interface above, and calls
// WitnessTeardown on the last one.
class LoggingCoreHelper : public IPrintCoreHelper {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!IsEqualIID(riid, IID_IPrintCoreHelper)) return E_NOINTERFACE;
    *ppv = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (--refs == 0 && g_log) {
      g_log->push_back("core helper");
      WitnessTeardown();
    }
    return refs;
  }
  HRESULT STDMETHODCALLTYPE GetOption(const DEVMODE*, DWORD, PCSTR, PCSTR*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE SetOptions(DEVMODE*, DWORD, BOOL, const PRINT_FEATURE_OPTION*, DWORD, PDWORD,
                                       PDWORD) override {
    return E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(const DEVMODE*, DWORD, PCSTR, PCSTR**, DWORD*) override {
    return E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE WhyConstrained(const DEVMODE*, DWORD, PCSTR, PCSTR, const PRINT_FEATURE_OPTION**,
                                           DWORD*) override {
    return E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE EnumFeatures(PCSTR**, DWORD*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE EnumOptions(PCSTR, PCSTR**, DWORD*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE GetFontSubstitution(PCWSTR, PCWSTR*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE SetFontSubstitution(PCWSTR, PCWSTR) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE CreateInstanceOfMSXMLObject(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*) override {
    return E_FAIL;
  }
  // Starts at zero: the one reference comes from QueryInterface, and the matching Release sets off
  // the witness.
  ULONG refs = 0;
};

// Hands out the driver interface first, the core helper on the next call.
class PublishingObject : public IUnknown {
 public:
  // The plug-in asks for one missing interface in each PublishDriverInterface call, so two calls
  // are needed before both objects are held.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IPrintOemDriverUI)) {
      *ppv = &ui;
      return S_OK;  // the reference it was made with goes to the caller
    }
    return helper.QueryInterface(riid, ppv);
  }
  // The counts are fixed because the object lives on the test's stack, and no release may end it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  LoggingDriverUI ui;
  LoggingCoreHelper helper;
};

// What the two witness functions look at and the findings they add to seen. The handles are kept
// here as well because the plug-in has already let go of its own by the time they are checked.
struct TeardownWitness {
  COemUIPlugin* plugin = nullptr;
  HMODULE resource = nullptr;
  HMODULE extension = nullptr;
  std::vector<std::string> seen;
};
TeardownWitness* g_witness = nullptr;

void WitnessDriverRelease() {
  // The colour page still being there shows that the driver interface is released before the page
  // objects are destroyed.
  if (g_witness && g_witness->plugin->m_pColorPage) g_witness->seen.push_back("page objects kept at first");
}

void WitnessTeardown() {
  if (!g_witness) return;
  // This runs inside plugin->Release(), while the destructor is still at work, so it may read the
  // plug-in's members but must not keep the pointer. A step that has not been done yet leaves its
  // text out of seen, and the comparison in the test fails.
  TeardownWitness& w = *g_witness;
  COemUIPlugin* p = w.plugin;
  // What the destructor has done by the time it lets the core helper go.
  if (kv::host::ModuleRefCount(w.resource) == 1) w.seen.push_back("resource module unloaded");
  // Registration holds one reference and LoadLibraryW in the test adds another, so a count of one
  // means that the plug-in has given its own back.
  if (kv::host::ModuleRefCount(w.extension) == 1) w.seen.push_back("extension modules unloaded");
  if (p->ExtensionModules()->IsEmpty()) w.seen.push_back("extension list empty");
  if (p->DevModeHelper() == nullptr) w.seen.push_back("device-mode helper gone");
  if (p->PrinterInfo()->pBins == nullptr) w.seen.push_back("printer lists freed");
  if (p->m_pEventTable == nullptr) w.seen.push_back("event table freed");
  if (p->m_pColorPage == nullptr && p->m_pAccountingPage == nullptr) w.seen.push_back("page objects destroyed");
}

TEST(PluginTeardown, ReleasesInItsOrder) {
  std::vector<std::string> log;
  g_log = &log;
  TeardownWitness witness;
  g_witness = &witness;
  // Registering the modules under these paths lets LoadLibraryW find them below without any file
  // on disk.
  witness.resource = kv::host::RegisterInProcessModule(u"C:\\Drivers\\KVDLGLIB.DLL", {}, {});
  witness.extension = kv::host::RegisterInProcessModule(u"C:\\Drivers\\KVEXT.DLL", {}, {});
  ASSERT_TRUE(witness.resource && witness.extension);

  PublishingObject published;
  COemUIPlugin* plugin = new COemUIPlugin();
  witness.plugin = plugin;
  // The first call fetches the driver interface, the second the core helper. With one call less
  // the helper would not be held, and WitnessTeardown would not run.
  ASSERT_EQ(plugin->PublishDriverInterface(&published), S_OK);
  ASSERT_EQ(plugin->PublishDriverInterface(&published), S_OK);
  plugin->m_hResourceModule = LoadLibraryW(u"C:\\Drivers\\KVDLGLIB.DLL");
  ASSERT_TRUE(plugin->ExtensionModules()->Add(LoadLibraryW(u"C:\\Drivers\\KVEXT.DLL")));
  // Everything from here to CreatePageObjects gives the destructor something to free; a member
  // left empty would pass its check without proving anything. LocalAlloc is used because the list
  // is freed by the plug-in, not by the test.
  plugin->PrinterInfo()->pBins = static_cast<LPWORD>(LocalAlloc(LPTR, 8));
  // The empty braces zero the whole table, so the lists of the other events are empty and only
  // event 3 has a node to be freed.
  plugin->m_pEventTable = new EventActionList[kExtensionEventCount]{};
  plugin->m_pEventTable[3].pFirst = new EventActionNode{};
  ASSERT_TRUE(CreatePageObjects(plugin));
  // One reference from the registration and one from LoadLibraryW. This starting value gives the
  // later count of one its meaning.
  EXPECT_EQ(kv::host::ModuleRefCount(witness.resource), 2);

  // The construction reference is the only one, so this call runs the destructor, and both log
  // entries and all findings are made before it returns.
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"driver interface", "core helper"}));
  // The first entry comes from the driver interface's release, the other seven from
  // WitnessTeardown in the order of its own checks. They show what is finished when the core
  // helper goes, not the order of those seven steps among themselves.
  EXPECT_EQ(witness.seen, (std::vector<std::string>{"page objects kept at first", "resource module unloaded",
                                                    "extension modules unloaded", "extension list empty",
                                                    "device-mode helper gone", "printer lists freed",
                                                    "event table freed", "page objects destroyed"}));
  kv::host::UnregisterInProcessModule(witness.resource);
  kv::host::UnregisterInProcessModule(witness.extension);
  // Both globals point to locals of this test and must not outlive them.
  g_log = nullptr;
  g_witness = nullptr;
}

// With no option tree kept and null arguments the four slots still answer, but not alike: two
// report failure and two report that they are not implemented, so the codes must not be made
// uniform.
TEST(PluginSlots, ForwardedBodiesAnswerWithoutASheet) {
  COemUIPlugin* plugin = new COemUIPlugin();
  EXPECT_EQ(plugin->CommonUIProp(OEMCUIP_DOCPROP, nullptr), E_FAIL);
  EXPECT_EQ(plugin->DocumentPropertySheets(nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(plugin->DevicePropertySheets(nullptr, 0), E_FAIL);
  EXPECT_EQ(plugin->QueryJobAttributes(nullptr, nullptr, 0, nullptr), E_NOTIMPL);
  plugin->Release();
}

// An underscore and the character after it stand for one character of the file name: 0 is a space,
// 1 a dot, 2 a hyphen, 3 and 4 the parentheses, 5 a plus sign, and a second underscore is an
// underscore. So a__b_2c_5 becomes a_b-c+. An unknown escape such as _9 ends the name there, while
// a lone underscore at the end is kept.
TEST(ProfileName, DecodesItsEscapes) {
  struct Case {
    const char16_t* option;
    const char16_t* file;
  };
  const Case cases[] = {
      {u"sRGB_0Color_0Space_0Profile_1icm", u"sRGB Color Space Profile.icm"},
      {u"Kelvane_0Photo_0_3Glossy_4_1icc", u"Kelvane Photo (Glossy).icc"},
      {u"a__b_2c_5", u"a_b-c+"},
      {u"stop_9here", u"stop"},
      {u"trailing_", u"trailing_"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    WCHAR out[64];
    DecodeProfileOptionName(c.option, out, 64);
    EXPECT_EQ(std::u16string(out), c.file);
  }
  // The size counts characters including the terminator. The full result would be "abc def"; five
  // places leave room for four characters, the fourth being the space that _0 stands for.
  WCHAR small[5];
  DecodeProfileOptionName(u"abc_0def", small, 5);
  EXPECT_EQ(std::u16string(small), u"abc ");
}

// A user-interface object that answers fixed settings (one at a time).
struct FixedSettings {
  // The order is that of the table's members: first the function that reads a setting, then the
  // one that updates it.
  OEMUIPROCS procs{&Get, &Update};
  OEMUIOBJ obj{sizeof(OEMUIOBJ), &procs};
  std::map<std::string, std::string> values;

  // The callbacks are static and ignore the object they are given, so they find the settings
  // through this one pointer. A second instance alive at the same time would take over the first
  // one's calls.
  FixedSettings() { Current() = this; }
  ~FixedSettings() { Current() = nullptr; }
  static FixedSettings*& Current() {
    static FixedSettings* current = nullptr;
    return current;
  }
  // Answers as a driver's setting function does: an unknown feature reports a needed size of 0, a
  // known one reports its length with the terminator, also when the buffer is missing or too
  // small. The value "true" needs 5 bytes, so a size of 4 fails with 5 in needed.
  static BOOL APIENTRY Get(PVOID, PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD) {
    FixedSettings* self = Current();
    auto it = self->values.find(feature);
    if (it == self->values.end()) {
      *needed = 0;
      return FALSE;
    }
    *needed = static_cast<DWORD>(it->second.size() + 1);
    if (!output || size < *needed) return FALSE;
    std::memcpy(output, it->second.c_str(), *needed);
    return TRUE;
  }
  // Accepts every update without storing it, so the values change only when a test edits the map.
  static BOOL APIENTRY Update(PVOID, PVOID, DWORD, DWORD) { return TRUE; }
};

// The test printer's driver with the sample's files, so that its model description lies
// in the driver directory.
class ColorProfile : public kvtest::PrinterTest {
 protected:
  // The base fixture has to be set up first, since the driver is added to the spooler it prepares.
  // The plug-in comes from a member initializer, so TearDown can release it even when an assertion
  // ends this method early.
  void SetUp() override {
    PrinterTest::SetUp();
    const std::string sample = std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6";
    kv::host::DriverSpec d;
    d.name = kDriver;
    d.driver_file = u"kv4200.gpd";
    d.config_file = u"kv4200.gpd";
    d.data_file = u"kv4200.gpd";
    std::string error;
    ASSERT_TRUE(kv::host::AddDriver(d, sample, &error)) << error;
    driver_ = CoreDriver::Load(sample + "/kv4200.gpd");
    printer_ = Open();
    // Filled with a pattern so that Untouched can tell an unwritten buffer from one that was
    // cleared.
    std::memset(buffer_, 0xEE, sizeof(buffer_));
  }
  void TearDown() override {
    plugin_->Release();
    PrinterTest::TearDown();
  }
  static std::string ModelFile() { return kv::host::ToHostPath(kv::host::DriverDirectory() + u"\\kv4200.xml"); }
  // Changes the setting in the core driver itself, where the plug-in reads it through uiObject().
  // Feature and option must be ones that the sample description contains, because the found index
  // is used directly.
  void InputColorSpace(const char* option) {
    int f = driver_->description().FindFeature("KVInputColorSpace");
    driver_->settings().Set(f, driver_->description().features[static_cast<size_t>(f)].FindOption(option));
  }
  // size_ and flags_ are passed by address and keep what a call wrote, so a test that queries
  // several times has to set them again where it matters.
  HRESULT Query(POEMUIOBJ obj, ULONG mode = QCP_DEVICEPROFILE) {
    return plugin_->QueryColorProfile(printer_, obj, public_, private_, mode, buffer_, &size_, &flags_);
  }
  // Compares the whole buffer, so even a single terminator written by a failed call is noticed.
  bool Untouched() const {
    for (BYTE b : buffer_)
      if (b != 0xEE) return false;
    return true;
  }

  std::shared_ptr<CoreDriver> driver_;
  COemUIPlugin* plugin_ = new COemUIPlugin();
  HANDLE printer_ = nullptr;
  // Points to an array declared further down. Taking its address before it is initialized is
  // allowed, as nothing is read through it yet.
  PDEVMODEW public_ = reinterpret_cast<PDEVMODEW>(publicBytes_);
  PVOID private_ = privateBytes_;
  BYTE publicBytes_[220] = {};
  BYTE privateBytes_[64] = {};
  // Room for 260 two-byte characters with the terminator, enough for the 255-character name tested
  // below.
  BYTE buffer_[520];
  ULONG size_ = sizeof(buffer_);
  // An arbitrary start value that shows whether a failed call wrote the flags.
  FLONG flags_ = 77;
};

// The colour space is left at the sample's default here, and the refusal must leave buffer, size
// and flags as the caller passed them.
TEST_F(ColorProfile, OnlyTheIcmColourSpaceHasAProfile) {
  EXPECT_EQ(Query(driver_->uiObject()), E_FAIL);
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(size_, sizeof(buffer_));
  EXPECT_EQ(flags_, 77u);
}

TEST_F(ColorProfile, WritesTheDecodedFileName) {
  InputColorSpace("ICM");
  ASSERT_EQ(Query(driver_->uiObject()), S_OK);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer_)), u"sRGB Color Space Profile.icm");
  EXPECT_EQ(flags_, QCP_PROFILEDISK);
  // The block made for the call is gone with it.
  EXPECT_EQ(plugin_->KeptOptionTree(), nullptr);
}

TEST_F(ColorProfile, TheModelsMacrosChooseTheProfileFirst) {
  InputColorSpace("ICM");
  // The feature ICCProfileFileName names the macro "pick", which selects AdobeRGB1998_1icc for
  // KVICCProfileName. Decoding turns _1 into a dot, hence AdobeRGB1998.icc instead of the sRGB
  // name of the test before.
  const std::string xml =
      "<?xml version=\"1.0\"?><device><software><component><name>Quorl</name></component></software><helper>"
      "<features><feature><name>ICCProfileFileName</name><macro_name>pick</macro_name></feature></features>"
      "<macros><macro><name>pick</name><select_option>KVICCProfileName.AdobeRGB1998_1icc</select_option></macro>"
      "</macros></helper></device>";
  // The printer's model description, in the driver directory.
  std::ofstream(ModelFile(), std::ios::binary | std::ios::trunc) << xml;
  // The macros change the items of the open sheet's tree.
  kv::printcore::TreeOptions options;
  options.printer = printer_;
  // The query below goes through this tree's own object, not driver_->uiObject(), because the
  // macro's selection has to be visible in the settings that are read afterwards.
  auto tree = driver_->OpenTree(kv::printcore::TreeKind::Document, options);
  plugin_->KeepOptionTree(tree->param());
  ASSERT_EQ(Query(tree->param()->poemuiobj), S_OK);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer_)), u"AdobeRGB1998.icc");
  // The tree ends with this test body, before TearDown releases the plug-in, so its parameter
  // block has to be taken back first.
  plugin_->KeepOptionTree(nullptr);
}

TEST_F(ColorProfile, ASmallBufferLearnsTheSize) {
  InputColorSpace("ICM");
  // "sRGB Color Space Profile.icm" has 28 characters; with the terminator that makes 29 of two
  // bytes each, 58 bytes.
  const ULONG needed = (28 + 1) * 2;
  // One size far too small and one a single byte short (57), to catch a check that rounds or
  // forgets the terminator.
  for (ULONG given : {ULONG{10}, needed - 1}) {
    // The failed call replaces size_ with the needed size, so it is set anew in each pass.
    size_ = given;
    SetLastError(0);
    EXPECT_EQ(Query(driver_->uiObject()), E_FAIL);
    EXPECT_EQ(size_, needed);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_TRUE(Untouched());
  }
  // Exactly the reported size must be enough, so that a caller can ask, allocate and ask again.
  size_ = needed;
  EXPECT_EQ(Query(driver_->uiObject()), S_OK);
  // 600 is more than needed, so this failure comes from the missing buffer alone, and the size is
  // still reported.
  size_ = 600;
  EXPECT_EQ(plugin_->QueryColorProfile(printer_, driver_->uiObject(), public_, private_, 0, nullptr, &size_, &flags_),
            E_FAIL);
  EXPECT_EQ(size_, needed);
}

TEST_F(ColorProfile, WithoutTheModelDescriptionThereIsNoProfile) {
  InputColorSpace("ICM");
  // The assertion also makes sure that the file was there; otherwise the test would prove nothing
  // about its absence.
  ASSERT_TRUE(std::filesystem::remove(ModelFile()));
  EXPECT_EQ(Query(driver_->uiObject()), E_FAIL);
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(plugin_->RuleEngine()->m_bLoaded, 0u);
}

TEST_F(ColorProfile, RefusesBadArgumentsAndLongNames) {
  InputColorSpace("ICM");
  POEMUIOBJ obj = driver_->uiObject();
  // Each call spoils one argument and keeps the others valid, so each refusal has a single cause.
  EXPECT_EQ(plugin_->QueryColorProfile(INVALID_HANDLE_VALUE, obj, public_, private_, 0, buffer_, &size_, &flags_),
            E_FAIL);
  EXPECT_EQ(plugin_->QueryColorProfile(printer_, nullptr, public_, private_, 0, buffer_, &size_, &flags_), E_FAIL);
  EXPECT_EQ(plugin_->QueryColorProfile(printer_, obj, nullptr, private_, 0, buffer_, &size_, &flags_), E_FAIL);
  EXPECT_EQ(plugin_->QueryColorProfile(printer_, obj, public_, nullptr, 0, buffer_, &size_, &flags_), E_FAIL);
  EXPECT_EQ(plugin_->QueryColorProfile(printer_, obj, public_, private_, 0, buffer_, nullptr, &flags_), E_FAIL);
  EXPECT_EQ(plugin_->QueryColorProfile(printer_, obj, public_, private_, 0, buffer_, &size_, nullptr), E_FAIL);
  EXPECT_EQ(Query(obj, QCP_SOURCEPROFILE), E_FAIL);
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(size_, sizeof(buffer_));

  // From here the settings are fixed strings, because the sample has no profile names of the
  // lengths needed. The lower-case "icm" is accepted just like the "ICM" used elsewhere.
  FixedSettings fixed;
  fixed.values = {{"KVInputColorSpace", "icm"},
                  {"KVXMLFileUsed", "kv4200.xml"},
                  {"KVICCProfileName", std::string(255, 'p')}};
  EXPECT_EQ(Query(&fixed.obj), S_OK);
  // 255 characters are accepted and 256 refused. The longer name would need 257 * 2 = 514 bytes
  // and fit the 520-byte buffer, so the refusal comes from the limit on the name itself.
  fixed.values["KVICCProfileName"] = std::string(256, 'p');
  std::memset(buffer_, 0xEE, sizeof(buffer_));
  EXPECT_EQ(Query(&fixed.obj), E_FAIL);
  EXPECT_TRUE(Untouched());
  // size_ is not set again between the two queries, so this also shows that the successful one
  // left it alone.
  EXPECT_EQ(size_, sizeof(buffer_));
}

// What the font-installer dialog found in its context while it was open.
struct FontDialogSeen {
  POEMFONTINSTPARAM param = nullptr;
  bool handlerGiven = false;
};
// Global because the dialog script in SetUp captures nothing and cannot reach the fixture.
std::vector<FontDialogSeen> g_fontDialogs;

// Returns TRUE for WM_INITDIALOG and FALSE for other messages, which leaves them to the default
// dialog handling.
INT_PTR CALLBACK OwnerProc(HWND, UINT uMsg, WPARAM, LPARAM) { return uMsg == WM_INITDIALOG; }

class FontInstaller : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = CoreDriver::Load(std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6/kv4200.gpd");
    // The plug-in's module handle is shared by the whole process; the old value is saved so that
    // later tests find it unchanged.
    savedModule_ = g_hModule;
    // DONT_RESOLVE_DLL_REFERENCES maps the module without running its entry point, which is enough
    // to take dialog templates from it.
    g_hModule = LoadLibraryExW(sheettest::BuiltModulePath("KVDRVUI.DLL").c_str(), nullptr,
                               DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(g_hModule, nullptr);
    // A window for the dialog to be owned by.
    std::vector<WORD> t = {LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0, 0, 0, 0, 200, 100, 0, 0, 0};
    // The words of t are a DLGTEMPLATE: the style, an empty extended style, no controls, position
    // 0,0, size 200 by 100, then empty menu, class and title.
    window_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr, OwnerProc, 0);
    // Both templates get the same script, so the test can tell them apart by the recorded template
    // id only.
    for (WORD id : {kIdDlgFontInstall, kIdDlgFontInstallRtl})
      kv::host::SetDialogScript(id, [](HWND dialog) {
        auto* context = reinterpret_cast<FontInstallerContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
        g_fontDialogs.push_back({context ? context->pFontInstParam : nullptr, context && context->pHandler});
        // Ends the dialog from inside, so the slot call that opened it can return; IDCANCEL is the
        // result the test looks for.
        kv::host::ClickButton(dialog, IDCANCEL);
      });
    g_fontDialogs.clear();
    kv::host::ClearDialogSessions();
  }
  void TearDown() override {
    // The option tree is taken back before the plug-in goes, and the module is freed only after
    // ResetUi has cleared the windows made from its templates.
    plugin_->KeepOptionTree(nullptr);
    plugin_->Release();
    kv::host::ResetUi();
    FreeLibrary(g_hModule);
    g_hModule = savedModule_;
  }
  // tree_ owns the parameter block the plug-in is given, so it has to live until TearDown
  // withdraws it.
  void OpenSheet() {
    tree_ = driver_->OpenTree(TreeKind::Document);
    plugin_->KeepOptionTree(tree_->param());
  }

  std::shared_ptr<CoreDriver> driver_;
  // Declared after driver_, so it is destroyed before this fixture's reference to the driver.
  std::unique_ptr<kv::printcore::OptionTree> tree_;
  COemUIPlugin* plugin_ = new COemUIPlugin();
  HINSTANCE savedModule_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(FontInstaller, ExternalFontsNeedASheetThatOffersTheInstaller) {
  // No sheet has been opened yet, and both slots decline before looking at their null arguments.
  EXPECT_EQ(plugin_->UpdateExternalFonts(nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(plugin_->FontInstallerDlgProc(window_, 0, 0, 0), E_NOTIMPL);
  OpenSheet();
  EXPECT_EQ(plugin_->UpdateExternalFonts(nullptr, nullptr, nullptr), S_OK);

  FixedSettings fixed;
  fixed.values = {{"KVFontInstaller", "FALSE"}};
  // Only the user-interface object is filled in; this is all the plug-in needs here to read
  // KVFontInstaller.
  OEMCUIPPARAM param{};
  param.poemuiobj = &fixed.obj;
  plugin_->KeepOptionTree(&param);
  EXPECT_EQ(plugin_->UpdateExternalFonts(nullptr, nullptr, nullptr), E_NOTIMPL);
  // The same parameter block now answers differently, so the setting is read at each call and not
  // remembered from KeepOptionTree.
  fixed.values["KVFontInstaller"] = "true";
  EXPECT_EQ(plugin_->UpdateExternalFonts(nullptr, nullptr, nullptr), S_OK);
}

TEST_F(FontInstaller, TheDialogOnlyForUsersWhoMayChangeFonts) {
  OpenSheet();
  struct Case {
    DWORD flags;
    bool window;
    DWORD rtl;
    WORD shown;  // 0: no dialog
  };
  // The dialog needs an owner window and flags equal to FG_CANCHANGE: with one more bit set it
  // stays away, as it does with no bit at all. The right-to-left value only chooses between the
  // two templates.
  const Case cases[] = {{FG_CANCHANGE, true, 0, kIdDlgFontInstall},
                        {FG_CANCHANGE, true, 1, kIdDlgFontInstallRtl},
                        {FG_CANCHANGE | 1, true, 0, 0},
                        {0, true, 0, 0},
                        {FG_CANCHANGE, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    g_fontDialogs.clear();
    kv::host::ClearDialogSessions();
    plugin_->Handler()->m_bRightToLeft = c.rtl;
    OEMFONTINSTPARAM param{sizeof(OEMFONTINSTPARAM), nullptr, nullptr, nullptr, c.flags, nullptr};
    // The slot answers S_OK whether or not a dialog came up, so the recorded sessions have to show
    // the difference.
    EXPECT_EQ(plugin_->FontInstallerDlgProc(c.window ? window_ : nullptr, 0, 0, reinterpret_cast<LPARAM>(&param)),
              S_OK);
    const std::vector<kv::host::DialogSession> sessions = kv::host::DialogSessions();
    if (c.shown == 0) {
      EXPECT_TRUE(sessions.empty());
      continue;
    }
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].module, g_hModule);
    EXPECT_EQ(sessions[0].template_id, c.shown);
    EXPECT_EQ(sessions[0].owner, window_);
    EXPECT_EQ(sessions[0].result, IDCANCEL);
    ASSERT_EQ(g_fontDialogs.size(), 1u);
    // Compares addresses: the dialog works on the caller's own parameter block, not on a copy.
    EXPECT_EQ(g_fontDialogs[0].param, &param);
    EXPECT_TRUE(g_fontDialogs[0].handlerGiven);
  }
}

class DriverEvents : public kvtest::PrinterTest {
 protected:
  void TearDown() override {
    // The plug-in is released while the spooler of the base fixture still exists.
    plugin_->Release();
    PrinterTest::TearDown();
  }
  COemUIPlugin* plugin_ = new COemUIPlugin();
};

TEST_F(DriverEvents, LeaveTheirWorkToTheCoreDriverAndKeepTheEnvironment) {
  // Positional values: driver version 3, the driver's name, then the environment, which the
  // plug-in is expected to keep.
  DRIVER_INFO_2W info{3, const_cast<LPWSTR>(kDriver), const_cast<LPWSTR>(u"Windows x64"), nullptr, nullptr, nullptr};
  for (DWORD event : {1u, 2u, 3u})
    EXPECT_EQ(plugin_->DriverEvent(event, 2, reinterpret_cast<LPBYTE>(&info), 0), E_NOTIMPL);
  EXPECT_EQ(std::u16string(plugin_->Handler()->m_Utility.m_pszEnvironmentName), u"Windows x64");
  // The remaining calls pass another level or no data at all. They must get the same answer as the
  // normal case, without a failure.
  DRIVER_INFO_1W one{const_cast<LPWSTR>(kDriver)};
  EXPECT_EQ(plugin_->DriverEvent(1, 1, reinterpret_cast<LPBYTE>(&one), 0), E_NOTIMPL);
  EXPECT_EQ(plugin_->DriverEvent(1, 4, reinterpret_cast<LPBYTE>(&info), 0), E_NOTIMPL);
  EXPECT_EQ(plugin_->DriverEvent(1, 2, nullptr, 0), E_NOTIMPL);
  // Printers opened while handling the events must have been closed again.
  EXPECT_EQ(kv::host::OpenPrinterHandleCount(), 0u);
}

class Upgrade : public kvtest::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    // The upgrade moves the printer to KVPRPROC at the end, so the processor has to be installed
    // beforehand.
    kv::host::PrintProcessorSpec processor;
    processor.name = u"KVPRPROC";
    processor.dll = u"KVPRPROC.DLL";
    processor.datatypes = {u"RAW", u"NT EMF 1.008"};
    ASSERT_TRUE(kv::host::AddPrintProcessor(processor));
    // seams_ is declared before plugin_ and belongs to the fixture, so it is still there when
    // TearDown releases the plug-in that uses it.
    plugin_->UseSeams(&seams_);
    // This published value is what the upgrade compares the new driver name with.
    ASSERT_EQ(SetString(u"DsSpooler", u"driverName", kDriver), ERROR_SUCCESS);
  }
  void TearDown() override {
    plugin_->Release();
    PrinterTest::TearDown();
  }
  ModuleSeams seams_;
  COemUIPlugin* plugin_ = new COemUIPlugin();
};

TEST_F(Upgrade, ComparesThePublishedDriverNameExactly) {
  struct Case {
    DWORD level;
    const char16_t* newName;
    BOOL same;
  };
  // Before Windows Vista the import of an upgrade to the same driver ends with the refresh
  // of the printer's device mode, which leaves "InstallationComplete" behind.
  kv::host::SetOsVersion(5, 1, 2600);
  // The second name differs from the published one only in upper and lower case, the third has the
  // right name but comes with level 1. Neither counts as the same driver, though both imports
  // still run.
  for (const Case& c : {Case{2, kDriver, TRUE}, Case{2, u"kv test driver", FALSE}, Case{1, kDriver, FALSE}}) {
    // Both values are removed before each pass; one left from the pass before would make the
    // checks below succeed for the wrong reason.
    DeletePrinterDataW(Open(), u"InstallationComplete");
    DeletePrinterDataW(Open(), u"KCMStatus");
    DRIVER_UPGRADE_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(kPrinter);
    info.pName = const_cast<LPWSTR>(c.newName);
    EXPECT_EQ(plugin_->UpgradePrinter(c.level, reinterpret_cast<PBYTE>(&info)), S_OK);
    EXPECT_TRUE(Has(u"PrinterDriverData", u"KCMStatus"));  // the import ran (no library: status 0)
    EXPECT_EQ(Has(u"PrinterDriverData", u"InstallationComplete"), c.same != FALSE);
  }
  // Takes back the Windows version set above, so that it does not reach later tests.
  kv::host::ResetProcessFacts();
  // The printer runs on the maker's print processor afterwards.
  std::vector<BYTE> info(4096);
  DWORD needed = 0;
  // The buffer holds the structure followed by its strings, and pPrintProcessor points into it, so
  // it must live until the comparison is done.
  ASSERT_TRUE(GetPrinterW(Open(), 2, info.data(), static_cast<DWORD>(info.size()), &needed));
  EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pPrintProcessor), u"KVPRPROC");
}

}  // namespace
