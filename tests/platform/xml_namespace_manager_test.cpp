// The namespace manager, and editing a print-capabilities document with it.
#include <gtest/gtest.h>

#include <string>

#include "xml_test_util.h"

namespace kv::test {
namespace {

// Exercises a namespace manager's stack of contexts, its lookups in both directions and its
// contexts taken from nodes, then uses it to find and edit options in a print-capabilities
// document. Uri wraps the two-step getURI call, and the tests resolve prefixes through it after
// pushing a context. Each context is popped before an unrelated lookup, or its declarations would
// still answer. The last test needs the manager because an XML parser does not resolve prefixes
// inside attribute values such as name='psk:PageMediaType'.
constexpr char16_t kFramework[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
constexpr char16_t kKeywords[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
constexpr char16_t kPrivate[] = u"http://kelvane.example/printschema/2009";

Com<IMXNamespaceManager> NewManager() {
  Com<IMXNamespaceManager> m;
  // EXPECT_EQ rather than ASSERT_EQ, because the latter returns without a value and cannot be used
  // in a function that returns one.
  EXPECT_EQ(kv::host::CreateXmlObject(CLSID_MXNamespaceManager60, nullptr, IID_IMXNamespaceManager, m.OutVoid()),
            S_OK);
  return m;
}

// The URI of a prefix as the print-ticket code asks for it: once for the length, then
// into a buffer of that length plus one.
HRESULT Uri(IMXNamespaceManager* m, std::u16string_view prefix, std::u16string* uri,
            IXMLDOMNode* context = nullptr) {
  // A string_view need not end in a null character, and getURI takes a terminated string.
  const std::u16string p(prefix);
  int length = -1;
  HRESULT hr = m->getURI(p.c_str(), context, nullptr, &length);
  // An unknown prefix answers S_FALSE and leaves *uri as it was, so callers must check the result
  // before they read the string.
  if (hr != S_OK) return hr;
  // The '#' filling makes the terminator check below meaningful. For "urn:a" the length is 5, the
  // buffer holds 6 units, size goes in as 6 and comes back as 5, and buffer[5] must have turned
  // from '#' into a null.
  std::u16string buffer(length + 1, u'#');
  int size = length + 1;
  hr = m->getURI(p.c_str(), context, buffer.data(), &size);
  EXPECT_EQ(size, length);
  EXPECT_EQ(buffer[length], u'\0');
  *uri = buffer.substr(0, length);
  return hr;
}

TEST(XmlNamespaceManager, ContextsAndDeclarations) {
  auto m = NewManager();
  std::u16string uri;
  EXPECT_EQ(Uri(m.get(), u"xml", &uri), S_OK);
  EXPECT_EQ(uri, u"http://www.w3.org/XML/1998/namespace");
  EXPECT_EQ(Uri(m.get(), u"a", &uri), S_FALSE);

  ASSERT_EQ(m->pushContext(), S_OK);
  ASSERT_EQ(m->declarePrefix(u"a", u"urn:a"), S_OK);
  ASSERT_EQ(m->declarePrefix(u"", u"urn:default"), S_OK);
  EXPECT_EQ(Uri(m.get(), u"a", &uri), S_OK);
  EXPECT_EQ(uri, u"urn:a");
  EXPECT_EQ(Uri(m.get(), u"", &uri), S_OK);
  EXPECT_EQ(uri, u"urn:default");
  // S_FALSE is a success code here: "a" now means urn:a2, which the lookups below rely on.
  EXPECT_EQ(m->declarePrefix(u"a", u"urn:a2"), S_FALSE);  // overridden
  EXPECT_EQ(m->declarePrefix(u"xml", u"urn:x"), E_INVALIDARG);
  m->putAllowOverride(VARIANT_FALSE);
  EXPECT_EQ(m->declarePrefix(u"a", u"urn:a3"), E_FAIL);

  WCHAR small[4];
  int size = 4;
  // "urn:a2" needs 7 units with its terminator, so 4 are too few. The call then reports the length
  // without the terminator, 6.
  EXPECT_EQ(m->getURI(u"a", nullptr, small, &size), E_OUTOFMEMORY);
  EXPECT_EQ(size, 6);
  WCHAR prefix[8];
  // size is the capacity going in and the length coming out, so it has to be set again before a
  // call that is meant to succeed.
  size = 8;
  ASSERT_EQ(m->getDeclaredPrefix(0, prefix, &size), S_OK);
  EXPECT_EQ(std::u16string(prefix), u"a");
  // The context declares two prefixes, "a" and the empty one; overriding "a" added no third entry,
  // so index 2 is past the end.
  EXPECT_EQ(m->getDeclaredPrefix(2, prefix, &size), E_INVALIDARG);
  size = 8;
  ASSERT_EQ(m->getPrefix(u"urn:a2", 0, prefix, &size), S_OK);
  EXPECT_EQ(std::u16string(prefix), u"a");
  // The index counts the prefixes bound to this URI, and "a" at index 0 is the only one.
  EXPECT_EQ(m->getPrefix(u"urn:a2", 1, prefix, &size), E_FAIL);

  ASSERT_EQ(m->popContext(), S_OK);
  EXPECT_EQ(Uri(m.get(), u"a", &uri), S_FALSE);
  EXPECT_EQ(m->popContext(), E_FAIL);  // the base context stays
}

TEST(XmlNamespaceManager, NodeContexts) {
  auto doc = Parse(u"<r xmlns='urn:d' xmlns:p='urn:p'><c xmlns:q='urn:q'><p:x/></c></r>");
  Com<IXMLDOMElement> r;
  ASSERT_EQ(doc->get_documentElement(r.Out()), S_OK);
  Com<IXMLDOMNode> c, x;
  // The source has no white space between its tags, so the first child is an element at both
  // steps.
  ASSERT_EQ(r->get_firstChild(c.Out()), S_OK);
  ASSERT_EQ(c->get_firstChild(x.Out()), S_OK);
  auto m = NewManager();
  std::u16string uri;

  ASSERT_EQ(m->pushNodeContext(c.get(), VARIANT_FALSE), S_OK);  // c's own declarations only
  EXPECT_EQ(Uri(m.get(), u"q", &uri), S_OK);
  EXPECT_EQ(uri, u"urn:q");
  // p is declared on r, the parent, which a push without the deep flag does not look at.
  EXPECT_EQ(Uri(m.get(), u"p", &uri), S_FALSE);
  ASSERT_EQ(m->popContext(), S_OK);

  ASSERT_EQ(m->pushNodeContext(x.get(), VARIANT_TRUE), S_OK);  // everything in scope
  EXPECT_EQ(Uri(m.get(), u"p", &uri), S_OK);
  EXPECT_EQ(uri, u"urn:p");
  EXPECT_EQ(Uri(m.get(), u"", &uri), S_OK);
  EXPECT_EQ(uri, u"urn:d");
  ASSERT_EQ(m->popContext(), S_OK);

  // A context node given to getURI answers for that node, whatever the stack holds.
  EXPECT_EQ(Uri(m.get(), u"q", &uri, x.get()), S_OK);
  EXPECT_EQ(uri, u"urn:q");
  EXPECT_EQ(Uri(m.get(), u"z", &uri, x.get()), S_FALSE);
  // A null node is an invalid argument and not an empty context, so there is nothing to pop
  // afterwards.
  EXPECT_EQ(m->pushNodeContext(nullptr, VARIANT_TRUE), E_INVALIDARG);
}

// The print-capabilities edit: find options by the namespace their name's prefix
// resolves to, give one a display name, remove another.
TEST(XmlNamespaceManager, EditPrintCapabilities) {
  // The third option binds ns0000 to another URI on its own element. Its name looks like the other
  // two, but only a lookup in that element's scope can tell them apart.
  const std::u16string source =
      std::u16string(u"<psf:PrintCapabilities xmlns:psf='") + kFramework + u"' xmlns:psk='" + kKeywords +
      u"' xmlns:ns0000='" + kPrivate +
      u"' version='1'>\n"
      u"  <psf:Feature name='psk:PageMediaType'>\n"
      u"    <psf:Option name='ns0000:UserDefinedMedia1'>\n"
      u"      <psf:Property name='psk:DisplayName'><psf:Value>User 1</psf:Value></psf:Property>\n"
      u"    </psf:Option>\n"
      u"    <psf:Option name='ns0000:UserDefinedMedia2'/>\n"
      u"    <psf:Option xmlns:ns0000='urn:elsewhere' name='ns0000:UserDefinedMedia3'/>\n"
      u"  </psf:Feature>\n"
      u"</psf:PrintCapabilities>";
  auto doc = Parse(source, CLSID_DOMDocument60);
  auto m = NewManager();
  Com<IXMLDOMElement> root;
  ASSERT_EQ(doc->get_documentElement(root.Out()), S_OK);

  // (element, option local name) -> the option element whose name resolves to the
  // private namespace, walking the children as the provider does.
  auto find = [&](IXMLDOMNode* parent, std::u16string_view element, std::u16string_view ns,
                  std::u16string_view local) -> Com<IXMLDOMElement> {
    Com<IXMLDOMNodeList> kids;
    EXPECT_EQ(parent->get_childNodes(kids.Out()), S_OK);
    Com<IXMLDOMNode> kid;
    while (kids->nextNode(kid.Out()) == S_OK) {
      Bstr base, uri;
      kid->get_baseName(base.Out());
      kid->get_namespaceURI(uri.Out());
      auto e = kid.As<IXMLDOMElement>(IID_IXMLDOMElement);
      // Children that are not elements give a null e, and the test for it comes first so that they
      // are skipped here.
      if (!e || base.str() != element || uri.str() != kFramework) continue;
      VARIANT name;
      if (e->getAttribute(Bstr(u"name"), &name) != S_OK) continue;
      // Copied before VariantClear frees the BSTR. The skip above needs no clearing, since an
      // absent attribute gives VT_NULL.
      const std::u16string qname(name.bstrVal);
      VariantClear(&name);
      const size_t colon = qname.find(u':');
      const std::u16string prefix = colon == std::u16string::npos ? u"" : qname.substr(0, colon);
      std::u16string resolved;
      // The deep push takes in the declarations of the element and its ancestors. The pop comes
      // before any return, so a match leaves the stack as it was found.
      EXPECT_EQ(m->pushNodeContext(kid.get(), VARIANT_TRUE), S_OK);
      const HRESULT hr = Uri(m.get(), prefix, &resolved);
      EXPECT_EQ(m->popContext(), S_OK);
      // For "psk:PageMediaType" colon is 3 and the local name starts at 4. Without a colon, npos +
      // 1 wraps to 0, so the whole name is compared and the empty prefix was looked up.
      if (hr == S_OK && resolved == ns && qname.substr(colon + 1) == local) return e;
    }
    return {};
  };

  auto feature = find(root.get(), u"Feature", kKeywords, u"PageMediaType");
  ASSERT_TRUE(feature);
  auto option1 = find(feature.get(), u"Option", kPrivate, u"UserDefinedMedia1");
  auto option2 = find(feature.get(), u"Option", kPrivate, u"UserDefinedMedia2");
  ASSERT_TRUE(option1);
  ASSERT_TRUE(option2);
  EXPECT_FALSE(find(feature.get(), u"Option", kPrivate, u"UserDefinedMedia3"));  // another namespace

  Com<IXMLDOMNode> property, value, text;
  // The chain of first children reaches the Value text only because the indentation was dropped at
  // load; otherwise the first child would be blank text.
  ASSERT_EQ(option1->get_firstChild(property.Out()), S_OK);
  ASSERT_EQ(property->get_firstChild(value.Out()), S_OK);
  ASSERT_EQ(value->get_firstChild(text.Out()), S_OK);
  // put_text takes plain characters; the ampersand is escaped as &amp; when the tree is written
  // out below.
  ASSERT_EQ(text->put_text(Bstr(u"Glossy & Fine")), S_OK);
  Com<IXMLDOMNode> removed;
  ASSERT_EQ(feature->removeChild(option2.get(), removed.Out()), S_OK);

  // The output has no indentation and uses double quotes. psf and psk are not declared again on
  // Feature, as their declarations belong to the root, while the third option keeps its own.
  EXPECT_EQ(XmlOf(feature.get()),
            u"<psf:Feature name=\"psk:PageMediaType\">"
            u"<psf:Option name=\"ns0000:UserDefinedMedia1\">"
            u"<psf:Property name=\"psk:DisplayName\"><psf:Value>Glossy &amp; Fine</psf:Value></psf:Property>"
            u"</psf:Option>"
            u"<psf:Option xmlns:ns0000=\"urn:elsewhere\" name=\"ns0000:UserDefinedMedia3\"/>"
            u"</psf:Feature>");
}

}  // namespace
}  // namespace kv::test
