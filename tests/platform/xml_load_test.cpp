// Loading documents: files, strings, failures, and the parser's safety settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "unique_temp.h"
#include "xml_test_util.h"

namespace kv::test {
namespace {

// Loads XML from files and strings into fresh documents and checks the result code, the success
// flag, the tree and the parse error. Fixture and TempFile supply paths, and Load wraps a path in
// a VARIANT string and returns the HRESULT together with the flag. The tests then read the root or
// the parse error from the same document, because both describe its latest load.
std::u16string Fixture(const char* name) { return Widen(std::string(KV_TEST_DATA_DIR "/platform/data/xml/") + name); }

struct Loaded {
  HRESULT hr;
  VARIANT_BOOL ok;
};

Loaded Load(IXMLDOMDocument* doc, const std::u16string& path) {
  VarStr source(path);
  // 12345 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a load that leaves the flag
  // unwritten fails whichever value the test expects.
  VARIANT_BOOL ok = 12345;
  const HRESULT hr = doc->load(source, &ok);
  return {hr, ok};
}

std::string TempFile(const std::string& bytes) {
  const std::string path = kvtest::UniqueTempPath("xml_load").string();
  // Binary mode keeps the bytes exactly as given, which the UTF-16 test depends on. The stream
  // closes at the end of the statement, so the file is complete when the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(XmlLoad, GoodFileGivesTheDocument) {
  auto doc = NewDocument();
  const Loaded r = Load(doc.get(), Fixture("model.xml"));
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_EQ(r.ok, VARIANT_TRUE);
  Com<IXMLDOMElement> root;
  ASSERT_EQ(doc->get_documentElement(root.Out()), S_OK);
  EXPECT_EQ(NameOf(root.get()), u"device");
  Bstr url;
  EXPECT_EQ(doc->get_url(url.Out()), S_OK);
  EXPECT_EQ(url.str(), Fixture("model.xml"));
  Com<IXMLDOMParseError> error;
  ASSERT_EQ(doc->get_parseError(error.Out()), S_OK);
  LONG code = -1;
  error->get_errorCode(&code);
  EXPECT_EQ(code, 0);
}

// Whatever goes wrong, load answers S_FALSE and leaves an empty document: the callers
// treat anything but S_OK as failure.
TEST(XmlLoad, FailuresAnswerSFalseAndEmptyTheDocument) {
  struct Case {
    const char* what;
    std::u16string path;
    // For malformed.xml this is 5, counted from 1; the cases that never reach the parser's text
    // report 0.
    int line;  // of the reported error, 0 when not a parse error
  } cases[] = {
      {"missing file", Fixture("no-such-file.xml"), 0},
      {"directory", Fixture(""), 0},
      {"malformed", Fixture("malformed.xml"), 5},
      {"empty path", u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The document starts with a tree in it, so a missing root afterwards shows that the failed
    // load discarded <old/>.
    auto doc = Parse(u"<old/>");
    const Loaded r = Load(doc.get(), c.path);
    EXPECT_EQ(r.hr, S_FALSE);
    EXPECT_EQ(r.ok, VARIANT_FALSE);
    Com<IXMLDOMElement> root;
    EXPECT_EQ(doc->get_documentElement(root.Out()), S_FALSE);
    EXPECT_FALSE(root);
    Com<IXMLDOMParseError> error;
    ASSERT_EQ(doc->get_parseError(error.Out()), S_OK);
    // Both start at values the checks below reject: code must become nonzero, and line must be
    // overwritten even where 0 is expected.
    LONG code = 0, line = -1;
    EXPECT_EQ(error->get_errorCode(&code), S_OK);
    EXPECT_NE(code, 0);
    error->get_line(&line);
    EXPECT_EQ(line, c.line);
    Bstr reason;
    EXPECT_EQ(error->get_reason(reason.Out()), S_OK);
    EXPECT_FALSE(reason.str().empty());
  }
}

TEST(XmlLoad, MalformedFileReportsTheOffendingLine) {
  auto doc = NewDocument();
  Load(doc.get(), Fixture("malformed.xml"));
  Com<IXMLDOMParseError> error;
  ASSERT_EQ(doc->get_parseError(error.Out()), S_OK);
  Bstr source;
  EXPECT_EQ(error->get_srcText(source.Out()), S_OK);
  // The source text is the whole offending line, its two leading blanks included and without the
  // line break.
  EXPECT_EQ(source.str(), u"  </softwar>");
}

TEST(XmlLoad, NonVariantStringSourceIsRejected) {
  auto doc = NewDocument();
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = 7;
  // Starts as true so that the check below proves the rejected call still writes the flag.
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(doc->load(v, &ok), E_INVALIDARG);
  EXPECT_EQ(ok, VARIANT_FALSE);
}

// Neither the external subset nor an external entity is read; internal entities give
// their text.
TEST(XmlLoad, ExternalDefinitionsAreNeverFetched) {
  auto doc = NewDocument();
  ASSERT_EQ(Load(doc.get(), Fixture("external.xml")).hr, S_OK);
  Com<IXMLDOMElement> root;
  ASSERT_EQ(doc->get_documentElement(root.Out()), S_OK);
  EXPECT_EQ(NameOf(root.get()), u"device");
  const std::u16string all = TextOf(root.get());
  EXPECT_EQ(all.find(u"TOPSECRET"), std::u16string::npos);
  // The exact comparison also catches any other stray text: the internal entity contributes
  // "inside" and the external one contributes nothing.
  EXPECT_EQ(all, u"inside");
  VARIANT value;
  // An absent attribute answers S_FALSE, a success code, and sets the variant to VT_NULL, so
  // callers must compare with S_OK before they use bstrVal.
  EXPECT_EQ(root->getAttribute(Bstr(u"loaded"), &value), S_FALSE);  // a default of the external DTD
  EXPECT_EQ(value.vt, VT_NULL);
}

TEST(XmlLoad, DocumentTypesAreRefusedByTheModernDocument) {
  for (const CLSID* clsid : {&CLSID_DOMDocument40, &CLSID_DOMDocument60}) {
    auto doc = NewDocument(*clsid);
    EXPECT_EQ(Load(doc.get(), Fixture("external.xml")).hr, S_FALSE);
    VARIANT on;
    VariantInit(&on);
    on.vt = VT_BOOL;
    on.boolVal = VARIANT_FALSE;
    // The same document object is used for both loads: the refusal must not leave it unusable, and
    // the property must hold for the load that follows.
    ASSERT_EQ(doc->setProperty(Bstr(u"ProhibitDTD"), on), S_OK);
    EXPECT_EQ(Load(doc.get(), Fixture("external.xml")).hr, S_OK);
  }
}

TEST(XmlLoad, ExponentialEntityExpansionIsRefused) {
  // The default document accepts document types, as the external.xml test shows, so a refusal here
  // has to come from the entity expansion itself.
  auto doc = NewDocument();
  const Loaded r = Load(doc.get(), Fixture("entity_bomb.xml"));
  EXPECT_EQ(r.hr, S_FALSE);
  EXPECT_EQ(r.ok, VARIANT_FALSE);
}

TEST(XmlLoad, Utf16FileWithByteOrderMark) {
  // FF FE is the little-endian mark, so each unit below is written low byte first: \xE9 becomes
  // the bytes E9 00.
  std::string bytes = "\xFF\xFE";
  // Each byte below is one UTF-16 unit: \xE9 is U+00E9.
  for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xE9</a>")) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  const std::string path = TempFile(bytes);
  auto doc = NewDocument();
  ASSERT_EQ(Load(doc.get(), Widen(path)).hr, S_OK);
  Com<IXMLDOMElement> root;
  ASSERT_EQ(doc->get_documentElement(root.Out()), S_OK);
  EXPECT_EQ(TextOf(root.get()), u"\u00E9");
  std::remove(path.c_str());
}

TEST(XmlLoad, LoadXmlIgnoresTheDeclaredEncoding) {
  auto doc = NewDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  // The string is UTF-16 in memory already, so the declaration has nothing to decode. The leading
  // U+FEFF is skipped and does not count as text before the declaration.
  EXPECT_EQ(doc->loadXML(Bstr(u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u20AC\u00E9</a>"), &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  Com<IXMLDOMElement> root;
  ASSERT_EQ(doc->get_documentElement(root.Out()), S_OK);
  EXPECT_EQ(TextOf(root.get()), u"\u20AC\u00E9");
}

TEST(XmlLoad, LoadXmlFailures) {
  // In order: no content, an element left open, text without a root element, and two root
  // elements.
  for (std::u16string_view text : {u"", u"<a>", u"text only", u"<a/><b/>"}) {
    SCOPED_TRACE(Narrow(std::u16string(text)));
    auto doc = NewDocument();
    VARIANT_BOOL ok = VARIANT_TRUE;
    EXPECT_EQ(doc->loadXML(Bstr(text), &ok), S_FALSE);
    EXPECT_EQ(ok, VARIANT_FALSE);
  }
  auto doc = NewDocument();
  VARIANT_BOOL ok = VARIANT_TRUE;
  // By COM convention a null BSTR means the empty string, so it gets the same answer as u"" above.
  EXPECT_EQ(doc->loadXML(nullptr, &ok), S_FALSE);
}

// Without preserveWhiteSpace, white-space-only text nodes are not part of the tree
// (except under xml:space="preserve") and texts are trimmed.
TEST(XmlLoad, WhiteSpaceHandling) {
  const std::u16string source =
      u"<a>\n  <b> x </b>\n  <c xml:space=\"preserve\">\n <d/></c>\n</a>";
  struct Case {
    bool preserve;
    LONG children_of_a;
    LONG children_of_c;
    // With white space kept, a has five children: blank text, b, blank text, c, blank text.
    // Without it just b and c remain. c has two either way, its leading blank text and d, because
    // xml:space protects that text.
    std::u16string text_of_b;
  } cases[] = {{false, 2, 2, u"x"}, {true, 5, 2, u" x "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preserve);
    auto doc = NewDocument();
    // Must be set before loadXML, since white space is dropped while the tree is being built.
    doc->put_preserveWhiteSpace(c.preserve ? VARIANT_TRUE : VARIANT_FALSE);
    VARIANT_BOOL ok;
    ASSERT_EQ(doc->loadXML(Bstr(source), &ok), S_OK);
    Com<IXMLDOMElement> a;
    ASSERT_EQ(doc->get_documentElement(a.Out()), S_OK);
    Com<IXMLDOMNodeList> kids;
    ASSERT_EQ(a->get_childNodes(kids.Out()), S_OK);
    LONG n = 0;
    kids->get_length(&n);
    EXPECT_EQ(n, c.children_of_a);
    Com<IXMLDOMNode> b, cnode;
    ASSERT_EQ(a->selectSingleNode(Bstr(u"b"), b.Out()), S_OK);
    EXPECT_EQ(TextOf(b.get()), c.text_of_b);
    ASSERT_EQ(a->selectSingleNode(Bstr(u"c"), cnode.Out()), S_OK);
    Com<IXMLDOMNodeList> ckids;
    cnode->get_childNodes(ckids.Out());
    ckids->get_length(&n);
    EXPECT_EQ(n, c.children_of_c);
  }
}

}  // namespace
}  // namespace kv::test
