// The readers of single entries: quick sets, Printing Shortcuts, device settings,
// device-query identifiers, margin-type lists and roll paper.
#include <gtest/gtest.h>

#include "platform/modules.h"
#include "rules_test_support.h"

namespace {

using namespace kv::rules::testing;

// The engine on the sample model, or on a fixture, with an optional string module: the
// loader's test module, whose string 1 is "One" and 2 is "Two".
class Readers : public ::testing::Test {
 protected:
  // The fixture's members, engine_ among them, are destroyed only after TearDown returns. The
  // module handle is therefore taken out of the engine before the library is unloaded, so the
  // engine holds no handle to a freed module while it is being destroyed.
  void TearDown() override {
    engine_.m_Utility.m_hResourceModule = nullptr;
    if (module_) FreeLibrary(module_);
  }
  void LoadSample() { ASSERT_TRUE(engine_.LoadHelperXml(SamplePath().c_str())); }
  // Model wraps the fragment into a whole document. The file name is f.xml on every call, so tests
  // that load a fixture into a second engine write it under another name, such as m.xml or r.xml.
  void LoadFixture(const std::string& helper) {
    ASSERT_TRUE(engine_.LoadHelperXml(dir_.Write("f.xml", Model(helper)).c_str()));
  }
  void UseStringModule() {
    // The path is joined from adjacent literals, so KV_BUILD_MODULE_DIR has to be defined as a
    // string literal by the build.
    module_ = LoadLibraryW(Wide(KV_BUILD_MODULE_DIR "/KVTESTMOD.DLL").c_str());
    ASSERT_NE(module_, nullptr);
    // The handle is stored twice: the engine uses it for lookups, while module_ keeps it for the
    // FreeLibrary in TearDown. The engine therefore only borrows it.
    engine_.m_Utility.m_hResourceModule = module_;
  }
  // Element n of a list, or the first element below it that the pattern selects.
  IXMLDOMNode* Node(IXMLDOMNodeList* list, LONG n, const char16_t* below = nullptr) {
    // The returned pointer is borrowed. The reference stays in holders_ until the fixture is
    // destroyed, so a test can pass the node straight to a reader and must not release it. With a
    // pattern given, both the list element and the node found below it are kept.
    holders_.emplace_back(new CXmlRef<IXMLDOMNode>(Item(list, n)));
    if (!below) return holders_.back()->get();
    IXMLDOMNode* child = nullptr;
    SelectXmlChild(holders_.back()->get(), below, &child);
    holders_.emplace_back(new CXmlRef<IXMLDOMNode>(child));
    return child;
  }

  // Members are destroyed in reverse order of declaration: first the held nodes, then the engine
  // whose lists they came from, and last the temporary directory with the fixture files. Keep
  // holders_ below engine_ and dir_ above it.
  TempDir dir_;
  CXmlRuleEngine engine_;
  HMODULE module_ = nullptr;
  // Each holder sits behind a unique_ptr, so growing the vector moves only pointers and the
  // CXmlRef objects themselves are not copied or moved.
  std::vector<std::unique_ptr<CXmlRef<IXMLDOMNode>>> holders_;
};

// ---- Quick sets --------------------------------------------------------------------------

TEST_F(Readers, PresetsOfTheSampleModel) {
  LoadSample();
  struct Case {
    LONG index;
    const char16_t* name;
    std::vector<std::u16string> settings;
  };
  const Case cases[] = {
      {0, u"Default Print Settings", {}},
      {1, u"Two-Sided (Duplex) Printing", {u"Duplex.TRUE", u"PrintQualityGroup.PQGroup_1"}},
      {2, u"Envelopes", {u"PaperSize.ENV_10", u"MediaType.ENVELOPE", u"InputBin.Tray1", u"Orientation.LANDSCAPE_CC90"}},
  };
  for (const Case& c : cases) {
    WCHAR name[kPresetNameChars] = {};
    LPWSTR* settings = nullptr;
    // Starts at a wrong value so that the 0 expected for the first preset must have been written
    // by the reader.
    DWORD count = 99;
    EXPECT_TRUE(engine_.ReadPresetNode(Node(engine_.m_pPresets, c.index), name, &settings, &count));
    EXPECT_EQ(Str(name), c.name);
    ASSERT_EQ(count, c.settings.size());
    // This holds for the first preset too: with no settings the reader still hands out an array,
    // with a count of 0, and the caller has to free it.
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Strings(settings, count), c.settings);
    FreeArray(settings, count);
  }
}

TEST_F(Readers, JapanesePresetsForAJapaneseUser) {
  // The locale has to be in place before the load and lasts until the test ends. Under it entry 1
  // of m_pPresets is the Japanese duplex preset, where PresetsOfTheSampleModel finds "Two-Sided
  // (Duplex) Printing".
  ScopedUserLocale japan(0x0411);
  LoadSample();
  ASSERT_EQ(Length(engine_.m_pPresets), 4);
  WCHAR name[kPresetNameChars] = {};
  LPWSTR* settings = nullptr;
  DWORD count = 0;
  EXPECT_TRUE(engine_.ReadPresetNode(Node(engine_.m_pPresets, 1), name, &settings, &count));
  EXPECT_EQ(Str(name), u"両面印刷");
  EXPECT_EQ(Strings(settings, count), (std::vector<std::u16string>{u"Duplex.TRUE", u"PaperSize.A4"}));
  FreeArray(settings, count);
}

TEST_F(Readers, PresetNamesAndSettingsAreCutAndEmptySettingsLeaveNoString) {
  const std::string longName(100, 'n');
  const std::string longSetting = "Feature." + std::string(100, 'o');
  LoadFixture("<presets><presetenglish><name>" + longName + "</name><setting>" + longSetting +
              "</setting><setting></setting><setting>Duplex.TRUE</setting></presetenglish>"
              "<presetenglish><setting>Duplex.TRUE</setting></presetenglish></presets>");
  WCHAR name[kPresetNameChars] = {};
  LPWSTR* settings = nullptr;
  DWORD count = 0;
  EXPECT_TRUE(engine_.ReadPresetNode(Node(engine_.m_pPresets, 0), name, &settings, &count));
  // Of the 100 characters 81 remain, and the call still succeeds: a name that is too long is cut,
  // not refused.
  EXPECT_EQ(Str(name), Wide(longName.substr(0, 81)));
  ASSERT_EQ(count, 3u);
  // The setting has 8 + 100 = 108 characters. The cut to 81 leaves "Feature." and 73 times the
  // letter o.
  EXPECT_EQ(Str(settings[0]), Wide(longSetting.substr(0, 81)));
  // An empty setting keeps its place as a null pointer and is counted, so the third element of the
  // XML is still at index 2. Code that walks the array has to expect null entries.
  EXPECT_EQ(settings[1], nullptr);
  EXPECT_EQ(Str(settings[2]), u"Duplex.TRUE");
  FreeArray(settings, count);

  // Without a name nothing is written.
  WCHAR untouched[kPresetNameChars] = u"before";
  // A filler address that was never allocated, so this pointer must not be dereferenced or given
  // to FreeArray.
  LPWSTR* none = reinterpret_cast<LPWSTR*>(1);
  DWORD noCount = 7;
  EXPECT_FALSE(engine_.ReadPresetNode(Node(engine_.m_pPresets, 1), untouched, &none, &noCount));
  EXPECT_EQ(Str(untouched), u"before");
  EXPECT_EQ(noCount, 7u);
}

TEST_F(Readers, DisplayNamesFromTheResourceModuleWhenTheStringLoads) {
  // The entries cover three situations: an id the module has (1 and 2), an id it lacks (999), and
  // no id at all. The last two fall back to the name element.
  LoadFixture("<presets><presetenglish><name>Named</name><resource_id>1</resource_id></presetenglish>"
              "<presetenglish><name>Fallback</name><resource_id>999</resource_id></presetenglish></presets>"
              "<DocUISettings><DocSetting><name>Shortcut</name><resource_id>2</resource_id></DocSetting>"
              "<DocSetting><name>Plain</name></DocSetting></DocUISettings>");
  struct Case {
    bool module;
    const char16_t* preset0;
    const char16_t* shortcut0;
  };
  // The order matters, because UseStringModule is undone only in TearDown and the round without a
  // module must come first. Both rounds read the same loaded nodes and get different names, which
  // shows that the string is looked up at each read and not when the XML is loaded.
  for (const Case& c : {Case{false, u"Named", u"Shortcut"}, Case{true, u"One", u"Two"}}) {
    if (c.module) UseStringModule();
    WCHAR name[kPresetNameChars] = {};
    LPWSTR* settings = nullptr;
    DWORD count = 0;
    engine_.ReadPresetNode(Node(engine_.m_pPresets, 0), name, &settings, &count);
    EXPECT_EQ(Str(name), c.preset0);
    FreeArray(settings, count);
    engine_.ReadPresetNode(Node(engine_.m_pPresets, 1), name, &settings, &count);
    // Expected in both rounds: without a module no id can be resolved, and with it string 999 does
    // not load.
    EXPECT_EQ(Str(name), u"Fallback");
    FreeArray(settings, count);
    WCHAR text[kShortcutTextChars] = {};
    EXPECT_TRUE(engine_.ReadNameAndResourceId(Node(engine_.m_pDocSettings, 0), text));
    EXPECT_EQ(Str(text), c.shortcut0);
    EXPECT_TRUE(engine_.ReadNameAndResourceId(Node(engine_.m_pDocSettings, 1), text));
    EXPECT_EQ(Str(text), u"Plain");
  }
}

// ---- Printing Shortcuts -------------------------------------------------------------------

struct DocFeature {
  BOOL ok = FALSE;
  std::u16string name, selected;
  // The fillers of 77 let a test tell a 0 that the reader wrote from a field it left alone, as
  // with the zero ids and the zero count of the Copies feature.
  DWORD stringId = 77, helpId = 77;
  LONG index = 77, count = 77;
  std::vector<std::u16string> options;
  std::vector<DWORD> pictures, strings;
};

// Calls the reader and copies its results into containers, then frees the three arrays, so tests
// own no raw memory. selectedBefore is the text already in the selection buffer, which the reader
// uses both as input and as output.
DocFeature ReadFeature(CXmlRuleEngine& engine, IXMLDOMNode* node, const char16_t* selectedBefore = u"") {
  DocFeature f;
  WCHAR name[kShortcutTextChars] = {}, selected[kShortcutTextChars] = {};
  CopyTextCut(selected, kShortcutTextChars, selectedBefore);
  LPWSTR* options = nullptr;
  DWORD** pictures = nullptr;
  DWORD** strings = nullptr;
  f.ok = engine.ReadDocSettingNode(node, name, &f.stringId, &f.helpId, selected, &f.index, &options, &pictures, &f.count,
                                   &strings);
  f.name = name;
  f.selected = selected;
  // The three arrays run in parallel and share one count. Each number is an allocation of its own,
  // reached through a pointer, which is why the elements are dereferenced here and FreeArray is
  // given the count.
  for (LONG i = 0; i < f.count; ++i) {
    f.options.push_back(Str(options[i]));
    f.pictures.push_back(*pictures[i]);
    f.strings.push_back(*strings[i]);
  }
  FreeArray(options, static_cast<size_t>(f.count));
  FreeArray(pictures, static_cast<size_t>(f.count));
  FreeArray(strings, static_cast<size_t>(f.count));
  return f;
}

TEST_F(Readers, ShortcutFeaturesOfTheSampleModel) {
  LoadSample();
  // Positions in these patterns count from 0, as the fixture of ShortcutFeatureEdges shows, where
  // DocFeature[0] is its first feature. InputBin is thus the second feature of this shortcut.
  DocFeature bin = ReadFeature(engine_, Node(engine_.m_pDocSettings, 0, u"DocFeature[1]"));
  EXPECT_TRUE(bin.ok);
  EXPECT_EQ(bin.name, u"InputBin");
  EXPECT_EQ(bin.stringId, 6021u);
  EXPECT_EQ(bin.helpId, 11002u);
  EXPECT_EQ(bin.selected, u"Auto");
  EXPECT_EQ(bin.index, 0);
  EXPECT_EQ(bin.options, (std::vector<std::u16string>{u"Auto", u"Tray1", u"Tray2", u"Tray3", u"ManualFeed"}));
  EXPECT_EQ(bin.pictures, (std::vector<DWORD>{297, 297, 297, 297, 297}));
  // Options without a resource id of their own read 0, one entry for each option, so that this
  // list stays aligned with the names.
  EXPECT_EQ(bin.strings, (std::vector<DWORD>{0, 0, 0, 0, 0}));

  DocFeature duplex = ReadFeature(engine_, Node(engine_.m_pDocSettings, 1, u"DocFeature[1]"));
  EXPECT_EQ(duplex.name, u"Duplex");
  EXPECT_EQ(duplex.selected, u"Automatically");
  // The index points into the option lists: the selected option is at 1, so its string id is 6041.
  EXPECT_EQ(duplex.index, 1);
  EXPECT_EQ(duplex.strings, (std::vector<DWORD>{6040, 6041, 6042, 6043}));
}

TEST_F(Readers, ShortcutFeatureEdges) {
  LoadFixture(
      "<DocUISettings><DocSetting><name>S</name>"
      "<DocFeature><name>InputBin</name><resource_id>12.9</resource_id><help_id>-4.5</help_id>"
      "<select_option>tray2</select_option>"
      "<DocOption><name>Tray2</name><bitmap_id>7.99</bitmap_id></DocOption>"
      "<DocOption><bitmap_id>8</bitmap_id></DocOption>"
      "<DocOption><name>TRAY2</name><resource_id>9</resource_id></DocOption></DocFeature>"
      "<DocFeature><name>MediaType</name>"
      "<DocOption><name>PLAIN</name></DocOption><DocOption><name>CARDSTOCK</name></DocOption></DocFeature>"
      "<DocFeature><name>Copies</name><select_option>1</select_option></DocFeature>"
      "</DocSetting></DocUISettings>");
  // Numbers are truncated; an option without name reads empty; the last match is chosen.
  DocFeature bin = ReadFeature(engine_, Node(engine_.m_pDocSettings, 0, u"DocFeature[0]"));
  EXPECT_EQ(bin.stringId, 12u);
  // The cut goes towards zero, so -4.5 becomes -4 and not -5. The field is unsigned and holds
  // 4294967292, hence the cast back before comparing.
  EXPECT_EQ(static_cast<LONG>(bin.helpId), -4);
  // The nameless option gives an empty string here, unlike an empty preset setting, which gives a
  // null pointer.
  EXPECT_EQ(bin.options, (std::vector<std::u16string>{u"Tray2", u"", u"TRAY2"}));
  EXPECT_EQ(bin.pictures, (std::vector<DWORD>{7, 8, 0}));
  EXPECT_EQ(bin.strings, (std::vector<DWORD>{0, 0, 9}));
  // The comparison ignores case, so "tray2" matches both "Tray2" at 0 and "TRAY2" at 2, and the
  // later one replaces the earlier.
  EXPECT_EQ(bin.index, 2);

  // Neither select_option nor switch: the caller's text stays and decides the index.
  DocFeature media = ReadFeature(engine_, Node(engine_.m_pDocSettings, 0, u"DocFeature[1]"), u"cardstock");
  EXPECT_EQ(media.selected, u"cardstock");
  EXPECT_EQ(media.index, 1);
  // No option matches, and the index is 0, the same as for a match on the first option. The index
  // alone does not tell the two apart.
  EXPECT_EQ(ReadFeature(engine_, Node(engine_.m_pDocSettings, 0, u"DocFeature[1]"), u"GLOSSY").index, 0);

  // A feature with a selection but no options is still read successfully, with a count of 0 and
  // both missing ids as 0.
  DocFeature copies = ReadFeature(engine_, Node(engine_.m_pDocSettings, 0, u"DocFeature[2]"));
  EXPECT_TRUE(copies.ok);
  EXPECT_EQ(copies.count, 0);
  EXPECT_EQ(copies.stringId, 0u);
  EXPECT_EQ(copies.helpId, 0u);
}

// ---- Device settings and device-query identifiers ------------------------------------------

TEST_F(Readers, DeviceSettingsOfTheSampleModel) {
  for (LCID locale : {0x0409u, 0x0411u}) {
    ScopedUserLocale user(locale);
    // Each round loads a new engine while its locale is in force, instead of using the fixture's
    // engine. The locale object is declared first, so it outlives the engine.
    CXmlRuleEngine engine;
    ASSERT_TRUE(engine.LoadHelperXml(SamplePath().c_str()));
    CXmlRef<IXMLDOMNode> entry(Item(engine.m_pDeviceSettings, 0));
    LPWSTR* settings = nullptr;
    DWORD count = 0;
    EXPECT_TRUE(engine.ReadSettingList(entry.get(), &settings, &count));
    std::u16string memory = locale == 0x0411 ? u"Memory.256MB" : u"Memory.128MB";
    EXPECT_EQ(Strings(settings, count),
              (std::vector<std::u16string>{memory, u"DuplexUnit.Installed", u"AutoConfiguration.On",
                                           u"KVHardwareAutoOff.TRUE"}));
    FreeArray(settings, count);
  }
}

TEST_F(Readers, DeviceQueryIdentifiers) {
  LoadFixture("<PmlOIDs><pmldata><pmlname>MODEL_NAME</pmlname><oidvalue>1.3.6.1.2.1.25.2.2.0</oidvalue></pmldata>"
              "<pmldata><pmlname>NO_OID</pmlname></pmldata>"
              "<pmldata><oidvalue>1.3.6</oidvalue></pmldata></PmlOIDs>");
  struct Case {
    BOOL ok;
    const char16_t* name;
    const char16_t* oid;
  };
  // Success depends on the identifier, not on the name. An entry with only a name returns FALSE
  // but has already handed out the name, and one with only an identifier returns TRUE with a null
  // name.
  const Case cases[] = {
      {TRUE, u"MODEL_NAME", u"1.3.6.1.2.1.25.2.2.0"},
      {FALSE, u"NO_OID", u"<null>"},
      {TRUE, u"<null>", u"1.3.6"},
  };
  for (LONG i = 0; i < 3; ++i) {
    LPWSTR name = nullptr, oid = nullptr;
    EXPECT_EQ(engine_.ReadPmlDataNode(Node(engine_.m_pPmlData, i), &name, &oid), cases[i].ok) << i;
    EXPECT_EQ(Str(name), cases[i].name);
    EXPECT_EQ(Str(oid), cases[i].oid);
    // Both strings are freed whatever the result was, since a failed read can still leave a name.
    // LocalFree accepts a null pointer.
    LocalFree(name);
    LocalFree(oid);
  }
}

TEST_F(Readers, EveryDeviceQueryIdentifierOfTheSampleIsDotted) {
  LoadSample();
  for (LONG i = 0; i < Length(engine_.m_pPmlData); ++i) {
    LPWSTR name = nullptr, oid = nullptr;
    ASSERT_TRUE(engine_.ReadPmlDataNode(Node(engine_.m_pPmlData, i), &name, &oid));
    std::u16string text = Str(oid);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind(u"1.3.6.1.", 0), 0u) << Narrow(Str(name));
    EXPECT_EQ(text.find_first_not_of(u"0123456789."), std::u16string::npos) << Narrow(Str(name));
    LocalFree(name);
    LocalFree(oid);
  }
}

// ---- Margin types --------------------------------------------------------------------------

struct TwoLists {
  DWORD result = 99;
  std::vector<std::u16string> first, second;
};

// Takes the first child of a group, its groupname element, and not the group itself: the reader
// goes on to the siblings after it, where the two lists are.
TwoLists ReadLists(CXmlRuleEngine& engine, IXMLDOMNode* groupFirstChild) {
  TwoLists r;
  LPWSTR *a = nullptr, *b = nullptr;
  DWORD na = 0, nb = 0;
  r.result = engine.ReadChildTexts(groupFirstChild, &a, &b, &na, &nb);
  r.first = Strings(a, na);
  r.second = Strings(b, nb);
  FreeArray(a, na);
  FreeArray(b, nb);
  return r;
}

TEST_F(Readers, MarginTypePaperLists) {
  LoadSample();
  TwoLists sample = ReadLists(engine_, Node(engine_.m_pGroups, 2, u"groupname"));
  EXPECT_EQ(sample.result, 1u);
  EXPECT_EQ(sample.first, (std::vector<std::u16string>{u"LETTER", u"LEGAL", u"A4", u"CUSTOMSIZE"}));
  EXPECT_EQ(sample.second, (std::vector<std::u16string>{u"KV_BORDERLESS_LETTER", u"KV_BORDERLESS_A4"}));

  CXmlRuleEngine fixture;
  ASSERT_TRUE(fixture.LoadHelperXml(
      dir_.Write("m.xml", Model("<groups><group><groupname>KVMarginType</groupname>"
                                "<a><t>x</t><n>A4</n><n></n><n>LEGAL</n></a>"
                                "<b><t>only a title</t></b></group>"
                                "<group><groupname>KVMarginType</groupname></group></groups>"))
          .c_str()));
  CXmlRef<IXMLDOMNode> g0(Item(fixture.m_pGroups, 0)), g1(Item(fixture.m_pGroups, 1));
  CXmlRef<IXMLDOMNode> first0, first1;
  SelectXmlChild(g0.get(), u"groupname", first0.Out());
  SelectXmlChild(g1.get(), u"groupname", first1.Out());
  TwoLists cut = ReadLists(fixture, first0.get());  // counted up to the first child without text
  // The second list has only a title and comes out empty, yet the result is 1. It drops to 0 for
  // the group that has nothing after its groupname.
  EXPECT_EQ(cut.result, 1u);
  // In the first list the leading child "x" is a title and is skipped, "A4" is taken, and the
  // empty child ends the list, so "LEGAL" is lost.
  EXPECT_EQ(cut.first, (std::vector<std::u16string>{u"A4"}));
  EXPECT_TRUE(cut.second.empty());
  TwoLists none = ReadLists(fixture, first1.get());  // no lists follow
  EXPECT_EQ(none.result, 0u);
  EXPECT_TRUE(none.first.empty());
}

// ---- Roll paper ----------------------------------------------------------------------------

TEST_F(Readers, RollOptionsOfTheSampleModel) {
  LoadSample();
  DWORD** ids = nullptr;
  FLOAT** values = nullptr;
  DWORD count = 0;
  ASSERT_TRUE(engine_.ReadBidiOptionList(Node(engine_.m_pRollWidths, 0), &ids, &values, &count));
  ASSERT_EQ(count, 4u);
  const DWORD wantIds[] = {6301, 6302, 6303, 5088};
  // These values are compared exactly. The -1 is an ordinary table value with an id of its own,
  // and the lookup below finds 5088 for it, so it must not be taken as a sign of failure.
  const FLOAT wantValues[] = {24, 36, 42, -1};
  for (DWORD i = 0; i < count; ++i) {
    EXPECT_EQ(*ids[i], wantIds[i]);
    EXPECT_EQ(*values[i], wantValues[i]);
  }
  FreeArray(ids, count);
  FreeArray(values, count);

  struct Case {
    IXMLDOMNodeList* list;
    FLOAT value;
    BOOL found;
    DWORD id;
  };
  // The lookup neither rounds nor picks the nearest value: 36 gives 6302, while 36.01 finds
  // nothing and leaves id at the 0 it started with.
  const Case cases[] = {
      {engine_.m_pRollWidths, 36, TRUE, 6302}, {engine_.m_pRollWidths, -1, TRUE, 5088},
      {engine_.m_pRollWidths, 36.01f, FALSE, 0}, {engine_.m_pRollTypes, 3, TRUE, 6312},
      {engine_.m_pRollTypes, 0, FALSE, 0},
  };
  for (const Case& c : cases) {
    DWORD id = 0;
    EXPECT_EQ(engine_.FindResourceIdByBidiValue(Node(c.list, 0), c.value, &id), c.found) << c.value;
    EXPECT_EQ(id, c.id);
  }
}

TEST_F(Readers, RollValuesMatchExactlyAndAnIdOfZeroIsNoResult) {
  // 24.25 has an exact binary form, so the value parsed from the text equals the literal in the
  // test. A fraction such as 24.26 would make equality depend on rounding.
  LoadFixture("<LFXDeviceSetting><RollWidth>"
              "<Option><resource_id>10</resource_id><bidi_value>24.25</bidi_value></Option>"
              "<Option><bidi_value>30</bidi_value></Option>"
              "<Option><resource_id>11</resource_id><bidi_value>30</bidi_value></Option>"
              "<Option></Option></RollWidth></LFXDeviceSetting>");
  IXMLDOMNode* widths = Node(engine_.m_pRollWidths, 0);
  DWORD id = 0;
  EXPECT_TRUE(engine_.FindResourceIdByBidiValue(widths, 24.25f, &id));
  EXPECT_EQ(id, 10u);
  EXPECT_FALSE(engine_.FindResourceIdByBidiValue(widths, 24.26f, &id));
  // The search ends at the first option with an equal value. Its id reads 0, which counts as no
  // result, and the later option with 30 and id 11 is not tried.
  EXPECT_FALSE(engine_.FindResourceIdByBidiValue(widths, 30, &id));  // the first 30 has no id
  DWORD** ids = nullptr;
  FLOAT** values = nullptr;
  DWORD count = 0;
  ASSERT_TRUE(engine_.ReadBidiOptionList(widths, &ids, &values, &count));
  // Unlike the lookup, the list keeps options that lack an id or a value, so positions match the
  // order in the XML.
  ASSERT_EQ(count, 4u);
  EXPECT_EQ(*ids[3], 0u);  // an empty option reads 0 and 0
  EXPECT_EQ(*values[3], 0.0f);
  FreeArray(ids, count);
  FreeArray(values, count);
}

TEST_F(Readers, RollSheetLimits) {
  LoadSample();
  LPWSTR limits[5] = {};
  EXPECT_TRUE(engine_.ReadRollLimits(Node(engine_.m_pRollSheetData, 0), &limits[0], &limits[1], &limits[2],
                                     &limits[3], &limits[4]));
  // The limits stay text exactly as written, trailing zeros included; turning them into numbers is
  // left to the caller.
  EXPECT_EQ(Strings(limits, 5), (std::vector<std::u16string>{u"3.00", u"8.50", u"8.50", u"5.00", u"14.00"}));
  for (LPWSTR s : limits) LocalFree(s);

  CXmlRuleEngine fixture;
  ASSERT_TRUE(fixture.LoadHelperXml(
      dir_.Write("r.xml", Model("<LFXRollSheetData><MinJobPageWidth>11</MinJobPageWidth>"
                                "<MaxJobPageWidth>42</MaxJobPageWidth></LFXRollSheetData>"))
          .c_str()));
  CXmlRef<IXMLDOMNode> sheet(Item(fixture.m_pRollSheetData, 0));
  LPWSTR kept = nullptr;
  LPWSTR partial[4] = {};
  // A failed read can be a partial one. The two widths present in the fixture are handed out
  // although the result is FALSE, so the caller has to free them in that case as well.
  EXPECT_FALSE(fixture.ReadRollLimits(sheet.get(), &partial[0], &partial[1], &partial[2], &partial[3], &kept));
  EXPECT_EQ(Strings(partial, 4), (std::vector<std::u16string>{u"11", u"42", u"<null>", u"<null>"}));
  EXPECT_EQ(kept, nullptr);
  for (LPWSTR s : partial) LocalFree(s);
}

TEST_F(Readers, TypeAttribute) {
  LoadSample();
  IXMLDOMNode* sizes = Node(engine_.m_pGroups, 1, u"subgroup[1]");
  CXmlRef<IXMLDOMNode> a4;
  ASSERT_EQ(SelectXmlChild(sizes, u"name", a4.Out()), XmlFind::Found);
  LPWSTR type = nullptr;
  EXPECT_TRUE(engine_.ReadTypeAttribute(a4.get(), &type));
  EXPECT_EQ(Str(type), u"Metric");
  LocalFree(type);
  // Cleared after the free, so the null check below shows that a node without the attribute yields
  // no string, and no stale pointer can be mistaken for a result.
  type = nullptr;
  EXPECT_FALSE(engine_.ReadTypeAttribute(sizes, &type));
  EXPECT_EQ(type, nullptr);
}

}  // namespace
