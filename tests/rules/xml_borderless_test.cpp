// The borderless overspray lookup: both directions of a pair, values carried over from
// earlier entries, and the walk over the entries as siblings.
#include <gtest/gtest.h>

#include "rules_test_support.h"

namespace {

using namespace kv::rules::testing;

struct Lookup {
  BOOL found = FALSE;
  std::u16string partner;
  FLOAT left = -1, right = -1, top = -1, bottom = -1;
};

Lookup Find(CHelperXml& xml, const char16_t* paper) {
  Lookup r;
  WCHAR partner[256] = u"unchanged";
  CXmlRef<IXMLDOMNode> first(Item(xml.m_pBorderless, 0));
  r.found = xml.FindBorderlessOverspray(first.get(), paper, partner, &r.left, &r.right, &r.top, &r.bottom);
  r.partner = partner;
  return r;
}

TEST(BorderlessOverspray, PairsOfTheSampleModelInBothDirections) {
  CHelperXml xml;
  ASSERT_TRUE(xml.LoadHelperXml(SamplePath().c_str()));
  struct Case {
    const char16_t* paper;
    const char16_t* partner;
    FLOAT left, right, top, bottom;
  };
  const Case cases[] = {
      {u"LETTER", u"KV_BORDERLESS_LETTER", 2.5f, 2.5f, 2.5f, 4.2f},
      {u"KV_BORDERLESS_LETTER", u"LETTER", 2.5f, 2.5f, 2.5f, 4.2f},
      {u"kv_borderless_a4", u"A4", 2.0f, 3.0f, 2.0f, 4.5f},
      {u"a4", u"KV_BORDERLESS_A4", 2.0f, 3.0f, 2.0f, 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.paper));
    Lookup r = Find(xml, c.paper);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.partner, c.partner);
    EXPECT_FLOAT_EQ(r.left, c.left);
    EXPECT_FLOAT_EQ(r.right, c.right);
    EXPECT_FLOAT_EQ(r.top, c.top);
    EXPECT_FLOAT_EQ(r.bottom, c.bottom);
  }
  for (const char16_t* paper : {u"LEGAL", u"", u"KV_BORDERLESS"}) {
    Lookup r = Find(xml, paper);
    EXPECT_FALSE(r.found) << Narrow(paper);
    EXPECT_EQ(r.partner, u"unchanged");
    EXPECT_EQ(r.left, -1);
  }
}

TEST(BorderlessOverspray, MissingValuesComeFromEarlierEntries) {
  TempDir dir;
  CHelperXml xml;
  ASSERT_TRUE(xml.LoadHelperXml(
      dir.Write("b.xml",
                Model("<BorderlessSettings>"
                      "<Borderless><Borderless_Paper>B1</Borderless_Paper><Paper>P1</Paper>"
                      "<Overspray_Left>1</Overspray_Left><Overspray_Top>2</Overspray_Top>"
                      "<Overspray_Right>3</Overspray_Right><Overspray_Bottom>4</Overspray_Bottom></Borderless>"
                      "<!-- a comment between entries -->"
                      "<Borderless><Borderless_Paper>B2</Borderless_Paper><Overspray_Left>5</Overspray_Left>"
                      "<Overspray_Top>not a number</Overspray_Top></Borderless>"
                      "<Borderless><Borderless_Paper>B3</Borderless_Paper><Paper>P3</Paper></Borderless>"
                      "</BorderlessSettings>"))
          .c_str()));
  // B2 has no partner: the output keeps what the caller had; the values it lacks are B1's.
  Lookup b2 = Find(xml, u"b2");
  EXPECT_TRUE(b2.found);
  EXPECT_EQ(b2.partner, u"unchanged");
  EXPECT_FLOAT_EQ(b2.left, 5);
  EXPECT_FLOAT_EQ(b2.top, 2);
  EXPECT_FLOAT_EQ(b2.right, 3);
  EXPECT_FLOAT_EQ(b2.bottom, 4);
  Lookup p3 = Find(xml, u"P3");
  EXPECT_TRUE(p3.found);
  EXPECT_EQ(p3.partner, u"B3");
  EXPECT_FLOAT_EQ(p3.left, 5);
}

TEST(BorderlessOverspray, NothingToWalk) {
  CHelperXml xml;
  WCHAR partner[256] = u"x";
  FLOAT l = 0, r = 0, t = 0, b = 0;
  EXPECT_FALSE(xml.FindBorderlessOverspray(nullptr, u"LETTER", partner, &l, &r, &t, &b));
  WCHAR borderless[256] = u"kept";
  EXPECT_FALSE(xml.ReadBorderlessOverspray(nullptr, borderless, partner, &l, &r, &t, &b));
  EXPECT_EQ(Str(borderless), u"kept");
}

}  // namespace
