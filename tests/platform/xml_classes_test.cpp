// The XML classes through the COM run time, and documents at Windows paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/com.h"
#include "platform/host/paths.h"
#include "unique_temp.h"
#include "xml_test_util.h"

namespace kv::test {
namespace {

class XmlClasses : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(XmlClasses, CoCreateInstanceServesEveryClass) {
  struct Case {
    const CLSID* clsid;
    const IID* iid;
  } cases[] = {
      {&CLSID_DOMDocument, &IID_IXMLDOMDocument},     {&CLSID_DOMDocument30, &IID_IXMLDOMDocument2},
      {&CLSID_DOMDocument40, &IID_IXMLDOMDocument2},  {&CLSID_DOMDocument60, &IID_IXMLDOMDocument2},
      {&CLSID_MXNamespaceManager40, &IID_IMXNamespaceManager},
      {&CLSID_MXNamespaceManager60, &IID_IMXNamespaceManager},
  };
  for (const Case& c : cases) {
    Com<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(*c.clsid, nullptr, CLSCTX_INPROC_SERVER, *c.iid, object.OutVoid()), S_OK);
    EXPECT_TRUE(object);
  }
  Com<IUnknown> object;
  // A non-null outer object asks for aggregation. IID_IUnknown is the one interface COM allows in
  // such a request, so the refusal comes from the class and not from the interface asked for.
  Com<IUnknown> outer(NewDocument().As<IUnknown>(IID_IUnknown));
  EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument, outer.get(), CLSCTX_INPROC_SERVER, IID_IUnknown, object.OutVoid()),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, object.OutVoid()),
            E_NOINTERFACE);
}

// The description loader's way in: the version-independent document as IXMLDOMDocument,
// a Windows path, no property changed.
TEST_F(XmlClasses, LoadFromAWindowsPath) {
  const std::string saved_state = kv::host::StateDirectory();
  const std::filesystem::path state = kvtest::UniqueTempPath("xml_classes");
  // Drive C: is the directory drives/c under the state directory. The load below asks for
  // DRIVERS\model.xml while the disk has Drivers/Model.xml, so the lookup has to ignore case.
  std::filesystem::create_directories(state / "drives" / "c" / "Drivers");
  kv::host::SetStateDirectory(state.string());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before load opens it.
  std::ofstream(state / "drives" / "c" / "Drivers" / "Model.xml") << "<device><software/></device>";

  Com<IXMLDOMDocument> doc;
  ASSERT_EQ(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, doc.OutVoid()),
            S_OK);
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(doc->load(VarStr(u"C:\\DRIVERS\\model.xml"), &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(doc->save(VarStr(u"C:\\Drivers\\Copy.xml")), S_OK);
  EXPECT_TRUE(std::filesystem::exists(state / "drives" / "c" / "Drivers" / "Copy.xml"));
  EXPECT_EQ(doc->load(VarStr(u"C:\\Drivers\\Missing.xml"), &ok), S_FALSE);

  kv::host::SetStateDirectory(saved_state);
  std::filesystem::remove_all(state);
}

}  // namespace
}  // namespace kv::test
