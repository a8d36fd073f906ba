// The loader of the model description: its apartment, its node lists on the sample model,
// the language choices, failures, and the search helpers every reader uses.
#include "rules/xml_helper.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com.h"
#include "rules_test_support.h"

namespace {

using namespace kv::rules::testing;

// Runs the body on a thread of its own, whose apartment state starts empty.
template <class Body>
void OnFreshThread(Body body) {
  std::thread(body).join();
}

TEST(XmlHelperApartment, EnteredOnTheCreatingThreadAndLeftWhenItWasTheOneThatEntered) {
  struct Case {
    const char* name;
    HRESULT before;  // S_FALSE: nothing, else the model entered first
    DWORD model;
    DWORD ownsCom;
  };
  const Case cases[] = {
      {"no apartment yet", S_FALSE, 0, 1},
      {"single-threaded already", S_OK, COINIT_APARTMENTTHREADED, 0},
      {"multithreaded already", S_OK, COINIT_MULTITHREADED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnFreshThread([&] {
      if (c.before == S_OK) {
        ASSERT_EQ(CoInitializeEx(nullptr, c.model), S_OK);
      }
      {
        CHelperXml xml;
        EXPECT_TRUE(xml.Constructed());
        EXPECT_EQ(xml.m_bOwnsCom, c.ownsCom);
        // The document can be created on the thread either way.
        EXPECT_TRUE(xml.LoadHelperXml(SamplePath().c_str()));
      }
      if (c.before == S_OK) {
        // The thread's own apartment is still there: asking for the other model fails.
        DWORD other = c.model == COINIT_MULTITHREADED ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
        EXPECT_EQ(CoInitializeEx(nullptr, other), RPC_E_CHANGED_MODE);
        CoUninitialize();
      } else {
        // Left at destruction: the thread may choose any model again.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
      }
    });
  }
}

TEST(XmlHelperApartment, StaysEnteredWhileTheObjectLives) {
  OnFreshThread([] {
    CHelperXml xml;
    ASSERT_EQ(xml.m_bOwnsCom, 1u);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  });
}

TEST(XmlHelperConstruction, StartsClearedWithThePrintQualityDefaults) {
  CHelperXml xml;
  EXPECT_EQ(xml.m_bLoaded, 0u);
  EXPECT_EQ(xml.m_pDocument, nullptr);
  EXPECT_EQ(xml.m_pMacros, nullptr);
  EXPECT_EQ(xml.m_PrintQuality.dwPhotoPaperItemState, kPqItemDisabled);
  EXPECT_EQ(xml.m_PrintQuality.dwTurboOff, 1u);
  EXPECT_EQ(xml.m_PrintQuality.dwQualityGroupItemState, 0u);
  EXPECT_EQ(xml.m_WarningInfo.dwShow, 0u);
  EXPECT_EQ(xml.m_WarningInfo.szMessage[0], 0);
  EXPECT_EQ(xml.m_szMediaType[0], 0);
}

TEST(XmlHelperLoad, SampleModelGivesEveryNodeList) {
  CHelperXml xml;
  ASSERT_TRUE(xml.LoadHelperXml(SamplePath().c_str()));
  EXPECT_EQ(xml.m_bLoaded, 1u);
  EXPECT_EQ(Str(xml.m_pszPath), SamplePath());
  ASSERT_NE(xml.m_pComponent, nullptr);
  EXPECT_EQ(Text(xml.m_pComponent, u"version"), u"17.0.16");  // the Quorl component, not the first one
  struct List {
    const char* name;
    IXMLDOMNodeList* list;
    LONG length;
  };
  const List lists[] = {
      {"macros", xml.m_pMacros, 39},         {"features", xml.m_pFeatures, 18},
      {"events", xml.m_pEvents, 2},          {"presets", xml.m_pPresets, 5},
      {"device settings", xml.m_pDeviceSettings, 1}, {"roll widths", xml.m_pRollWidths, 1},
      {"roll types", xml.m_pRollTypes, 1},   {"borderless", xml.m_pBorderless, 2},
      {"macros again", xml.m_pMacros2, 39},  {"job UI events", xml.m_pJobUIEvents, 1},
      {"device-query identifiers", xml.m_pPmlData, 14}, {"document settings", xml.m_pDocSettings, 5},
      {"roll-sheet data", xml.m_pRollSheetData, 1}, {"groups", xml.m_pGroups, 3},
  };
  for (const List& l : lists) EXPECT_EQ(Length(l.list), l.length) << l.name;
  CXmlRef<IXMLDOMNode> preset(Item(xml.m_pPresets, 1));
  EXPECT_EQ(Text(preset.get()), u"Two-Sided (Duplex) Printing");
  CXmlRef<IXMLDOMNode> settings(Item(xml.m_pDeviceSettings, 0));
  EXPECT_EQ(Text(settings.get(), u"setting"), u"Memory.128MB");
}

TEST(XmlHelperLoad, UnusableFilesLeaveTheEngineUnloaded) {
  TempDir dir;
  struct Case {
    const char* name;
    std::u16string path;
    bool keepsDocument;
  };
  const Case cases[] = {
      {"missing file", Wide((dir.path() / "absent.xml").string()), false},
      {"malformed file", dir.Write("broken.xml", "<device><software><component>"), false},
      {"not XML at all", dir.Write("text.xml", "KV-4200\n"), false},
      {"another component only", dir.Write("other.xml", Model("<features/><macros/>", "KVBidi")), true},
      {"no software element", dir.Write("nosoft.xml", "<device><helper><features/><macros/></helper></device>"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHelperXml xml;
    EXPECT_FALSE(xml.LoadHelperXml(c.path.c_str()));
    EXPECT_EQ(xml.m_bLoaded, 0u);
    EXPECT_EQ(xml.m_pFeatures, nullptr);
    EXPECT_EQ(xml.m_pMacros, nullptr);
    // The event-action list reads its own entries from a document without the component.
    EXPECT_EQ(xml.m_pDocument != nullptr, c.keepsDocument);
  }
}

TEST(XmlHelperLoad, MissingSectionsGiveEmptyLists) {
  TempDir dir;
  CHelperXml xml;
  ASSERT_TRUE(xml.LoadHelperXml(dir.Write("bare.xml", Model("")).c_str()));
  EXPECT_EQ(Length(xml.m_pFeatures), 0);
  EXPECT_EQ(Length(xml.m_pMacros), 0);
  EXPECT_EQ(Length(xml.m_pEvents), 0);
  EXPECT_EQ(Length(xml.m_pPresets), 0);
  EXPECT_EQ(Length(xml.m_pGroups), 0);
  EXPECT_EQ(xml.m_pDeviceSettings, nullptr);  // taken only when an entry exists
}

TEST(XmlHelperLoad, ComponentNameComparedWithoutCase) {
  TempDir dir;
  for (const char* name : {"Quorl", "QUORL", "quorl"}) {
    CHelperXml xml;
    EXPECT_TRUE(xml.LoadHelperXml(dir.Write("c.xml", Model("", name)).c_str())) << name;
  }
  CHelperXml xml;
  EXPECT_FALSE(xml.LoadHelperXml(dir.Write("c.xml", Model("", "Quorl2")).c_str()));
}

TEST(XmlHelperLoad, PresetsByTheUsersCountry) {
  TempDir dir;
  const std::string english = "<presetenglish><name>E</name></presetenglish>";
  const std::string japanese = "<presetjapanese><name>J</name></presetjapanese>";
  const std::string plain = "<preset><name>P</name></preset>";
  struct Case {
    const char* name;
    std::string presets;
    LCID locale;
    const char16_t* first;  // null: no preset list
  };
  const Case cases[] = {
      {"English user", english + japanese, 0x0409, u"E"},
      {"Japanese user", english + japanese, 0x0411, u"J"},
      {"Japanese user without Japanese presets", english, 0x0411, u"E"},
      {"plain presets stand for none", plain + english + japanese, 0x0409, nullptr},
      {"plain presets for a Japanese user", plain + japanese, 0x0411, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedUserLocale locale(c.locale);
    CHelperXml xml;
    ASSERT_TRUE(xml.LoadHelperXml(dir.Write("p.xml", Model("<presets>" + c.presets + "</presets>")).c_str()));
    if (!c.first) {
      EXPECT_EQ(xml.m_pPresets, nullptr);
      continue;
    }
    ASSERT_EQ(Length(xml.m_pPresets), 1);
    CXmlRef<IXMLDOMNode> first(Item(xml.m_pPresets, 0));
    EXPECT_EQ(Text(first.get()), c.first);
  }
}

TEST(XmlHelperLoad, DeviceSettingsByTheUsersCountryWithoutFallBack) {
  TempDir dir;
  const std::string english = "<englishsetting><setting>Memory.64MB</setting></englishsetting>";
  const std::string japanese = "<japanesesetting><setting>Memory.256MB</setting></japanesesetting>";
  struct Case {
    const char* name;
    std::string settings;
    LCID locale;
    const char16_t* first;
  };
  const Case cases[] = {
      {"English user", english + japanese, 0x0409, u"Memory.64MB"},
      {"Japanese user", english + japanese, 0x0411, u"Memory.256MB"},
      {"Japanese user without Japanese settings", english, 0x0411, nullptr},
      {"English user without English settings", japanese, 0x0409, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedUserLocale locale(c.locale);
    CHelperXml xml;
    ASSERT_TRUE(
        xml.LoadHelperXml(dir.Write("d.xml", Model("<DeviceSettings>" + c.settings + "</DeviceSettings>")).c_str()));
    if (!c.first) {
      EXPECT_EQ(xml.m_pDeviceSettings, nullptr);
      continue;
    }
    CXmlRef<IXMLDOMNode> first(Item(xml.m_pDeviceSettings, 0));
    EXPECT_EQ(Text(first.get(), u"setting"), c.first);
  }
}

TEST(XmlHelperLoad, LoadingAgainReplacesEverything) {
  TempDir dir;
  CHelperXml xml;
  ASSERT_TRUE(xml.LoadHelperXml(SamplePath().c_str()));
  auto small = dir.Write("small.xml", Model("<macros><macro><name>m</name></macro></macros>"));
  ASSERT_TRUE(xml.LoadHelperXml(small.c_str()));
  EXPECT_EQ(Str(xml.m_pszPath), small);
  EXPECT_EQ(Length(xml.m_pMacros), 1);
  EXPECT_EQ(Length(xml.m_pFeatures), 0);
  EXPECT_EQ(Length(xml.m_pBorderless), 0);

  EXPECT_FALSE(xml.LoadHelperXml(Wide((dir.path() / "gone.xml").string()).c_str()));
  EXPECT_EQ(xml.m_bLoaded, 0u);
  EXPECT_EQ(xml.m_pMacros, nullptr);
  EXPECT_EQ(xml.m_pComponent, nullptr);
}

TEST(XmlHelperSearch, FindsEntriesByNameWithoutCase) {
  CHelperXml xml;
  ASSERT_TRUE(xml.LoadHelperXml(SamplePath().c_str()));
  struct Case {
    IXMLDOMNodeList* list;
    const char16_t* name;
    bool found;
  };
  const Case cases[] = {
      {xml.m_pMacros, u"macro_HideMaxDpi", true},
      {xml.m_pMacros, u"MACRO_POP_UP_LABELS", true},
      {xml.m_pMacros, u"macro_pop_up", false},  // whole names only
      {xml.m_pFeatures, u"mediatype", true},
      {xml.m_pEvents, u"KCMUpgradeTime", true},
      {xml.m_pFeatures, u"Orientation", false},
      {nullptr, u"macro_HideMaxDpi", false},
  };
  for (const Case& c : cases) {
    IXMLDOMNode* node = reinterpret_cast<IXMLDOMNode*>(1);
    BOOL found = xml.FindXmlNodeByName(c.list, c.name, &node);
    CXmlRef<IXMLDOMNode> holder(node);
    EXPECT_EQ(found != FALSE, c.found) << Narrow(c.name);
    if (c.found) {
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(kv_wcsicmp(Text(node).c_str(), c.name), 0);
    } else {
      EXPECT_EQ(node, nullptr);
    }
  }
}

TEST(XmlHelperSearch, AnEntryWithoutNameEndsTheSearch) {
  TempDir dir;
  const std::string macros[] = {
      "<macro><select_option>InputBin.Tray1</select_option></macro>",
      "<macro><name></name><hide>Duplex</hide></macro>",
  };
  for (const std::string& bad : macros) {
    CHelperXml xml;
    ASSERT_TRUE(xml.LoadHelperXml(
        dir.Write("n.xml", Model("<macros>" + bad + "<macro><name>wanted</name></macro></macros>")).c_str()));
    IXMLDOMNode* node = nullptr;
    EXPECT_FALSE(xml.FindXmlNodeByName(xml.m_pMacros, u"wanted", &node)) << bad;
    EXPECT_EQ(node, nullptr);
  }
}

TEST(XmlHelperSearch, FindsTheCaseOfAValueAtAnyDepth) {
  CHelperXml xml;
  ASSERT_TRUE(xml.LoadHelperXml(SamplePath().c_str()));
  CXmlRef<IXMLDOMNode> macro;
  ASSERT_TRUE(xml.FindXmlNodeByName(xml.m_pMacros, u"macro_HideMaxDpi", macro.Out()));
  CXmlRef<IXMLDOMNode> choice;
  ASSERT_EQ(SelectXmlChild(macro.get(), u"switch", choice.Out()), XmlFind::Found);
  struct Case {
    const char16_t* tag;
    const char16_t* name;
    const char16_t* found;  // text of the found element's first name, null for none
  };
  const Case cases[] = {
      {u"case", u"64mb", u"64MB"},
      {u"case", u"Color", u"Color"},  // the case of the inner switch
      {u"case", u"128MB", nullptr},
      {u"case_default", nullptr, u"<missing>"},  // the outer default has no name
      {u"case", nullptr, u"64MB"},
      {u"otherwise", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    IXMLDOMNode* node = nullptr;
    EXPECT_TRUE(xml.FindNamedChild(choice.get(), c.tag, c.name, &node));
    CXmlRef<IXMLDOMNode> holder(node);
    if (!c.found) {
      EXPECT_EQ(node, nullptr);
      continue;
    }
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Text(node), c.found);
  }
  IXMLDOMNode* node = nullptr;
  EXPECT_FALSE(xml.FindNamedChild(choice.get(), u"case[", u"x", &node));  // a query that cannot be made
  EXPECT_EQ(node, nullptr);
}

TEST(XmlHelperCountry, CountryCodeOfTheUserLocale) {
  EXPECT_EQ(CHelperXml::GetUserCountryCode(), 1);
  ScopedUserLocale japan(0x0411);
  EXPECT_EQ(CHelperXml::GetUserCountryCode(), 81);
}

}  // namespace
