// Selection: the XSL-pattern dialect of the default document, XPath, the three outcomes
// of selectSingleNode, and the one cursor of a node list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml_test_util.h"

namespace kv::test {
namespace {

Com<IXMLDOMDocument2> LoadModel() {
  auto doc = NewDocument();
  VarStr path(Widen(KV_TEST_DATA_DIR "/platform/data/xml/model.xml"));
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(doc->load(path, &ok), S_OK);
  return doc;
}

// The text of every selected node, joined with "|".
std::u16string Texts(IXMLDOMNodeList* list) {
  std::u16string out;
  LONG n = 0;
  list->get_length(&n);
  for (LONG i = 0; i < n; ++i) {
    Com<IXMLDOMNode> node;
    EXPECT_EQ(list->get_item(i, node.Out()), S_OK);
    if (i) out += u"|";
    out += TextOf(node.get());
  }
  return out;
}

std::u16string Select(IXMLDOMNode* from, std::u16string_view pattern, HRESULT* hr = nullptr) {
  Com<IXMLDOMNodeList> list;
  const HRESULT r = from->selectNodes(Bstr(pattern), list.Out());
  if (hr) *hr = r;
  EXPECT_EQ(r, S_OK) << Narrow(std::u16string(pattern));
  return list ? Texts(list.get()) : u"<error>";
}

// Every pattern the model-description readers use, on the model description. The
// component is selected from the document, the lists from the component, the child
// lookups from their entries.
TEST(XmlSelect, ModelDescriptionQueries) {
  auto doc = LoadModel();
  Com<IXMLDOMNode> component;
  ASSERT_EQ(doc->selectSingleNode(Bstr(u"device/software/component[name $ieq$ \"Quorl\"]"), component.Out()), S_OK);
  EXPECT_EQ(TextOf(component.get()), u"QUORL");

  struct Case {
    std::u16string pattern;
    std::u16string texts;
  } lists[] = {
      {u"//helper/events/event", u"KCMInstallTimemacro_Media"},
      {u"//helper/features/feature/name", u"MediaType|Duplex"},
      {u"//helper/macros/macro/name", u"macro_Media|macro_Duplex"},
      {u"//helper/presets/preset", u""},
      {u"//helper/presets/presetjapanese", u""},
      {u"//helper/presets/presetenglish/name", u"Everyday"},
      {u"//helper/JobUIEventInfo/JobUIEvent", u"Start"},
      {u"//helper/BorderlessSettings/Borderless/Paper", u"A4"},
      {u"//helper/DocUISettings/DocSetting/name", u"Photo"},
      {u"//helper/PmlOIDs/pmldata/oidvalue", u"1.3.6.1.4"},
      {u"//helper/DeviceSettings/japanesesetting", u""},
      {u"//helper/DeviceSettings/englishsetting", u"Duplex.None"},
      {u"//helper/LFXRollSheetData", u"8"},
      {u"//helper/LFXDeviceSetting/RollWidth", u"1024.0"},
      {u"//helper/LFXDeviceSetting/RollType", u"112"},
      {u"//helper/groups/group/*[1]", u"1A4Letter|A4"},
      {u"//events/event/name", u"KCMInstallTime"},
  };
  for (const Case& c : lists) {
    SCOPED_TRACE(Narrow(c.pattern));
    EXPECT_EQ(Select(component.get(), c.pattern), c.texts);
  }

  Com<IXMLDOMNodeList> macros;
  ASSERT_EQ(component->selectNodes(Bstr(u"//helper/macros/macro"), macros.Out()), S_OK);
  LONG count = 0;
  macros->get_length(&count);
  EXPECT_EQ(count, 3);
  Com<IXMLDOMNode> nameless, duplex;
  macros->get_item(1, nameless.Out());
  macros->get_item(2, duplex.Out());
  Com<IXMLDOMNode> none;
  EXPECT_EQ(nameless->selectSingleNode(Bstr(u"name"), none.Out()), S_FALSE);
  EXPECT_FALSE(none);

  Com<IXMLDOMNode> sw;
  ASSERT_EQ(duplex->selectSingleNode(Bstr(u"switch"), sw.Out()), S_OK);
  // A case search: every name at any depth below the switch's cases, in document order.
  EXPECT_EQ(Select(sw.get(), u"case//name"), u"Plain|Bond|Glossy");
  EXPECT_EQ(Select(sw.get(), u"case_default"), u"Duplex");
  Com<IXMLDOMNode> feature;
  ASSERT_EQ(component->selectSingleNode(Bstr(u"//helper/features/feature"), feature.Out()), S_OK);
  EXPECT_EQ(Select(feature.get(), u"macro_name"), u"macro_Media|macro_POP_UP_Media");
  Com<IXMLDOMNode> borderless;
  ASSERT_EQ(component->selectSingleNode(Bstr(u"//helper/BorderlessSettings/Borderless"), borderless.Out()), S_OK);
  EXPECT_EQ(borderless->selectSingleNode(Bstr(u"Overspray_Bottom"), none.Out()), S_FALSE);
}

// The component name compares case-insensitively and whatever white space surrounds it.
TEST(XmlSelect, ComponentNameCases) {
  for (std::u16string_view name : {u"Quorl", u"QUORL", u"quorl", u"  qUoRl\n"}) {
    auto doc = Parse(u"<device><software><component><name>" + std::u16string(name) +
                     u"</name></component></software></device>");
    Com<IXMLDOMNode> c;
    EXPECT_EQ(doc->selectSingleNode(Bstr(u"device/software/component[name $ieq$ \"Quorl\"]"), c.Out()), S_OK)
        << Narrow(std::u16string(name));
  }
  auto doc = Parse(u"<device><software><component><name>Quorlx</name></component></software></device>");
  Com<IXMLDOMNode> c;
  EXPECT_EQ(doc->selectSingleNode(Bstr(u"device/software/component[name $ieq$ \"Quorl\"]"), c.Out()), S_FALSE);
}

TEST(XmlSelect, PatternDialect) {
  auto doc = Parse(
      u"<r>"
      u"<item id='1' kind='A'><name>Alpha</name><n>5</n></item>"
      u"<item id='2' kind='b'><name>beta</name><n>10</n></item>"
      u"<item id='3'><name>\u00C9GAL</name><n>15</n><name>extra</name></item>"
      u"<other>t<![CDATA[c]]></other>"
      u"</r>");
  struct Case {
    std::u16string pattern;
    std::u16string texts;
  } cases[] = {
      // Subscripts count from 0, within each parent.
      {u"r/item[0]/name", u"Alpha"},
      {u"r/item[2]/name", u"\u00C9GAL|extra"},
      {u"r/item[3]", u""},
      {u"r/item/name[1]", u"extra"},
      {u"r/item[name $ieq$ \"BETA\"][0]/@id", u"2"},
      {u"r/item[index() $eq$ 1]/@id", u"2"},
      {u"r/item[end()]/@id", u"3"},
      // Comparisons: any node of a set may satisfy them.
      {u"r/item[name = \"beta\"]/@id", u"2"},
      {u"r/item[name $eq$ 'beta']/@id", u"2"},
      {u"r/item[name $ieq$ \"BETA\"]/@id", u"2"},
      {u"r/item[name $ieq$ \"\u00E9gal\"]/@id", u"3"},
      {u"r/item[\"beta\" $ieq$ name]/@id", u"2"},
      {u"r/item[name $ne$ \"beta\"]/@id", u"1|3"},
      {u"r/item[name != \"beta\"]/@id", u"1|3"},
      {u"r/item[name $ine$ \"ALPHA\"]/@id", u"2|3"},
      {u"r/item[@kind $ieq$ \"a\"]/name", u"Alpha"},
      {u"r/item[n $gt$ 5 $and$ n $lt$ 15]/@id", u"2"},
      {u"r/item[n $lt$ 6 $or$ n $ge$ 15]/@id", u"1|3"},
      {u"r/item[n > 5 and n <= 15]/@id", u"2|3"},
      {u"r/item[10 $lt$ n]/@id", u"3"},
      {u"r/item[10 $le$ n]/@id", u"2|3"},
      {u"r/item[10 $ge$ n]/@id", u"1|2"},
      {u"r/item[@id = 1 || @id = 3]/@id", u"1|3"},
      {u"r/item[n $le$ 10 && @kind]/@id", u"1|2"},
      // Tests, negation, node kinds.
      {u"r/item[@kind]/@id", u"1|2"},
      {u"r/item[$not$ @kind]/@id", u"3"},
      {u"r/item[not(@kind)]/@id", u"3"},
      {u"r/item[$not$ (n $gt$ 5)]/@id", u"1"},
      {u"r/item/name/text()", u"Alpha|beta|\u00C9GAL|extra"},
      {u"r/other/cdata()", u"t|c"},
      {u"r/item/@*", u"1|A|2|b|3"},
      {u"r/*[nodeName() = \"other\"]", u"tc"},
      {u"//name[. $ieq$ \"EXTRA\"]", u"extra"},
      {u"//name[value() = \"beta\"]", u"beta"},
      {u"/r/other", u"tc"},
      {u"r/item[0]/../other", u"tc"},
      {u"r/item[0] | r/other", u"Alpha5|tc"},
      {u"r/other $union$ r/item[1]", u"beta10|tc"},
      {u"(r/item)[1]/name", u"beta"},
      {u" r / item [ 0 ] / name ", u"Alpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.pattern));
    EXPECT_EQ(Select(doc.get(), c.pattern), c.texts);
  }
}

TEST(XmlSelect, InvalidQueriesFail) {
  auto doc = Parse(u"<r><item id='1'/></r>");
  for (std::u16string_view pattern :
       {u"", u"r/item[", u"r/item[@id $foo$ 1]", u"r/item!nodeName()", u"child::r", u"r/item[-1]",
        u"r/\"x\"", u"r/item[@id $ieq$]", u"r/item[@id = '1]", u"r/ancestor(x)", u"r/item $any$ r",
        u"1 = 1"}) {
    SCOPED_TRACE(Narrow(std::u16string(pattern)));
    Com<IXMLDOMNodeList> list;
    EXPECT_EQ(doc->selectNodes(Bstr(pattern), list.Out()), E_FAIL);
    EXPECT_FALSE(list);
    Com<IXMLDOMNode> node;
    EXPECT_EQ(doc->selectSingleNode(Bstr(pattern), node.Out()), E_FAIL);
    EXPECT_FALSE(node);
  }
  Com<IXMLDOMNode> node;
  EXPECT_EQ(doc->selectSingleNode(nullptr, node.Out()), E_INVALIDARG);
}

// Deep nesting is refused instead of exhausting the stack; ordinary depth still works.
TEST(XmlSelect, NestingIsBounded) {
  auto doc = Parse(u"<r><item id='1'/></r>");
  // "r/item[" + depth times "(" or ".[(" + "@id" + the closings + "]".
  auto nested = [](size_t depth, std::u16string_view open, std::u16string_view close) {
    std::u16string p = u"r/item[";
    for (size_t i = 0; i < depth; ++i) p += open;
    p += u"@id";
    for (size_t i = 0; i < depth; ++i) p += close;
    return p + u"]";
  };
  struct Case {
    std::u16string pattern;
    HRESULT hr;
  } cases[] = {
      {nested(1, u".[(", u")]"), S_OK},
      {nested(40, u".[(", u")]"), S_OK},
      {nested(20000, u".[(", u")]"), E_FAIL},
      {nested(60, u"(", u")"), S_OK},
      {nested(20000, u"(", u")"), E_FAIL},
      {nested(20000, u"$not$ ", u""), E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern.size());
    Com<IXMLDOMNodeList> list;
    EXPECT_EQ(doc->selectNodes(Bstr(c.pattern), list.Out()), c.hr);
  }
}

// Predicates that each search the whole document again multiply their work; such a query
// fails once it has taken more steps than any description needs, instead of running on.
TEST(XmlSelect, RunawayQueriesAreStopped) {
  auto doc = Parse(u"<r><a>1<b>2</b></a><a>3<b>4</b></a><c>5</c><c>6</c></r>");
  std::u16string pattern = u"//text()";
  for (int i = 0; i < 10; ++i) pattern = u"//text()[" + pattern + u" $ne$ value()]";
  Com<IXMLDOMNodeList> list;
  EXPECT_EQ(doc->selectNodes(Bstr(pattern), list.Out()), E_FAIL);
  EXPECT_EQ(doc->selectNodes(Bstr(u"//text()[//text() $ne$ value()]"), list.Out()), S_OK);
}

// selectSingleNode: S_OK with the first node in document order, S_FALSE with none, a
// failure for a query that cannot run. selectNodes answers an empty list for no match.
TEST(XmlSelect, ThreeOutcomes) {
  auto doc = Parse(u"<r><a>1</a><a>2</a></r>");
  struct Case {
    std::u16string query;
    HRESULT single;
    std::u16string text;
  } cases[] = {
      {u"r/a", S_OK, u"1"},
      {u"r/b", S_FALSE, u""},
      {u"r/a[", E_FAIL, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.query));
    Com<IXMLDOMNode> node;
    EXPECT_EQ(doc->selectSingleNode(Bstr(c.query), node.Out()), c.single);
    EXPECT_EQ(static_cast<bool>(node), c.single == S_OK);
    if (node) {
      EXPECT_EQ(TextOf(node.get()), c.text);
    }
  }
  Com<IXMLDOMNodeList> empty;
  ASSERT_EQ(doc->selectNodes(Bstr(u"r/b"), empty.Out()), S_OK);
  LONG n = -1;
  empty->get_length(&n);
  EXPECT_EQ(n, 0);
  Com<IXMLDOMNode> next;
  EXPECT_EQ(empty->nextNode(next.Out()), S_FALSE);
}

TEST(XmlSelect, XPathLanguage) {
  auto doc = Parse(u"<r><item>a</item><item>b</item></r>");
  VarStr xpath(u"XPath");
  ASSERT_EQ(doc->setProperty(Bstr(u"SelectionLanguage"), xpath), S_OK);
  EXPECT_EQ(Select(doc.get(), u"r/item[1]"), u"a");  // positions count from 1 here
  EXPECT_EQ(Select(doc.get(), u"r/item[last()]"), u"b");
  EXPECT_EQ(Select(doc.get(), u"/r/item[. = 'b']"), u"b");
  for (std::u16string_view bad : {u"r/item[name $ieq$ 'a']", u"count(//item)", u"r/item["}) {
    Com<IXMLDOMNodeList> list;
    EXPECT_EQ(doc->selectNodes(Bstr(bad), list.Out()), E_FAIL) << Narrow(std::u16string(bad));
  }
  VARIANT value;
  ASSERT_EQ(doc->getProperty(Bstr(u"SelectionLanguage"), &value), S_OK);
  EXPECT_EQ(std::u16string(value.bstrVal), u"XPath");
  VariantClear(&value);
  EXPECT_EQ(doc->setProperty(Bstr(u"SelectionLanguage"), VarStr(u"Klingon")), E_FAIL);
  EXPECT_EQ(doc->setProperty(Bstr(u"NoSuchProperty"), VarStr(u"x")), E_FAIL);
}

TEST(XmlSelect, DefaultLanguagePerDocumentClass) {
  struct Case {
    const CLSID* clsid;
    const char16_t* language;
    bool pattern_allowed;
  } cases[] = {
      {&CLSID_DOMDocument, u"XSLPattern", true},
      {&CLSID_DOMDocument30, u"XSLPattern", true},
      {&CLSID_DOMDocument40, u"XPath", false},
      {&CLSID_DOMDocument60, u"XPath", false},
  };
  for (const Case& c : cases) {
    auto doc = NewDocument(*c.clsid);
    VARIANT value;
    ASSERT_EQ(doc->getProperty(Bstr(u"SelectionLanguage"), &value), S_OK);
    EXPECT_EQ(std::u16string(value.bstrVal), c.language);
    VariantClear(&value);
    EXPECT_EQ(SUCCEEDED(doc->setProperty(Bstr(u"SelectionLanguage"), VarStr(u"XSLPattern"))), c.pattern_allowed);
  }
}

TEST(XmlSelect, Namespaces) {
  const std::u16string source = u"<p:r xmlns:p='urn:x' xmlns:o='urn:other'><p:a>1</p:a><o:a>2</o:a></p:r>";
  // Patterns may use the document's own prefixes.
  auto patterns = Parse(source);
  EXPECT_EQ(Select(patterns.get(), u"p:r/p:a"), u"1");
  EXPECT_EQ(Select(patterns.get(), u"p:r/o:a"), u"2");
  EXPECT_EQ(Select(patterns.get(), u"p:r/*"), u"1|2");

  // XPath knows the prefixes of SelectionNamespaces only.
  auto xpath = Parse(source, CLSID_DOMDocument60);
  Com<IXMLDOMNodeList> list;
  EXPECT_EQ(xpath->selectNodes(Bstr(u"p:r/p:a"), list.Out()), E_FAIL);
  ASSERT_EQ(xpath->setProperty(Bstr(u"SelectionNamespaces"), VarStr(u"xmlns:q='urn:x'  xmlns:z=\"urn:other\"")),
            S_OK);
  EXPECT_EQ(Select(xpath.get(), u"q:r/q:a"), u"1");
  EXPECT_EQ(Select(xpath.get(), u"q:r/z:a"), u"2");
  for (std::u16string_view bad : {u"xmlns:q=urn:x", u"q='urn:x'", u"xmlns:='urn:x'", u"xmlns:q='urn:x"}) {
    EXPECT_EQ(xpath->setProperty(Bstr(u"SelectionNamespaces"), VarStr(bad)), E_FAIL) << Narrow(std::u16string(bad));
  }
}

// One list object, one cursor: every holder of the list moves the same position, and
// a walk nested inside another leaves the outer walk where the inner one stopped.
TEST(XmlSelect, NodeListSharesOneCursor) {
  auto doc = LoadModel();
  Com<IXMLDOMNodeList> macros;
  ASSERT_EQ(doc->selectNodes(Bstr(u"//helper/macros/macro"), macros.Out()), S_OK);
  Com<IXMLDOMNodeList> other_holder = macros;
  auto next_text = [](IXMLDOMNodeList* list) -> std::u16string {
    Com<IXMLDOMNode> node;
    if (list->nextNode(node.Out()) != S_OK) {
      EXPECT_FALSE(node);
      return u"<end>";
    }
    Com<IXMLDOMNode> name;
    if (node->selectSingleNode(Bstr(u"name"), name.Out()) != S_OK) return u"<nameless>";
    return TextOf(name.get());
  };
  EXPECT_EQ(next_text(macros.get()), u"macro_Media");
  EXPECT_EQ(next_text(other_holder.get()), u"<nameless>");
  other_holder->reset();
  EXPECT_EQ(next_text(macros.get()), u"macro_Media");

  // The outer walk holds the first macro; an inner search from the start runs to the
  // last one; the outer walk then finds the list at its end.
  macros->reset();
  EXPECT_EQ(next_text(macros.get()), u"macro_Media");
  other_holder->reset();
  std::u16string found;
  while ((found = next_text(other_holder.get())) != u"<end>" && found != u"macro_Duplex") {
  }
  EXPECT_EQ(found, u"macro_Duplex");
  EXPECT_EQ(next_text(macros.get()), u"<end>");
  EXPECT_EQ(next_text(macros.get()), u"<end>");

  // item and length do not move the cursor; another selection has a cursor of its own.
  macros->reset();
  Com<IXMLDOMNode> item;
  EXPECT_EQ(macros->get_item(2, item.Out()), S_OK);
  EXPECT_EQ(macros->get_item(3, item.Out()), S_FALSE);
  EXPECT_FALSE(item);
  EXPECT_EQ(macros->get_item(-1, item.Out()), S_FALSE);
  EXPECT_EQ(next_text(macros.get()), u"macro_Media");
  Com<IXMLDOMNodeList> second;
  ASSERT_EQ(doc->selectNodes(Bstr(u"//helper/macros/macro"), second.Out()), S_OK);
  EXPECT_EQ(next_text(second.get()), u"macro_Media");
  EXPECT_EQ(next_text(macros.get()), u"<nameless>");
}

// The same node comes back as the same object, whichever way it is reached.
TEST(XmlSelect, OneObjectPerNode) {
  auto doc = Parse(u"<r><a/></r>");
  Com<IXMLDOMNode> selected, walked;
  ASSERT_EQ(doc->selectSingleNode(Bstr(u"r/a"), selected.Out()), S_OK);
  Com<IXMLDOMElement> root;
  ASSERT_EQ(doc->get_documentElement(root.Out()), S_OK);
  ASSERT_EQ(root->get_firstChild(walked.Out()), S_OK);
  EXPECT_EQ(selected.get(), walked.get());
  Com<IXMLDOMNode> top;
  ASSERT_EQ(doc->selectSingleNode(Bstr(u"/"), top.Out()), S_OK);
  EXPECT_EQ(top.get(), static_cast<IXMLDOMNode*>(doc.get()));
}

}  // namespace
}  // namespace kv::test
