// Building, editing and serialising documents, and the lifetime of node objects.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "unique_temp.h"
#include "xml_test_util.h"

namespace kv::test {
namespace {

// Wraps an interface pointer in the VARIANT that insertBefore expects for its reference node. No
// reference is added, so the caller must keep the object alive and must not call VariantClear on
// the result, which would release it.
VARIANT Unknown(IUnknown* p) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = p;
  return v;
}

Com<IXMLDOMElement> Root(IXMLDOMDocument* doc) {
  Com<IXMLDOMElement> root;
  // EXPECT is used because ASSERT returns without a value and cannot be used in a function that
  // returns one.
  EXPECT_EQ(doc->get_documentElement(root.Out()), S_OK);
  return root;
}

// Creates an element that belongs to the document but has no place in the tree until it is
// appended.
Com<IXMLDOMElement> NewElement(IXMLDOMDocument* doc, std::u16string_view name) {
  Com<IXMLDOMElement> e;
  EXPECT_EQ(doc->createElement(Bstr(name), e.Out()), S_OK);
  return e;
}

// The null second argument means the appended node is not wanted back.
void Append(IXMLDOMNode* parent, IXMLDOMNode* child) { EXPECT_EQ(parent->appendChild(child, nullptr), S_OK); }

TEST(XmlBuild, BuildAndSerialise) {
  auto doc = NewDocument();
  Com<IXMLDOMProcessingInstruction> decl;
  ASSERT_EQ(doc->createProcessingInstruction(Bstr(u"xml"), Bstr(u"version=\"1.0\""), decl.Out()), S_OK);
  Append(doc.get(), decl.get());
  auto root = NewElement(doc.get(), u"ticket");
  Append(doc.get(), root.get());
  ASSERT_EQ(root->setAttribute(Bstr(u"version"), VarStr(u"1")), S_OK);
  auto item = NewElement(doc.get(), u"item");
  Append(root.get(), item.get());
  // In the output the quote, less-than sign and ampersand must appear as entities, while é is
  // written as it is.
  ASSERT_EQ(item->setAttribute(Bstr(u"name"), VarStr(u"a\"<&\u00E9")), S_OK);
  Com<IXMLDOMText> text;
  ASSERT_EQ(doc->createTextNode(Bstr(u"1 < 2 & \u20AC"), text.Out()), S_OK);
  Append(item.get(), text.get());
  Com<IXMLDOMComment> comment;
  ASSERT_EQ(doc->createComment(Bstr(u" note "), comment.Out()), S_OK);
  Append(root.get(), comment.get());
  Com<IXMLDOMCDATASection> cdata;
  ASSERT_EQ(doc->createCDATASection(Bstr(u"<raw>"), cdata.Out()), S_OK);
  Append(root.get(), cdata.get());
  // The holder returned by NewElement ends with this statement; the tree keeps the element, as the
  // expected text shows.
  Append(root.get(), NewElement(doc.get(), u"empty").get());

  // Line breaks follow the declaration and the root element, but none are added between the
  // children of the root.
  const std::u16string expected =
      u"<?xml version=\"1.0\"?>\r\n"
      u"<ticket version=\"1\"><item name=\"a&quot;&lt;&amp;\u00E9\">1 &lt; 2 &amp; \u20AC</item>"
      u"<!-- note --><![CDATA[<raw>]]><empty/></ticket>\r\n";
  EXPECT_EQ(XmlOf(doc.get()), expected);
  // Serialising a single node gives its markup without the line break that ends a document.
  EXPECT_EQ(XmlOf(item.get()), u"<item name=\"a&quot;&lt;&amp;\u00E9\">1 &lt; 2 &amp; \u20AC</item>");
  // The text of an element joins the text and CDATA below it and leaves comments out.
  EXPECT_EQ(TextOf(root.get()), u"1 < 2 & \u20AC<raw>");

  // Saved and loaded again, the document reads the same.
  const std::string path = kvtest::UniqueTempPath("xml_build").string();
  ASSERT_EQ(doc->save(VarStr(Widen(path))), S_OK);
  auto again = NewDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(again->load(VarStr(Widen(path)), &ok), S_OK);
  EXPECT_EQ(XmlOf(again.get()), expected);
  // Binary mode keeps the bytes as stored, which the search for the three-byte form of the euro
  // sign depends on.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_NE(bytes.str().find("\xE2\x82\xAC"), std::string::npos);  // UTF-8 on disk
  std::remove(path.c_str());

  EXPECT_EQ(doc->save(VarStr(u"/no/such/directory/x.xml")), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  VARIANT none;
  VariantInit(&none);
  // An empty VARIANT names no destination, so it is refused as an argument error.
  EXPECT_EQ(doc->save(none), E_INVALIDARG);
}

TEST(XmlBuild, DocumentXmlWithoutDeclaration) {
  auto doc = Parse(u"<a><b>x</b></a>");
  // No declaration is invented for a document that was parsed without one.
  EXPECT_EQ(XmlOf(doc.get()), u"<a><b>x</b></a>\r\n");
  auto declared = Parse(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><!--c--><a/>");
  // The encoding is dropped from the string form while standalone is kept. Each top-level node
  // ends with a line break, although the input had none between them.
  EXPECT_EQ(XmlOf(declared.get()), u"<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<!--c-->\r\n<a/>\r\n");
}

TEST(XmlBuild, TreeRules) {
  auto doc = Parse(u"<r><a><b/></a><c/></r>");
  auto root = Root(doc.get());
  Com<IXMLDOMNode> a, b, c;
  ASSERT_EQ(doc->selectSingleNode(Bstr(u"r/a"), a.Out()), S_OK);
  ASSERT_EQ(doc->selectSingleNode(Bstr(u"r/a/b"), b.Out()), S_OK);
  ASSERT_EQ(doc->selectSingleNode(Bstr(u"r/c"), c.Out()), S_OK);
  Com<IXMLDOMAttribute> attr;
  ASSERT_EQ(doc->createAttribute(Bstr(u"x"), attr.Out()), S_OK);

  // A node may not go under itself or its descendants, an attribute is not a child,
  // a document has one element.
  EXPECT_EQ(b->appendChild(a.get(), nullptr), E_FAIL);
  EXPECT_EQ(a->appendChild(a.get(), nullptr), E_FAIL);
  EXPECT_EQ(root->appendChild(attr.get(), nullptr), E_FAIL);
  EXPECT_EQ(doc->appendChild(NewElement(doc.get(), u"second").get(), nullptr), E_FAIL);
  EXPECT_EQ(root->appendChild(doc.get(), nullptr), E_FAIL);
  // A missing node is an argument error, whereas a node that exists but may not go there gives
  // E_FAIL.
  EXPECT_EQ(root->appendChild(nullptr, nullptr), E_INVALIDARG);
  // The reference node must be a child; the removed node must be a child.
  EXPECT_EQ(root->insertBefore(c.get(), Unknown(b.get()), nullptr), E_INVALIDARG);
  // Node b is a grandchild of the root, so being somewhere below it is not enough.
  EXPECT_EQ(root->removeChild(b.get(), nullptr), E_INVALIDARG);
  // The refused calls above must leave the tree exactly as it was.
  EXPECT_EQ(XmlOf(root.get()), u"<r><a><b/></a><c/></r>");

  // Moves: insertBefore takes a node from wherever it is.
  Com<IXMLDOMNode> out;
  // Node b is taken out of a, so a becomes empty, and the returned pointer is the same object that
  // was passed in.
  ASSERT_EQ(root->insertBefore(b.get(), Unknown(a.get()), out.Out()), S_OK);
  EXPECT_EQ(out.get(), b.get());
  EXPECT_EQ(XmlOf(root.get()), u"<r><b/><a/><c/></r>");
  // Inserting a node before itself succeeds and changes nothing.
  ASSERT_EQ(root->insertBefore(c.get(), Unknown(c.get()), nullptr), S_OK);
  EXPECT_EQ(XmlOf(root.get()), u"<r><b/><a/><c/></r>");
  Com<IXMLDOMNode> replaced;
  // The new node comes first, the old one second. Node c already sits at the end, so it is removed
  // from there and takes the place of b.
  ASSERT_EQ(root->replaceChild(c.get(), b.get(), replaced.Out()), S_OK);
  EXPECT_EQ(replaced.get(), b.get());
  EXPECT_EQ(XmlOf(root.get()), u"<r><c/><a/></r>");
  Com<IXMLDOMNode> parent;
  // The replaced node is still held by b but has no parent, which is reported as S_FALSE and not
  // as an error.
  EXPECT_EQ(b->get_parentNode(parent.Out()), S_FALSE);

  // A fragment gives its children.
  Com<IXMLDOMDocumentFragment> fragment;
  ASSERT_EQ(doc->createDocumentFragment(fragment.Out()), S_OK);
  Append(fragment.get(), NewElement(doc.get(), u"f1").get());
  Append(fragment.get(), NewElement(doc.get(), u"f2").get());
  // The children go in before a in their original order, and the fragment element itself does not
  // appear; it is left empty, as the check below shows.
  ASSERT_EQ(root->insertBefore(fragment.get(), Unknown(a.get()), nullptr), S_OK);
  EXPECT_EQ(XmlOf(root.get()), u"<r><c/><f1/><f2/><a/></r>");
  VARIANT_BOOL has = VARIANT_TRUE;
  EXPECT_EQ(fragment->hasChildNodes(&has), S_FALSE);

  // The document element can be replaced.
  auto fresh = NewElement(doc.get(), u"fresh");
  ASSERT_EQ(doc->putref_documentElement(fresh.get()), S_OK);
  EXPECT_EQ(XmlOf(doc.get()), u"<fresh/>\r\n");
}

// Nodes stay valid while an object holds them: after removal, after their document is
// released, after being moved to another document, and text nodes are never merged.
TEST(XmlBuild, NodeObjectsOutliveTheirPlace) {
  // Declared outside the inner block so that they outlive the document and root holders they are
  // filled from.
  Com<IXMLDOMNode> removed, text, moved;
  Com<IXMLDOMDocument2> other = Parse(u"<other/>");
  {
    auto doc = Parse(u"<r><a>one</a><b>two</b></r>");
    auto root = Root(doc.get());
    Com<IXMLDOMNode> a;
    ASSERT_EQ(doc->selectSingleNode(Bstr(u"r/a"), a.Out()), S_OK);
    ASSERT_EQ(root->removeChild(a.get(), removed.Out()), S_OK);
    ASSERT_EQ(a->get_firstChild(text.Out()), S_OK);

    Com<IXMLDOMText> extra;
    ASSERT_EQ(doc->createTextNode(Bstr(u"-more"), extra.Out()), S_OK);
    // This puts a second text node directly beside "one". The count of 2 shows they stay separate,
    // though the element's text reads as one string.
    Append(removed.get(), extra.get());
    Com<IXMLDOMNodeList> kids;
    removed->get_childNodes(kids.Out());
    LONG n = 0;
    kids->get_length(&n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(TextOf(removed.get()), u"one-more");

    ASSERT_EQ(doc->selectSingleNode(Bstr(u"r/b"), moved.Out()), S_OK);
    // Appending to another document moves the node: b leaves the first root and changes owner.
    Append(Root(other.get()).get(), moved.get());
    // Replacing an element's text discards its old text node, which an object holds.
    ASSERT_EQ(removed->put_text(Bstr(u"<new>")), S_OK);
  }
  // The first document is released by now; its nodes live on with their objects.
  EXPECT_EQ(XmlOf(removed.get()), u"<a>&lt;new&gt;</a>");
  EXPECT_EQ(TextOf(text.get()), u"one");
  Com<IXMLDOMDocument> owner;
  // A removed node still belongs to its first document and can reach it again through this call.
  ASSERT_EQ(removed->get_ownerDocument(owner.Out()), S_OK);
  Com<IXMLDOMElement> old_root;
  EXPECT_EQ(owner->get_documentElement(old_root.Out()), S_OK);
  // The old root is empty: a was removed from it and b was moved away.
  EXPECT_EQ(XmlOf(old_root.get()), u"<r/>");

  EXPECT_EQ(XmlOf(other.get()), u"<other><b>two</b></other>\r\n");
  ASSERT_EQ(moved->get_ownerDocument(owner.Out()), S_OK);
  // The moved node reports its new document. The cast brings both pointers to the same interface
  // type so they can be compared.
  EXPECT_EQ(owner.get(), static_cast<IXMLDOMDocument*>(other.get()));
}

// A node whose prefixes are declared above it in its old document keeps them when it
// moves to another document that outlives the first.
TEST(XmlBuild, MovedNodeKeepsItsNamespaces) {
  auto target = Parse(u"<t/>");
  Com<IXMLDOMNode> moved;
  {
    auto source = Parse(u"<r xmlns:p='urn:p' xmlns:q='urn:q'><p:b q:k='v'><p:c/></p:b></r>");
    ASSERT_EQ(source->selectSingleNode(Bstr(u"r/p:b"), moved.Out()), S_OK);
    // Both prefixes are declared on r, which stays behind, so the move has to bring the
    // declarations along.
    Append(Root(target.get()).get(), moved.get());
  }
  // The declarations are written on the moved element once; its child p:c uses them without
  // repeating them.
  EXPECT_EQ(XmlOf(target.get()), u"<t><p:b xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" q:k=\"v\"><p:c/></p:b></t>\r\n");
  Bstr uri;
  ASSERT_EQ(moved->get_namespaceURI(uri.Out()), S_OK);
  EXPECT_EQ(uri.str(), u"urn:p");
  EXPECT_EQ(XmlOf(moved.get()), u"<p:b xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" q:k=\"v\"><p:c/></p:b>");
}

TEST(XmlBuild, ReloadKeepsOldNodesUsable) {
  auto doc = Parse(u"<r><a>old</a></r>");
  Com<IXMLDOMNode> a;
  ASSERT_EQ(doc->selectSingleNode(Bstr(u"r/a"), a.Out()), S_OK);
  VARIANT_BOOL ok;
  // Loading replaces the whole tree, but a is still held and keeps its text.
  ASSERT_EQ(doc->loadXML(Bstr(u"<s/>"), &ok), S_OK);
  EXPECT_EQ(TextOf(a.get()), u"old");
  EXPECT_EQ(XmlOf(doc.get()), u"<s/>\r\n");
}

TEST(XmlBuild, Attributes) {
  auto doc = Parse(u"<r xmlns:p='urn:p' a='1' p:b='2'/>");
  auto root = Root(doc.get());
  struct Case {
    // The name as written, prefix included: "p:b" is found, plain "b" is not. Namespace
    // declarations can be read this way too.
    std::u16string name;
    HRESULT hr;
    std::u16string value;
  } reads[] = {
      {u"a", S_OK, u"1"},
      {u"p:b", S_OK, u"2"},
      {u"b", S_FALSE, u""},
      {u"xmlns:p", S_OK, u"urn:p"},
      {u"missing", S_FALSE, u""},
  };
  for (const Case& c : reads) {
    SCOPED_TRACE(Narrow(c.name));
    VARIANT v;
    EXPECT_EQ(root->getAttribute(Bstr(c.name), &v), c.hr);
    if (c.hr == S_OK) {
      ASSERT_EQ(v.vt, VT_BSTR);
      EXPECT_EQ(std::u16string(v.bstrVal), c.value);
    } else {
      // A missing attribute gives a null VARIANT, which differs from one holding an empty string.
      EXPECT_EQ(v.vt, VT_NULL);
    }
    // Frees the string that getAttribute returned, before v goes out of scope.
    VariantClear(&v);
  }

  Com<IXMLDOMAttribute> a;
  ASSERT_EQ(root->getAttributeNode(Bstr(u"a"), a.Out()), S_OK);
  // Setting an existing attribute changes the node already there, so the object fetched before
  // this call sees the new value.
  ASSERT_EQ(root->setAttribute(Bstr(u"a"), VarStr(u"one")), S_OK);
  VARIANT v;
  ASSERT_EQ(a->get_value(&v), S_OK);
  EXPECT_EQ(std::u16string(v.bstrVal), u"one");
  VariantClear(&v);
  VARIANT number;
  VariantInit(&number);
  // An integer VARIANT is converted to text, giving p:c="42".
  number.vt = VT_I4;
  number.lVal = 42;
  ASSERT_EQ(root->setAttribute(Bstr(u"p:c"), number), S_OK);
  ASSERT_EQ(root->removeAttribute(Bstr(u"a")), S_OK);
  // Removing an absent attribute returns S_FALSE, which the SUCCEEDED macro counts as success.
  EXPECT_EQ(root->removeAttribute(Bstr(u"a")), S_FALSE);
  Bstr name;
  EXPECT_EQ(a->get_name(name.Out()), S_OK);  // the removed attribute stays usable
  EXPECT_EQ(name.str(), u"a");
  EXPECT_EQ(XmlOf(root.get()), u"<r xmlns:p=\"urn:p\" p:b=\"2\" p:c=\"42\"/>");

  Com<IXMLDOMNamedNodeMap> map;
  ASSERT_EQ(root->get_attributes(map.Out()), S_OK);
  Com<IXMLDOMNode> item;
  std::u16string walked;
  while (map->nextNode(item.Out()) == S_OK) walked += NameOf(item.get()) + u";";
  // The map leaves out the declaration xmlns:p, although getAttribute can read it by name.
  EXPECT_EQ(walked, u"p:b;p:c;");
  Com<IXMLDOMNode> b;
  // This lookup takes the local name and the namespace URI, so it does not depend on the prefix
  // used.
  ASSERT_EQ(map->getQualifiedItem(Bstr(u"b"), Bstr(u"urn:p"), b.Out()), S_OK);
  Bstr uri;
  b->get_namespaceURI(uri.Out());
  EXPECT_EQ(uri.str(), u"urn:p");

  // An attribute node moves to another element only once it has left the first.
  auto other = NewElement(doc.get(), u"o");
  Com<IXMLDOMAttribute> battr = b.As<IXMLDOMAttribute>(IID_IXMLDOMAttribute);
  // Refused while the attribute still belongs to r; after removeAttributeNode the same call
  // succeeds.
  EXPECT_EQ(other->setAttributeNode(battr.get(), nullptr), E_FAIL);
  Com<IXMLDOMAttribute> removed;
  ASSERT_EQ(root->removeAttributeNode(battr.get(), removed.Out()), S_OK);
  ASSERT_EQ(other->setAttributeNode(battr.get(), nullptr), S_OK);
  Append(root.get(), other.get());
  // The element was outside the tree when it took the attribute: it declares the prefix.
  EXPECT_EQ(XmlOf(root.get()), u"<r xmlns:p=\"urn:p\" p:c=\"42\"><o xmlns:p=\"urn:p\" p:b=\"2\"/></r>");
}

TEST(XmlBuild, CloneNode) {
  auto doc = Parse(u"<r xmlns:p='urn:p'><p:a k='v'><b>t</b></p:a></r>");
  Com<IXMLDOMNode> a;
  ASSERT_EQ(doc->selectSingleNode(Bstr(u"r/p:a"), a.Out()), S_OK);
  Com<IXMLDOMNode> deep, shallow;
  ASSERT_EQ(a->cloneNode(VARIANT_TRUE, deep.Out()), S_OK);
  // A shallow clone drops the children but keeps the attributes.
  ASSERT_EQ(a->cloneNode(VARIANT_FALSE, shallow.Out()), S_OK);
  EXPECT_NE(deep.get(), a.get());
  // The clone has no parent to inherit from, so it declares the prefix that the original gets from
  // r.
  EXPECT_EQ(XmlOf(deep.get()), u"<p:a xmlns:p=\"urn:p\" k=\"v\"><b>t</b></p:a>");
  EXPECT_EQ(XmlOf(shallow.get()), u"<p:a xmlns:p=\"urn:p\" k=\"v\"/>");
  Com<IXMLDOMNode> copy;
  ASSERT_EQ(doc->cloneNode(VARIANT_TRUE, copy.Out()), S_OK);
  EXPECT_EQ(XmlOf(copy.get()), XmlOf(doc.get()));
  // Equal markup must come from a separate object, not from a second reference to the same
  // document.
  EXPECT_NE(copy.get(), static_cast<IXMLDOMNode*>(doc.get()));
}

TEST(XmlBuild, NodeProperties) {
  auto doc = Parse(u"<?pi data?><p:r xmlns:p='urn:p'>t<![CDATA[c]]><!--k--></p:r>");
  auto root = Root(doc.get());
  struct Case {
    std::u16string query;
    // Serves as the expected kind of node found by the query. The index in text()[0] counts from
    // zero, so it selects "t", the first text node.
    DOMNodeType type;
    std::u16string name, base, uri, value_text;
    // An element has no value of its own and returns S_FALSE, even when it contains text.
    HRESULT value_hr;
  } cases[] = {
      {u"p:r", NODE_ELEMENT, u"p:r", u"r", u"urn:p", u"", S_FALSE},
      {u"p:r/text()[0]", NODE_TEXT, u"#text", u"", u"", u"t", S_OK},
      {u"p:r/comment()", NODE_COMMENT, u"#comment", u"", u"", u"k", S_OK},
      {u"pi()", NODE_PROCESSING_INSTRUCTION, u"pi", u"pi", u"", u"data", S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.query));
    Com<IXMLDOMNode> n;
    ASSERT_EQ(doc->selectSingleNode(Bstr(c.query), n.Out()), S_OK);
    DOMNodeType type = NODE_INVALID;
    n->get_nodeType(&type);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(NameOf(n.get()), c.name);
    Bstr base, uri;
    n->get_baseName(base.Out());
    n->get_namespaceURI(uri.Out());
    EXPECT_EQ(base.str(), c.base);
    EXPECT_EQ(uri.str(), c.uri);
    VARIANT v;
    EXPECT_EQ(n->get_nodeValue(&v), c.value_hr);
    // The string member is valid only when a value was returned, so it is not read for the
    // element.
    if (c.value_hr == S_OK) {
      EXPECT_EQ(std::u16string(v.bstrVal), c.value_text);
    }
    VariantClear(&v);
  }
  Com<IXMLDOMNode> comment, cdata;
  ASSERT_EQ(root->get_lastChild(comment.Out()), S_OK);
  // Steps back from the comment to the CDATA section, which shows that it was kept as a node of
  // its own beside the plain text.
  ASSERT_EQ(comment->get_previousSibling(cdata.Out()), S_OK);
  EXPECT_TRUE(cdata.As<IXMLDOMCDATASection>(IID_IXMLDOMCDATASection));
  Com<IXMLDOMNode> first;
  ASSERT_EQ(root->get_firstChild(first.Out()), S_OK);
  EXPECT_FALSE(first.As<IXMLDOMCDATASection>(IID_IXMLDOMCDATASection));  // plain text is no CDATA section
  Com<IXMLDOMNode> nothing;
  // Missing relatives are reported as S_FALSE; the same holds for the parent and owner of a
  // document.
  EXPECT_EQ(first->get_firstChild(nothing.Out()), S_FALSE);
  EXPECT_EQ(doc->get_parentNode(nothing.Out()), S_FALSE);
  Com<IXMLDOMDocument> owner;
  EXPECT_EQ(doc->get_ownerDocument(owner.Out()), S_FALSE);
}

TEST(XmlBuild, CharacterDataEdits) {
  auto doc = NewDocument();
  Com<IXMLDOMText> t;
  ASSERT_EQ(doc->createTextNode(Bstr(u"h\u00E9llo"), t.Out()), S_OK);
  LONG length = 0;
  t->get_length(&length);
  // Lengths and offsets count UTF-16 units and not bytes, so é counts as one.
  EXPECT_EQ(length, 5);
  Bstr part;
  EXPECT_EQ(t->substringData(1, 3, part.Out()), S_OK);
  EXPECT_EQ(part.str(), u"\u00E9ll");
  // Offset 6 lies beyond the length of 5 and is refused, while the insert at offset 5 below is
  // allowed because it falls exactly at the end.
  EXPECT_EQ(t->substringData(6, 1, part.Out()), E_INVALIDARG);
  EXPECT_EQ(t->insertData(5, Bstr(u"!")), S_OK);
  EXPECT_EQ(t->replaceData(0, 1, Bstr(u"H")), S_OK);
  // A count reaching past the end is cut to what is there: "Héllo!" becomes "H", and the append
  // then gives "Hi".
  EXPECT_EQ(t->deleteData(1, 100), S_OK);
  EXPECT_EQ(t->appendData(Bstr(u"i")), S_OK);
  Bstr data;
  t->get_data(data.Out());
  EXPECT_EQ(data.str(), u"Hi");

  auto e = NewElement(doc.get(), u"e");
  ASSERT_EQ(doc->createTextNode(Bstr(u"leftright"), t.Out()), S_OK);
  Append(e.get(), t.get());
  Com<IXMLDOMText> right;
  // The first four units stay in t, and the rest goes into a new node placed right after it in e.
  ASSERT_EQ(t->splitText(4, right.Out()), S_OK);
  Com<IXMLDOMNode> last;
  e->get_lastChild(last.Out());
  EXPECT_EQ(TextOf(last.get()), u"right");
  EXPECT_EQ(TextOf(t.get()), u"left");
  // Joins the neighbouring text nodes again, leaving one child.
  ASSERT_EQ(e->normalize(), S_OK);
  Com<IXMLDOMNodeList> kids;
  e->get_childNodes(kids.Out());
  LONG n = 0;
  kids->get_length(&n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(TextOf(right.get()), u"right");  // merged away, still usable
}

}  // namespace
}  // namespace kv::test
