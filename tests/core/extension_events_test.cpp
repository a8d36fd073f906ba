// The extension description and where its name and its modules may come from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/extension_events.h"
#include "core/oem_ui_plugin.h"
#include "platform/host/paths.h"
#include "platform/host/spooler.h"
#include "platform/winspool_driver.h"
#include "tests/core/printer_fixture.h"
#include "tests/core/sample_extension.h"

namespace {

using kvtest::SampleExtension;

// The walk follows pNext from pFirst, so the result keeps the order in which the modules would be
// called. The names are copied and stay valid after the table is freed; an event without modules
// gives an empty vector.
std::vector<std::u16string> Modules(const EventActionList& entry) {
  std::vector<std::u16string> out;
  for (const EventActionNode* n = entry.pFirst; n; n = n->pNext) out.emplace_back(n->szModule);
  return out;
}

TEST(EventActionTable, FollowsTheDescriptionsEventsAndModules) {
  const std::string path = ::testing::TempDir() + "/event_actions.xml";
  // The stream is a temporary that lives until the end of this statement. The file is therefore
  // written and closed before the list opens it.
  std::ofstream(path, std::ios::binary)
      << "<?xml version=\"1.0\"?><x><events>"
         "<event><name>DocEventStartPage</name><m><f>A.DLL</f></m><m><f>B.DLL</f></m></event>"
         "<event><name>docpropsheetinit</name><m><f>C.DLL</f></m></event>"  // another case: unknown
         "<event><name>NoSuchEvent</name><m><f>D.DLL</f></m></event>"
         "<event><name>DocEventStartPage</name><m><f>E.DLL</f></m></event>"  // appended
         "<event><name>CommonUIProp</name><m><f>F.DLL</f></m><m/><m><f>G.DLL</f></m></event>"  // ends at <m/>
         "<event><name>DriverEventInit</name><!-- none --><m><f>H.DLL</f></m></event>"
         "</events></x>";
  CEventActionList list(std::u16string(path.begin(), path.end()).c_str());
  ASSERT_TRUE(list.Selected());
  EventActionList* table = nullptr;
  ASSERT_TRUE(list.BuildEventActionTable(&table));
  EXPECT_EQ(Modules(table[kExtDocEventStartPage]), (std::vector<std::u16string>{u"A.DLL", u"B.DLL", u"E.DLL"}));
  EXPECT_TRUE(Modules(table[kExtDocPropSheetInit]).empty());
  EXPECT_EQ(Modules(table[kExtCommonUIProp]), std::vector<std::u16string>{u"F.DLL"});
  EXPECT_EQ(Modules(table[kExtDriverEventInit]), std::vector<std::u16string>{u"H.DLL"});
  // A new table has each cursor at the head of its list, ready for a first pass.
  EXPECT_EQ(table[kExtDocEventStartPage].pCursor, table[kExtDocEventStartPage].pFirst);
  // The table belongs to the caller and is freed with all its nodes by this one call.
  FreeEventActionTable(table);

  // A file that cannot be opened is noticed through Selected, and building a table from it then
  // fails as well.
  CEventActionList missing(u"/no/such/file.xml");
  EXPECT_FALSE(missing.Selected());
  EXPECT_FALSE(missing.BuildEventActionTable(&table));
}

class ExtensionSources : public kvtest::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    // A fresh plugin object for each test matters here, because the object remembers the
    // description it has loaded.
    plugin_ = new COemUIPlugin();
  }
  void TearDown() override {
    plugin_->Release();
    SampleExtension::Take();
    PrinterTest::TearDown();
  }
  // The sheet's tree names the printer whose driver directory the modules come from.
  void KeepTree() {
    tree_.cbSize = sizeof(tree_);
    tree_.hPrinter = Open();
    // The tree is a member and not a local of this function, so it is still there when a later
    // forward needs the printer handle. The tests that call this pass null again before the object
    // is released.
    plugin_->KeepOptionTree(&tree_);
  }
  // This writes the current user's setting. The driver's own key is a separate place, filled by
  // NameInDriverKey.
  void UserCopy(const std::u16string& name) {
    SampleExtension::SetText(HKEY_CURRENT_USER, u"Software\\Kelvane\\DEMFileData\\KV Test Driver", u"DEMFile", name);
  }
  COemUIPlugin* plugin_ = nullptr;
  OEMCUIPPARAM tree_{};
};

TEST_F(ExtensionSources, OnlyPlainNamesOfTheDriverDirectoryLoad) {
  // A description outside the driver directory that would load a module of its own.
  const std::filesystem::path outside = kv::host::ToHostPath(u"C:\\outside");
  // The file really exists and is well formed, so a refusal below is due to its name and not to a
  // failed open.
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "evil.xml") << "<x><events><event><name>CommonUIProp</name><m><f>KVSAMPEXT.DLL</f></m>"
                                         "</event></events></x>";
  // The forms are a climb through parent folders, a full path with a drive, a path from the root,
  // the parent folder alone and an empty name.
  for (const char16_t* name : {u"..\\..\\..\\..\\..\\..\\outside\\evil.xml", u"C:\\outside\\evil.xml",
                               u"/outside/evil.xml", u"..", u""}) {
    UserCopy(name);
    // A refused name is not remembered: the same plugin object loads a valid description further
    // down.
    EXPECT_FALSE(LoadExtensionDescription(plugin_, Open(), kDriver));
  }
  // A plain name of the user's copy is taken when the driver's key has none.
  SampleExtension::Install({{"CommonUIProp", {"KVSAMPEXT.DLL", "..\\KVSAMPEXT.DLL", "C:\\x\\KVSAMPEXT.DLL"}}});
  UserCopy(u"kvext.xml");
  ASSERT_TRUE(LoadExtensionDescription(plugin_, Open(), kDriver));
  // The tree has to be in place before the forward, since the modules are looked for in the driver
  // directory of its printer.
  KeepTree();
  EXPECT_EQ(ForwardCommonUIPropToExtensions(plugin_, 1, nullptr), 1);
  // Of the three, only the plain name was loaded.
  EXPECT_EQ(SampleExtension::Take(), std::vector<std::string>{"CommonUIProp(1)"});
  plugin_->KeepOptionTree(nullptr);
}

TEST_F(ExtensionSources, TheDescriptionIsReadOncePerPluginObject) {
  SampleExtension::Install({{"DriverEventInit", {"KVSAMPEXT.DLL"}}});
  SampleExtension::NameInDriverKey(Open(), kDriver, u"kvext.xml");
  ASSERT_TRUE(LoadExtensionDescription(plugin_, Open(), kDriver));
  // The file changes behind the plugin's back. The second load reports success but keeps the first
  // description, so the init event still has its module and the delete event has none.
  SampleExtension::Install({{"DriverEventDelete", {"KVSAMPEXT.DLL"}}});
  ASSERT_TRUE(LoadExtensionDescription(plugin_, Open(), kDriver));
  KeepTree();
  EXPECT_EQ(ForwardDriverEventToExtensions(plugin_, 1, 3, nullptr, 0, kExtDriverEventInit), 1);
  // With no module listed, the call still returns 2 and nothing is recorded for it.
  EXPECT_EQ(ForwardDriverEventToExtensions(plugin_, 2, 3, nullptr, 0, kExtDriverEventDelete), 2);
  EXPECT_EQ(SampleExtension::Take(), std::vector<std::string>{"DriverEventInit(1, 3)"});
  // The next object reads the changed file.
  COemUIPlugin* next = new COemUIPlugin();
  ASSERT_TRUE(LoadExtensionDescription(next, Open(), kDriver));
  // Both objects are given the same tree, so the difference in what they call comes from the
  // description alone.
  next->KeepOptionTree(&tree_);
  ForwardDriverEventToExtensions(next, 2, 3, nullptr, 0, kExtDriverEventDelete);
  EXPECT_EQ(SampleExtension::Take(), std::vector<std::string>{"DriverEventDelete(2, 3)"});
  plugin_->KeepOptionTree(nullptr);
  next->KeepOptionTree(nullptr);
  next->Release();
}

TEST(PlainModuleFileName, RefusesFoldersDrivesAndParents) {
  // "C:b.dll" has no separator but still names a drive, so a check for slashes alone would let it
  // through.
  for (const char16_t* bad : {u"", u".", u"..", u"a\\b.dll", u"a/b.dll", u"C:b.dll", u"\\\\server\\x.dll"})
    EXPECT_FALSE(IsPlainModuleFileName(bad));
  // A name may hold blanks and may begin with two dots, as long as it is not the parent folder
  // itself.
  for (const char16_t* good : {u"KVSAMPEXT.DLL", u"kv ext.xml", u"..dll"}) EXPECT_TRUE(IsPlainModuleFileName(good));
  // These 256 letters contain no forbidden character, so the name is refused for its length.
  EXPECT_FALSE(IsPlainModuleFileName(std::u16string(256, u'a').c_str()));
}

}  // namespace
