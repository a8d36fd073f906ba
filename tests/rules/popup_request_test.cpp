// The message-box request document sent on the notification channel.
#include <gtest/gtest.h>

#include <string>

#include "platform/oleauto.h"
#include "rules/xml_popup_request.h"
#include "tests/platform/xml_test_util.h"

namespace {

constexpr char16_t kHead[] =
    u"<?xml version=\"1.0\" ?><asyncPrintUIRequest xmlns=\"http://schemas.microsoft.com/2003/print/asyncui/v1/"
    u"request\"><v1><requestOpen><messageBoxUI>";
constexpr char16_t kTail[] = u"</messageBoxUI></requestOpen></v1></asyncPrintUIRequest>";

std::u16string Build(const std::u16string& title, const std::u16string& message, DWORD buttons) {
  std::u16string document(kPopupRequestChars + 1, u'#');
  const size_t length = BuildPopupRequestDocument(title.c_str(), message.c_str(), buttons, document.data());
  EXPECT_EQ(document[length], 0);
  return document.substr(0, length);
}

// The texts of title and body as the print system's parser reads them back.
std::pair<std::u16string, std::u16string> Parse(const std::u16string& document) {
  auto doc = kv::test::NewDocument();
  kv::test::Bstr source(document);
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(doc->loadXML(source, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  // The elements are in the request's namespace: found by their tag names.
  auto text = [&](const char16_t* tag) {
    kv::test::Com<IXMLDOMNodeList> nodes;
    kv::test::Bstr name(tag);
    LONG count = 0;
    if (doc->getElementsByTagName(name, nodes.Out()) != S_OK || nodes->get_length(&count) != S_OK || count != 1)
      return std::u16string(u"<not one>");
    kv::test::Com<IXMLDOMNode> node;
    nodes->get_item(0, node.Out());
    kv::test::Bstr value;
    node->get_text(value.Out());
    return value.str();
  };
  return {text(u"title"), text(u"body")};
}

TEST(PopupRequest, ButtonsFollowTheButtonFlags) {
  struct Case {
    DWORD buttons;
    const char16_t* elements;
  } cases[] = {
      {kPopupButtonsOk, u"<buttons><button buttonID=\"IDOK\"/></buttons>"},
      {kPopupButtonsOkCancel, u"<buttons><button buttonID=\"IDOK\"/><button buttonID=\"IDCANCEL\"/></buttons>"},
      {kPopupButtonsYesNo, u"<buttons><button buttonID=\"IDOK\"/><button buttonID=\"IDCANCEL\"/></buttons>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    EXPECT_EQ(Build(u"Minimize Margins", u"Continue?", c.buttons),
              std::u16string(kHead) + u"<title>Minimize Margins</title><body>Continue?</body>" + c.elements + kTail);
  }
}

// Texts with markup characters are written as character references: the document stays
// well formed and its structure cannot be changed by a text.
TEST(PopupRequest, MarkupInTheTextsIsEscaped) {
  const std::u16string title = u"Fish & <Chips>";
  const std::u16string message = u"</body><buttons/><body>x & y\n\t\"quoted\" 'single'";
  const std::u16string document = Build(title, message, kPopupButtonsOk);
  EXPECT_NE(document.find(u"<title>Fish &amp; &lt;Chips&gt;</title>"), std::u16string::npos);
  const auto [parsedTitle, parsedBody] = Parse(document);
  EXPECT_EQ(parsedTitle, title);
  EXPECT_EQ(parsedBody, message);
}

// A message too long for the document is cut before the first character that does not
// fit, never inside a reference or a surrogate pair, and the document stays complete.
TEST(PopupRequest, LongMessagesAreCutWhole) {
  struct Case {
    const char* what;
    std::u16string unit;
  } cases[] = {
      {"plain", u"a"},
      {"references", u"&"},
      {"surrogate pairs", u"\U0001F5A8"},
      {"mixed", u"<\U0001F5A8b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string message;
    while (message.size() < 2 * kPopupRequestChars) message += c.unit;
    const std::u16string document = Build(u"T", message, kPopupButtonsOkCancel);
    EXPECT_LE(document.size(), kPopupRequestChars);
    EXPECT_GT(document.size(), kPopupRequestChars - 8);
    const auto [parsedTitle, parsedBody] = Parse(document);
    EXPECT_EQ(parsedTitle, u"T");
    ASSERT_FALSE(parsedBody.empty());
    EXPECT_EQ(message.compare(0, parsedBody.size(), parsedBody), 0);
    EXPECT_NE(document.find(u"IDCANCEL"), std::u16string::npos);
  }
}

}  // namespace
