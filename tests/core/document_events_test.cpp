// Document events: the filter, the installation and PostScript roads, and the forwarding
// of each event to the extension modules listed for it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/document_events.h"
#include "core/extension_events.h"
#include "core/oem_ui_plugin.h"
#include "platform/devmode.h"
#include "platform/host/process.h"
#include "platform/winspool_driver.h"
#include "tests/core/printer_fixture.h"
#include "tests/core/sample_extension.h"

namespace {

using kvtest::SampleExtension;

// Every test starts with each document event subscribed to the sample module and with an empty
// call record. What Take returns after an Event is therefore the work of that event alone. Nothing
// is forwarded until Complete has run, so a test that expects calls has to begin with it.
class DocumentEvents : public kvtest::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    plugin_ = new COemUIPlugin();
    std::vector<std::pair<std::string, std::vector<std::string>>> events;
    for (DWORD i = kExtDocEventStartDocPre; i <= kExtDocEventResetDCPost; ++i) {
      // The event names are plain ASCII, so copying them unit by unit into a narrow string loses
      // nothing.
      std::u16string name = ExtensionEventName(i);
      events.push_back({std::string(name.begin(), name.end()), {"KVSAMPEXT.DLL"}});
    }
    // Two modules for the start of a page: both, in file order.
    events.push_back({"DocEventStartPage", {"KVSAMPEXT.DLL"}});
    // The pair pushed last repeats a name the loop has already produced. A repeated event adds its
    // modules to the earlier entry instead of replacing them, which is why a start of page is
    // expected to give two calls.
    SampleExtension::Install(events);
    SampleExtension::NameInDriverKey(Open(), kDriver, u"kvext.xml");
    // Take returns the recorded calls and empties the record, so this drops whatever was recorded
    // before the test body.
    SampleExtension::Take();
  }
  void TearDown() override {
    // The object counts references: new gave the fixture one, and Release gives it back where
    // delete would bypass the count.
    plugin_->Release();
    SampleExtension::Take();
    // The system version is a fact of the whole process. Without the reset, the version set by the
    // PostScript test would reach the tests that run after it.
    kv::host::ResetProcessFacts();
    PrinterTest::TearDown();
  }
  // Zero is the value that means complete; with 1 the events are still held back.
  void Complete() { SetDword(u"InstallationComplete", 0); }
  // The job number is the input block, and its four bytes are the 4 in the expected call texts.
  // The device context is an invented number, good for passing on but not for drawing. The output
  // arguments matter for the filter query and stay empty for the other events.
  HRESULT Event(INT esc, INT* result, ULONG cbOut = 0, PVOID out = nullptr) {
    DWORD job = 7;
    return plugin_->DocumentEvent(Open(), reinterpret_cast<HDC>(0x1234), esc, sizeof(job), &job, cbOut, out, result);
  }
  // A global device mode that carries the PostScript core driver's signature.
  void UsePostScriptDevmode() {
    // The eight extra bytes are the private part that dmDriverExtra announces. The signature has
    // to stand at its very start, directly behind the public structure.
    std::vector<BYTE> dm(sizeof(DEVMODEW) + 8, 0);
    auto* pdm = reinterpret_cast<DEVMODEW*>(dm.data());
    pdm->dmSpecVersion = DM_SPECVERSION;
    pdm->dmSize = sizeof(DEVMODEW);
    pdm->dmDriverExtra = 8;
    std::memcpy(dm.data() + sizeof(DEVMODEW), "PRIV", 4);
    // Level 8 sets the printer's global default, which holds for all users; the per-user default
    // has a level of its own.
    PRINTER_INFO_8W info{pdm};
    ASSERT_TRUE(SetPrinterW(Open(), 8, reinterpret_cast<LPBYTE>(&info), 0));
  }

  COemUIPlugin* plugin_ = nullptr;
};

TEST_F(DocumentEvents, NothingHappensBeforeTheInstallationIsComplete) {
  for (INT esc = 1; esc <= 14; ++esc) {
    // The start value is neither 0 nor 1, so a result of 1 proves that the call wrote it.
    INT result = -5;
    EXPECT_EQ(Event(esc, &result), S_OK);
    EXPECT_EQ(result, 1);
  }
  EXPECT_TRUE(SampleExtension::Take().empty());
  SetDword(u"InstallationComplete", 1);  // the refresh of the pre-Vista installation
  INT result = 0;
  EXPECT_EQ(Event(DOCUMENTEVENT_STARTPAGE, &result), S_OK);
  EXPECT_TRUE(SampleExtension::Take().empty());
}

TEST_F(DocumentEvents, EachSubscribedEventReachesItsModules) {
  Complete();
  // A call text holds the function name, the event number and the input size. Events with no
  // module listed, and the unknown number 99, still return S_OK with result 1, so a caller cannot
  // tell from the result whether a module ran.
  struct Case {
    INT esc;
    std::vector<std::string> calls;
  } cases[] = {
      {DOCUMENTEVENT_CREATEDCPRE, {"DocEventCreateDCPre(1, 4)"}},
      {DOCUMENTEVENT_CREATEDCPOST, {"DocEventCreateDCPost(2, 4)"}},
      {DOCUMENTEVENT_RESETDCPRE, {"DocEventResetDCPre(3, 4)"}},
      {DOCUMENTEVENT_RESETDCPOST, {"DocEventResetDCPost(4, 4)"}},
      {DOCUMENTEVENT_STARTDOC, {"DocEventStartDocPre(5, 4)"}},
      {DOCUMENTEVENT_STARTPAGE, {"DocEventStartPage(6, 4)", "DocEventStartPage(6, 4)"}},
      {DOCUMENTEVENT_ENDPAGE, {"DocEventEndPage(7, 4)"}},
      {DOCUMENTEVENT_STARTDOCPOST, {"DocEventStartDocPost(13, 4)"}},
      {DOCUMENTEVENT_ENDDOC, {}},
      {DOCUMENTEVENT_ABORTDOC, {}},
      {DOCUMENTEVENT_DELETEDC, {}},
      {DOCUMENTEVENT_ESCAPE, {}},
      {DOCUMENTEVENT_ENDDOCPOST, {}},
      {99, {}},
  };
  for (const auto& c : cases) {
    INT result = 0;
    EXPECT_EQ(Event(c.esc, &result), S_OK) << c.esc;
    EXPECT_EQ(result, 1) << c.esc;
    EXPECT_EQ(SampleExtension::Take(), c.calls) << c.esc;
  }
  // Nothing stays loaded after a document event.
  EXPECT_EQ(plugin_->ExtensionModules()->Count(), 0u);
}

TEST_F(DocumentEvents, TheFilterListsEightEventsStartOfDocumentAfterFirst) {
  Complete();
  // The number needed stays 8 whatever the caller allocated, and the number returned is the
  // smaller of the two. With room for 3 the caller gets 13, 5 and 1; with room for 0 it gets none
  // but still learns how many to allocate.
  struct Case {
    UINT allocated;
    UINT returned;
  } cases[] = {{8, 8}, {20, 8}, {3, 3}, {0, 0}};
  for (const auto& c : cases) {
    // The block has room for 20 entries in every row, so a write past the allocated count lands in
    // the test's own memory and shows as a changed 0xEE.
    std::vector<BYTE> block(offsetof(DOCEVENT_FILTER, aDocEventCall) + 20 * sizeof(DWORD), 0xEE);
    auto* filter = reinterpret_cast<DOCEVENT_FILTER*>(block.data());
    // The byte size covers the whole block even when fewer elements are allocated. The rows with 3
    // and 0 thus show that the element count is the limit, not the size.
    filter->cbSize = static_cast<UINT>(block.size());
    filter->cElementsAllocated = c.allocated;
    INT result = 0;
    ASSERT_EQ(Event(DOCUMENTEVENT_QUERYFILTER, &result, static_cast<ULONG>(block.size()), filter), S_OK);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(filter->cElementsNeeded, 8u);
    EXPECT_EQ(filter->cElementsReturned, c.returned);
    const DWORD expected[] = {13, 5, 1, 2, 3, 4, 6, 7};
    for (UINT i = 0; i < c.returned; ++i) EXPECT_EQ(filter->aDocEventCall[i], expected[i]);
    // Nothing beyond what the caller made room for.
    for (size_t i = offsetof(DOCEVENT_FILTER, aDocEventCall) + c.allocated * sizeof(DWORD); i < block.size(); ++i)
      ASSERT_EQ(block[i], 0xEE) << c.allocated;
  }
}

TEST_F(DocumentEvents, PostScriptBeforeWindowsXPNeedsTheDriversConsent) {
  Complete();
  UsePostScriptDevmode();
  // Version 5.0 is Windows 2000 and 5.1 is Windows XP. Without consent, 5.0 answers E_NOTIMPL with
  // result 0 and forwards nothing. The 10.0 row guards the comparison: its minor number is below
  // 1, yet it counts as later because the major number decides first.
  struct Case {
    DWORD major, minor;
    bool enabled;
    HRESULT hr;
    INT result;
    size_t calls;
  } cases[] = {
      {5, 0, false, E_NOTIMPL, 0, 0},
      {5, 0, true, S_OK, 1, 1},
      {5, 1, false, S_OK, 1, 1},
      {10, 0, false, S_OK, 1, 1},
  };
  for (const auto& c : cases) {
    kv::host::SetOsVersion(c.major, c.minor, 2195);
    CDriverUtility utility;
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(DriverKeyPathRule(&utility, Open(), kDriver, path));
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    // The value is written in every row, as 0 too, so the consent given in the second row does not
    // carry over to the third.
    const DWORD value = c.enabled ? 1 : 0;
    RegSetValueExW(h, u"EnablePSDocumentEvent", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(h);
    INT result = -5;
    EXPECT_EQ(Event(DOCUMENTEVENT_ENDPAGE, &result), c.hr) << c.major << "." << c.minor;
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(SampleExtension::Take().size(), c.calls);
  }
}

}  // namespace
