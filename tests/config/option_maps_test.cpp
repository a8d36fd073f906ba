// The maps between configuration names, device-mode fields and driver option names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "config/option_maps.h"
#include "core/private_devmode.h"
#include "platform/compstui.h"
#include "platform/devmode.h"

namespace {

// A private and a public device mode with the parameter block that ties them together. The block
// points into the object itself, so a copy would still refer to the original's device modes; each
// test makes its own.
struct Devmodes {
  PrivateDevMode dm{};
  DEVMODEW pub{};
  OEMCUIPPARAM param{};
  Devmodes() {
    // The starting values keep the rules of other features out of the way: colour, as monochrome
    // forces the watermark colour to 0; one page per sheet, as the scale is read and kept only
    // then; and the watermark on, as a watermark cannot be chosen without it.
    dm.wColor = 2;
    dm.dwPagesPerSheetCode = 1;
    dm.dwWatermarkOn = 1;
    pub.dmSize = sizeof(pub);
    pub.dmOrientation = DMORIENT_PORTRAIT;
    param.cbSize = sizeof(param);
    param.pOEMDM = &dm;
    param.pPublicDM = &pub;
  }
  // The marker text shows whether anything was written. The call answers 1 even when it finds no
  // name, so "(unchanged)" is the only sign of that.
  std::u16string Name(LPCWSTR feature) {
    WCHAR out[256] = u"(unchanged)";
    EXPECT_EQ(GetOptionNameFromDevmode(nullptr, &param, feature, out), 1);
    return out;
  }
};

// Each name set into the device mode reads back as itself (the orientation through the
// public device mode, which the sheet keeps in step).
TEST(OptionMaps, NamesSetIntoTheDeviceModeReadBack) {
  struct Case {
    const char16_t* feature;
    const char16_t* name;
  };
  // Several features appear with two different names, so a field that is never written cannot
  // match both.
  const Case cases[] = {
      {u"DuplexEdge", u"ShortEdge"},          {u"NUpChoice", u"SixUp"},
      {u"NUpBordersChoice", u"PrintBorders"}, {u"NUpPageOrderChoice", u"DownThenLeft"},
      {u"JobRetentionModeChoice", u"QuickCopy"}, {u"FitToOtherSizeChoice", u"FitToOtherSize"},
      {u"ScalePageChoice", u"ScaleToFit"},    {u"WMColor", u"Magenta"},
      {u"WMShadeLevel", u"VeryDark"},         {u"WMFontStyle", u"BoldItalic"},
      {u"WMFontEscapement", u"Horizontal"},   {u"WMFirstPageOnly", u"FirstPageOnly"},
      {u"WMCustomAngle", u"37"},              {u"WMFontSize", u"72"},
      {u"WMFont", u"Liberation Serif"},       {u"KVHueWise", u"Manual"},
      {u"KVHueWise", u"Automatic"},           {u"UseDiffFirstPageChoice", u"DifferentFirstPage"},
      {u"UseDiffFirstPageChoice", u"SameFirstPage"}, {u"BackCoverChoice", u"NoBackPage"},
      {u"BackCoverChoice", u"UseAlternateSource"},    {u"BookletPrintingChoice", u"RightEdge"},
      {u"PrintColorAsGray", u"True"},         {u"PrintColorAsGray", u"False"},
      {u"ScaleChoice", u"150"},               {u"PageOrder", u"BackToFront"},
      {u"EconoMode", u"TRUE"},                {u"ColorMode", u"Mono"},
  };
  for (const Case& c : cases) {
    // Fresh device modes for each row, since setting one feature can change the fields of another.
    Devmodes d;
    SCOPED_TRACE(std::string(c.feature, c.feature + std::char_traits<char16_t>::length(c.feature)));
    // The answer 0 only says that the feature is known, not that a value was stored; the reading
    // back proves that.
    EXPECT_EQ(SetDevmodeFromOptionName(nullptr, &d.dm, c.feature, c.name), 0);
    EXPECT_EQ(d.Name(c.feature), c.name);
  }
}

// One device mode is carried through all the steps, so each builds on the fields left by those
// before.
TEST(OptionMaps, NamesWithoutAReadableRowAndFieldsTheyShare) {
  Devmodes d;
  // Escapement 2 and first-page-only 0 stand for two names each: the last is read.
  SetDevmodeFromOptionName(nullptr, &d.dm, u"WMFontEscapement", u"Vertical");
  // Vertical also sets the angle to 90, yet it reads back as Custom because both names store the
  // same escapement.
  EXPECT_EQ(d.dm.dwWatermarkAngle, 90u);
  EXPECT_EQ(d.Name(u"WMFontEscapement"), u"Custom");
  SetDevmodeFromOptionName(nullptr, &d.dm, u"WMFirstPageOnly", u"NoPages");
  // NoPages switches the watermark off, and that same field reads back as AllPages.
  EXPECT_EQ(d.dm.dwWatermarkOn, 0u);
  EXPECT_EQ(d.Name(u"WMFirstPageOnly"), u"AllPages");
  // The rotated orientations are told by their flag; the public device mode gives the side.
  EXPECT_EQ(SetDevmodeFromOptionName(nullptr, &d.dm, u"Orientation", u"RotatedLandscape"), 0);
  EXPECT_EQ(d.dm.wOrientation, 2);
  EXPECT_EQ(d.dm.dwOrientationRotated, 1u);
  // Set by hand, because setting an option changes only the private device mode while the
  // orientation is read from the public one. Landscape with the flag gives RotatedLandscape; once
  // the flag is 0 the same side gives Landscape.
  d.pub.dmOrientation = DMORIENT_LANDSCAPE;
  EXPECT_EQ(d.Name(u"Orientation"), u"RotatedLandscape");
  SetDevmodeFromOptionName(nullptr, &d.dm, u"Orientation", u"Landscape");
  EXPECT_EQ(d.dm.dwOrientationRotated, 0u);
  EXPECT_EQ(d.Name(u"Orientation"), u"Landscape");
  // Collate too is read from the public device mode.
  d.pub.dmCollate = DMCOLLATE_TRUE;
  EXPECT_EQ(d.Name(u"Collate"), u"True");
  // Without pages per sheet of one, the scale is not read.
  d.dm.dwPagesPerSheetCode = 3;
  EXPECT_EQ(d.Name(u"ScaleChoice"), u"(unchanged)");
  // No colour has the code 99, so the buffer is left as it was.
  d.dm.dwWatermarkColor = 99;
  EXPECT_EQ(d.Name(u"WMColor"), u"(unchanged)");
}

TEST(OptionMaps, FieldsFollowTheRulesOfTheirFeatures) {
  {
    Devmodes d;  // a monochrome device mode prints its watermark in grey
    d.dm.wColor = 1;
    // Red is asked for, but with wColor 1 the stored colour is 0.
    SetDevmodeFromOptionName(nullptr, &d.dm, u"WMColor", u"Red");
    EXPECT_EQ(d.dm.dwWatermarkColor, 0u);
  }
  {
    Devmodes d;  // four pages per sheet print at 100 per cent
    // The field holds a code and not a count: 1 is one page, 2 is two pages and 3 is four.
    d.dm.dwPagesPerSheetCode = 3;
    d.dm.dwFitToOtherSize = 1;
    // The 150 asked for is replaced by 100, and fitting to another size is switched off along with
    // it.
    SetDevmodeFromOptionName(nullptr, &d.dm, u"ScaleChoice", u"150");
    EXPECT_EQ(d.dm.dwScalePercent, 100u);
    EXPECT_EQ(d.dm.dwFitToOtherSize, 0u);
  }
  {
    Devmodes d;  // a scale other than 100 sets the factor
    SetDevmodeFromOptionName(nullptr, &d.dm, u"ScaleChoice", u"150");
    // The factor is the percentage divided by 100, so 150 gives 1.5, and a later 100 brings it
    // back to 1.0.
    EXPECT_FLOAT_EQ(d.dm.fWatermarkScale, 1.5f);
    d.dm.dwFitToOtherSize = 1;
    SetDevmodeFromOptionName(nullptr, &d.dm, u"ScaleChoice", u"100");
    EXPECT_FLOAT_EQ(d.dm.fWatermarkScale, 1.0f);
  }
  {
    Devmodes d;  // a booklet prints two pages per sheet on both sides along the short edge
    // Set beforehand so that the booklet can be seen to clear it.
    d.dm.dwBackCover = 1;
    EXPECT_EQ(SetDevmodeFromOptionName(nullptr, &d.dm, u"BookletPrintingChoice", u"Reverse"), 0);
    EXPECT_EQ(d.dm.dwBooklet, 2u);
    EXPECT_EQ(d.dm.dwPagesPerSheetCode, 2u);
    // 3 is also the public device mode's value for duplex along the short edge, DMDUP_HORIZONTAL.
    EXPECT_EQ(d.dm.wDuplex, 3);
    EXPECT_EQ(d.dm.dwScalePercent, 100u);
    EXPECT_EQ(d.dm.dwScalePage, 1u);
    EXPECT_EQ(d.dm.dwFitToOtherSize, 1u);
    EXPECT_EQ(d.dm.dwBackCover, 0u);
  }
  {
    Devmodes d;  // more pages per sheet than one take the page's scaling away
    // Set beforehand so that the clearing shows. A booklet, though it also prints two pages per
    // sheet, leaves this field at 1.
    d.dm.dwScalePage = 1;
    SetDevmodeFromOptionName(nullptr, &d.dm, u"NUpChoice", u"TwoUp");
    EXPECT_EQ(d.dm.dwScalePage, 0u);
  }
  {
    Devmodes d;  // grey printing is monochrome
    SetDevmodeFromOptionName(nullptr, &d.dm, u"PrintColorAsGray", u"True");
    // The device mode started in colour with 2, so the change to 1 comes from the grey option.
    EXPECT_EQ(d.dm.wColor, 1);
    EXPECT_EQ(d.dm.dwPrintInGray, 1u);
  }
}

// Name and text must always change together. A name without a row, such as Other, still answers 0
// but leaves both as they were; with the watermark off even a known name is refused with -1.
TEST(OptionMaps, WatermarksAreChosenOnlyWhileTheWatermarkIsOn) {
  struct Case {
    DWORD on;
    const char16_t* name;
    LONG answer;
    const char16_t* stored;
  };
  const Case cases[] = {
      {1, u"None", 0, u" [none]"}, {1, u"confidential", 0, u"confidential"}, {1, u"Draft", 0, u"Draft"},
      {1, u"SAMPLE", 0, u"SAMPLE"}, {1, u"Other", 0, u"Before"},             {0, u"Draft", -1, u"Before"},
  };
  for (const Case& c : cases) {
    Devmodes d;
    d.dm.dwWatermarkOn = c.on;
    // Seven characters: the six letters and the terminator.
    std::copy_n(u"Before", 7, d.dm.szWatermarkName);
    std::copy_n(u"Before", 7, d.dm.szWatermarkText);
    EXPECT_EQ(SetDevmodeFromOptionName(nullptr, &d.dm, u"Watermarks", c.name), c.answer);
    EXPECT_EQ(std::u16string(d.dm.szWatermarkName), c.stored);
    EXPECT_EQ(std::u16string(d.dm.szWatermarkText), c.stored);
  }
}

// Tells the answers apart: -1 for a feature the maps do not have, 0 for a known one even when its
// option has no row or is ignored. Comparing the whole structure shows a write to any field.
TEST(OptionMaps, AFeatureOutsideTheMapsChangesNothing) {
  Devmodes d;
  const PrivateDevMode before = d.dm;
  EXPECT_EQ(SetDevmodeFromOptionName(nullptr, &d.dm, u"InputBin", u"Tray2"), -1);
  EXPECT_EQ(SetDevmodeFromOptionName(nullptr, &d.dm, u"DuplexEdge", u"Sideways"), 0);  // known, no row
  EXPECT_EQ(SetDevmodeFromOptionName(nullptr, &d.dm, u"Duplex", u"TRUE"), 0);          // accepted, ignored
  EXPECT_EQ(std::memcmp(&before, &d.dm, sizeof(before)), 0);
}

TEST(OptionMaps, OptionNamesTranslateBothWays) {
  struct Case {
    const char16_t* feature;
    const char16_t* config;  // null: no row on the configuration side
    const char16_t* driver;  // null: no row on the driver side
  };
  const Case cases[] = {
      {u"OutputBin", u"Separator", u"Seperator"},
      {u"OutputBin", u"Top", u"Upper"},
      {u"PaperSize", u"B5_JIS", u"B5"},
      {u"TargetSizeChoice", u"A4_BANNER", u"KV_BANNER_A4"},
      {u"RetChoice", u"ON", u"TRUE"},
      {u"InputBin", u"Tray4_500", u"Tray4"},
      {u"RasterizationChoice", u"RasterizationRaster", u"Send Page as Raster"},
      {u"MediaType", u"KV_PREMIUM_PAPER", nullptr},  // known only to the configuration side
      {u"Stapling", nullptr, nullptr},               // no table
  };
  for (const Case& c : cases) {
    WCHAR out[256] = {};
    if (c.config) {
      EXPECT_TRUE(TranslateConfigOptionName(nullptr, c.feature, c.config, out));
      // The media type row has no driver name to translate back, but the configuration side still
      // yields this one.
      EXPECT_EQ(std::u16string(out), c.driver ? c.driver : u"KV_PREM_INKJET_PAPER");
    }
    if (c.driver) {
      // The buffer still holds the driver's name from the call above. As the two names differ in
      // every row, a call that wrote nothing would be noticed.
      EXPECT_TRUE(TranslateDriverOptionName(nullptr, c.feature, c.driver, out));
      if (c.config) {
        EXPECT_EQ(std::u16string(out), c.config);
      }
    }
    if (!c.config && !c.driver) {
      EXPECT_FALSE(TranslateConfigOptionName(nullptr, c.feature, u"None", out));
      EXPECT_FALSE(TranslateDriverOptionName(nullptr, c.feature, u"None", out));
    }
  }
  // A failed lookup has to leave the caller's buffer alone, whether the table is null, the option
  // has no row or the feature has no table.
  WCHAR out[256] = u"kept";
  EXPECT_FALSE(TranslateOptionName(u"x", out, nullptr, 0));
  EXPECT_FALSE(TranslateConfigOptionName(nullptr, u"OutputBin", u"Nowhere", out));
  EXPECT_EQ(std::u16string(out), u"kept");
  // The driver side knows "Duplex", whose rows carry no driver option.
  EXPECT_FALSE(TranslateDriverOptionName(nullptr, u"Duplex", u"LongEdge", out));
  EXPECT_FALSE(TranslateConfigOptionName(nullptr, u"Duplex", u"LongEdge", out));
}

// The two directions are separate functions: the table goes from configuration to driver names,
// and the export calls below go back again.
TEST(OptionMaps, InstallableOptionsTranslateBothWays) {
  struct Case {
    const char16_t* feature;
    const char16_t* config;
    const char16_t* driver;
  };
  const Case cases[] = {
      {u"BinderUnit", u"Installed", u"TRUE"},          {u"ScannerChoice", u"NotInstalled", u"FALSE"},
      {u"JobRetention", u"Enabled", u"Installed"},     {u"ManualDuplex", u"Disabled", u"False"},
      {u"ScaleFromLargePaper", u"TRUE", u"Installed"}, {u"KVDisplayDocUITab", u"Enable", u"True"},
      {u"AccessoryOutputBins", u"KV-MB5A", u"MBM5Mailbox"}, {u"Memory", u"128", u"128"},
  };
  for (const Case& c : cases) {
    WCHAR out[80] = {};
    TranslateInstallableOption(c.feature, c.config, out);
    EXPECT_EQ(std::u16string(out), c.driver);
  }
  WCHAR out[80] = u"kept";
  // The way back for job retention: the driver's NotInstalled becomes Disabled, not the word a
  // plain accessory would have.
  EXPECT_TRUE(TranslateInstallableForExport(nullptr, u"JobRetention", u"NotInstalled", out));
  EXPECT_EQ(std::u16string(out), u"Disabled");
  std::copy_n(u"kept", 5, out);
  // For a feature the export knows, an unknown option still answers true and keeps its text. The
  // answer therefore tells about the feature and not about the option.
  EXPECT_TRUE(TranslateInstallableForExport(nullptr, u"JobRetention", u"Unknown", out));
  EXPECT_EQ(std::u16string(out), u"kept");
  // Translated on the way in, as the table above shows, but not taken for export.
  EXPECT_FALSE(TranslateInstallableForExport(nullptr, u"KVDisplayDocUITab", u"True", out));
}

// The value is both input and output: a hit replaces the driver's name with the configuration's,
// so the name is put back before each search. The row found is returned too, and starting from row
// + 1 gives the next match: Mailbox, KV-MB5A, KV-MB5B, then none.
TEST(OptionMaps, AccessoriesAreFoundRowByRow) {
  WCHAR value[80] = u"MBM5Mailbox";
  DWORD row = 99;
  ASSERT_TRUE(FindFinisherOption(nullptr, value, 0, &row));
  EXPECT_EQ(std::u16string(value), u"Mailbox");
  // The next row that leads to the same accessory.
  std::copy_n(u"MBM5Mailbox", 12, value);
  ASSERT_TRUE(FindFinisherOption(nullptr, value, row + 1, &row));
  EXPECT_EQ(std::u16string(value), u"KV-MB5A");
  std::copy_n(u"MBM5Mailbox", 12, value);
  ASSERT_TRUE(FindFinisherOption(nullptr, value, row + 1, &row));
  EXPECT_EQ(std::u16string(value), u"KV-MB5B");
  std::copy_n(u"MBM5Mailbox", 12, value);
  EXPECT_FALSE(FindFinisherOption(nullptr, value, row + 1, &row));
  EXPECT_EQ(std::u16string(value), u"MBM5Mailbox");
  // Starting just past the last row is allowed and finds nothing.
  EXPECT_FALSE(FindFinisherOption(nullptr, value, kAccessoryRows, &row));
}

// A result of 1 marks the features that have a public DMPUB id, and 0 those that have none. With 0
// the keyword is still filled in, so 0 is not a failure. PaperSize is found although its first
// letter is written small.
TEST(OptionMaps, ConfigurationFeaturesResolveToDriverKeywords) {
  OEMUIOBJ object{};
  OEMCUIPPARAM param{};
  param.poemuiobj = &object;
  struct Case {
    const char16_t* config;
    DWORD result;
    const char16_t* keyword;
    BYTE id;
  };
  const Case cases[] = {
      {u"InputBin", 1, u"InputBin", DMPUB_DEFSOURCE},  {u"paperSize", 1, u"PaperSize", DMPUB_FORMNAME},
      {u"Duplex", 1, u"Duplex", DMPUB_DUPLEX},          {u"PageOrder", 1, u"PageOrder", DMPUB_PAGEORDER},
      {u"PrintColorAsGray", 0, u"ColorMode", 0},       {u"StaplerChoice", 0, u"Stapling", 0},
      {u"DryTime", 0, u"KVDryTime", 0},                 {u"OutputBin", 0, u"OutputBin", 0},
  };
  for (const Case& c : cases) {
    WCHAR keyword[256] = {};
    // A value none of the rows expects, so an id of 0 must really have been written.
    BYTE id = 77;
    EXPECT_EQ(ResolveConfigFeatureKeyword(nullptr, &param, c.config, keyword, &id), c.result);
    EXPECT_EQ(std::u16string(keyword), c.keyword);
    EXPECT_EQ(id, c.id);
  }
  // Without the helper object the answer is 5, which differs from both results above.
  param.poemuiobj = nullptr;
  WCHAR keyword[256] = {};
  EXPECT_EQ(ResolveConfigFeatureKeyword(nullptr, &param, u"InputBin", keyword, nullptr), 5u);
}

}  // namespace
