// The dialog templates of KVDRVUI.DLL: every template the tabs and dialogs ask for, in
// both orientations where they have two, with the controls their code looks up.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/host/ui.h"
#include "platform/windows.h"
#include "platform/winuser.h"
#include "resource.h"
#include "tests/resources/dialog_template.h"
#include "tests/resources/plugin_resources.h"

namespace {

using kvtest::DialogTemplate;

// One dialog and what the parametrised tests expect of it. cx and cy are the dialog's own size in
// template units and hold for both forms. controls lists ids that must be present, not the full
// contents: a further control in the template passes, a listed one that is absent fails.
struct TemplateCase {
  const char* name;
  WORD id;
  WORD rtl_id;  // 0: no right-to-left form
  short cx, cy;
  bool tab;  // a property-sheet page (child) rather than a modal pop-up
  std::vector<DWORD> controls;
};

// Id groups shared by several tabs. Cases() copies them into its rows, so a change here changes
// the expectation for every tab that joins them. The shortcuts tab joins only the second group,
// and the About tab joins neither.
const std::vector<DWORD> kQuickSets = {IDC_GB_PRE_SETS, IDC_CBO_PRESET, IDC_BTN_SAVE_PRESET, IDC_BTN_DELETE_PRESET};
const std::vector<DWORD> kPreviewLogoHelp = {IDC_BTN_PREVIEW_PORT, IDC_BTN_PREVIEW_LAND, IDC_PREVIEW_DIMENSIONS,
                                             IDC_LOGO_HOLDER, IDC_BTN_HELP};

// Concatenates the parts in order and keeps duplicates, which would only repeat a check, since the
// tests look each id up on its own. With four ids from kQuickSets, five from kPreviewLogoHelp and
// three of its own, the Accounting row ends up with twelve.
std::vector<DWORD> Join(std::initializer_list<std::vector<DWORD>> parts) {
  std::vector<DWORD> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The table behind the parametrised suite, built on the first call and kept for the run, so the
// returned reference stays valid. Its 21 rows are ten tabs, all 395 by 295, and eleven pop-ups
// with sizes of their own. A new row is picked up by each TEST_P without further code, but its
// name must still differ from the others once Name() has stripped it.
const std::vector<TemplateCase>& Cases() {
  static const std::vector<TemplateCase> cases = {
      {"Printing Shortcuts", IDD_DLG_SHORTCUTS, IDD_DLG_SHORTCUTS_RTL, 395, 295, true,
       Join({kPreviewLogoHelp,
             {IDC_DOCTYPE_HOLDER, IDC_GB_DOCTYPE_SETTING, IDC_CBO_DOCTYPE_SETTING, IDC_DC_BMP_HOLDER1,
              IDC_DC_BMP_HOLDER2, IDC_DC_BMP_HOLDER3, IDC_DC_BMP_HOLDER4, IDC_DC_BMP_HOLDER5, IDC_DC_BMP_HOLDER6,
              IDC_DC_BMP_HOLDER7, IDC_DC_BMP_HOLDER8, IDC_DC_BMP_HOLDER9, IDC_DC_BMP_HOLDER10, IDC_DC_CTL_HOLDER1,
              IDC_DC_CTL_HOLDER2, IDC_DC_CTL_HOLDER3, IDC_DC_CTL_HOLDER4, IDC_DC_CTL_HOLDER5, IDC_DC_CTL_HOLDER6,
              IDC_DC_CTL_HOLDER7, IDC_DC_CTL_HOLDER8, IDC_DC_CTL_HOLDER9, IDC_DC_CTL_HOLDER10, IDC_DC_SCALING_HOLDER,
              IDC_STA_FS_SCALING, IDC_TXT_FC_SCALING, IDC_SPIN_SCALING, IDC_DC_COPY_HOLDER, IDC_STA_FS_COPIES,
              IDC_TXT_FC_COPIES, IDC_SPIN_COPIES, IDC_BTN_DCUI_PRINTINGHELP, IDC_DOCUI_CUSTOM1, IDC_DOCUI_CUSTOM2,
              IDC_DOCUI_CUSTOM3}})},
      {"Paper/Quality", IDD_DLG_PAPER_MEDIA, IDD_DLG_PAPER_MEDIA_RTL, 395, 295, true,
       Join({kQuickSets, kPreviewLogoHelp,
             {IDC_GB_MEDIA_PAPER_OPTIONS, IDC_STA_MEDIA_SIZE_IS, IDC_STA_MEDIA_SIZE_DIMENSIONS,
              IDC_BTN_MEDIA_SIZE_DIMENSIONS_ALTX, IDC_CBO_MEDIA_SIZE_IS, IDC_CHK_EXTENDED_MARGINS, IDC_BTN_MARGINS,
              IDC_BTN_CUSTOM, IDC_CHECK_BORDERLESS_PHOTO, IDC_CHECK_BORDERLESS_AUTOFIT, IDC_STA_CURRENTLY_LOADED_INFO,
              IDC_STA_ROLL_INFO, IDC_CHK_MEDIA_PAPER_DIFF, IDC_LB_MEDIA_PAPER_OPTIONS, IDC_CHK_MEDIA_BACK_COVER,
              IDC_STA_MEDIA_SOURCE_IS, IDC_CBO_MEDIA_SOURCE_IS, IDC_CHK_AUTOROTATE, IDC_STA_MEDIA_TYPE_IS,
              IDC_CBO_MEDIA_TYPE_IS, IDC_CHK_SAVE_ROLL_PAPER, IDC_CHK_DISABLE_AUTO_CUTTER, IDC_GB_PRINT_QUALITY,
              IDC_CBO_PRINT_QUALITY, IDC_STA_RENDER_DPI, IDC_STA_RENDER, IDC_COLOR_INPUT_DPI, IDC_COLOR_INPUT,
              IDC_COLOR_OUTPUT, IDC_COLOR_OUTPUT_DPI, IDC_OPTIMIZE_FOR, IDC_RB_DRAWING_TEXT, IDC_RB_IMAGES,
              IDC_CHK_ECONOMODE, IDC_CHK_GLOSS, IDC_CHK_MAX_DETAILS, IDC_IMAGE_ENHANCEMENT, IDC_CHK_QUIET_PRINTING,
              IDC_BTN_PAPERMEDIA_PRINTINGHELP}})},
      {"Effects", IDD_DLG_EFFECTS, IDD_DLG_EFFECTS_RTL, 395, 295, true,
       Join({kQuickSets, kPreviewLogoHelp,
             {IDC_GB_PRINT_DOC, IDC_RB_ACTUAL_SIZE, IDC_RB_PRINT_DOC_ON, IDC_CBO_DEST_PAPER_SIZE, IDC_CHK_FIT_TO_SCALE,
              IDC_RB_SCALING, IDC_TXT_NORMAL_SIZE, IDC_CTL_HSCROLL, IDC_CHECK_CENTER_ON_PAGE, IDC_GB_MARGIN,
              IDC_CHECK_EMULATE_MARGINS, IDC_CHECK_SYMMETRICAL_MARGIN, IDC_CHECK_MINIMIZE_MARGINS, IDC_GB_WATER_MARK,
              IDC_CBO_WATERMARKS, IDC_CHK_FIRST_PAGE_WM, IDC_BTN_EDIT_WM}})},
      {"Finishing", IDD_DLG_FINISHING, IDD_DLG_FINISHING_RTL, 395, 295, true,
       Join({kQuickSets, kPreviewLogoHelp,
             {IDC_GB_DOC_OPTIONS, IDC_CHK_STRAIGHT_PAPER_PATH, IDC_CHK_DUPLEX, IDC_CHK_USE_AUTO_DUPLEX_UNIT,
              IDC_CHK_PRESERVE_LAYOUT, IDC_CHK_FLIP_PAGES_UP, IDC_STA_BOOKLET, IDC_CBO_BOOKLET_PRINTING,
              IDC_STA_PAGES_PER_SHEET, IDC_CBO_PAGES_PER_SHEET, IDC_BTN_SELECT_TILES, IDC_CHK_PAGE_BORDER,
              IDC_STA_PAGE_ORDER, IDC_CBO_PAGE_ORDER, IDC_GB_PREVIEW_PRINT_FIN, IDC_CHK_SHOW_PREVIEW_FIN,
              IDC_GB_ORIENTATION, IDC_RB_PORTRAIT, IDC_RB_LANDSCAPE, IDC_CHK_ROTATED, IDC_CHK_ROTATE90,
              IDC_CHK_MIRROR}})},
      {"Output", IDD_DLG_OUTPUT, IDD_DLG_OUTPUT_RTL, 395, 295, true,
       Join({kQuickSets, kPreviewLogoHelp,
             {IDC_GB_OUTPUT_STATIC, IDC_STA_STAPLE_STATIC, IDC_CBO_STAPLE, IDC_STA_PUNCH_STATIC, IDC_CBO_PUNCH,
              IDC_STA_FOLDSTATIC_STATIC, IDC_CBO_FOLDSTITCH, IDC_CHK_IMAGE_SHIFT, IDC_GB_OUTPUT_BIN_OPTIONS,
              IDC_STA_OUTPUT_BIN, IDC_CBO_BIN, IDC_RB_FACEDOWN, IDC_RB_FACEUP}})},
      {"Job Storage", IDD_DLG_JOBSTORAGEPAGE, IDD_DLG_JOBSTORAGEPAGE_RTL, 395, 295, true,
       Join({kQuickSets, kPreviewLogoHelp,
             {IDC_STA_DETAILS, IDC_GB_JOB_RET_MODE, IDC_RB_OFF, IDC_RB_PROOF_AND_HOLD, IDC_RB_PRIVATE_JOB,
              IDC_RB_QUICK_COPY, IDC_RB_STORED_JOB, IDC_STA_TEXT, IDC_GB_PIN, IDC_CHK_REQ_PIN, IDC_TXT_PIN,
              IDC_STA_PIN_NUM, IDC_GB_USERNAME, IDC_RB_USER_AUTO, IDC_RB_USER_CUSTOM, IDC_TXT_USER_NAME,
              IDC_STAT_JOBID_USER_NAME, IDC_GB_JOBNAME, IDC_RB_JOB_AUTO, IDC_RB_JOB_CUSTOM, IDC_TXT_JOB_NAME,
              IDC_STAT_JOBID_JOB_NAME, IDC_GB_JOB_NOTIFICATION, IDC_CHK_DISPLAY_JOB_ID, IDC_STAT_JOBNAME_EXISTS,
              IDC_CBO_SOFT_FWARE}})},
      {"Color", IDD_DLG_COLORPAGE, IDD_DLG_COLORPAGE_RTL, 395, 295, true,
       Join({kQuickSets, kPreviewLogoHelp,
             {IDC_GB_CSMART, IDC_RB_AUTO, IDC_RB_MANUAL, IDC_BUT_OPT, IDC_CHK_GRAYSCALE, IDC_RB_HIGHQUALITY,
              IDC_RB_BLACKONLY, IDC_RB_PHOTOCOPY, IDC_CHK_PRINTINSEPIA, IDC_BTN_ADV_COLOR_SETTING, IDC_GB_CMYK_INKS,
              IDC_STA_RGB_COLOR, IDC_CBO_RGB_COLOR, IDC_STA_CMYK_COLOR, IDC_CBO_CMYK_INKS, IDC_GB_COLOR_SPACE,
              IDC_INPUT_COLORSPACE, IDC_STA_INTENT, IDC_CBO_INTENT, IDC_STA_PRINT_CART, IDC_CBO_PRINT_CART,
              IDC_STA_ICM_PROFILE, IDC_STA_PROFILENAME, IDC_STA_EMULATEPRINTER, IDC_CBO_EMULATEPRINTER,
              IDC_STA_COLOR_MATCHING}})},
      {"Color, large format", IDD_DLG_COLORPAGE_LFX, IDD_DLG_COLORPAGE_LFX_RTL, 395, 295, true,
       Join({kQuickSets, kPreviewLogoHelp,
             {IDC_GB_CSMART, IDC_CHK_GRAYSCALE, IDC_RB_HIGHQUALITY, IDC_RB_BLACKONLY, IDC_RB_PHOTOCOPY,
              IDC_BTN_ADV_COLOR_SETTING, IDC_GB_COLOR_SPACE, IDC_RB_APP_MANAGED_COLORS, IDC_RB_INPUTPROFILES,
              IDC_STA_CMYK, IDC_CBO_CMYK, IDC_STA_RGB, IDC_CBO_RGB, IDC_STA_INTENT, IDC_CBO_INTENT,
              IDC_CHK_BLACK_POINT, IDC_CHK_PANTONE}})},
      {"Accounting", IDD_DLG_ACCOUNTINGPAGE, IDD_DLG_ACCOUNTINGPAGE_RTL, 395, 295, true,
       Join({kQuickSets, kPreviewLogoHelp, {IDC_GB_INFORMATION, IDC_STA_ACCOUNTID, IDC_TXT_ACCOUNTID}})},
      {"About", IDD_DLG_ABOUTPAGE, IDD_DLG_ABOUTPAGE_RTL, 395, 295, true,
       {IDS_PRINTER_NAME, IDC_STA_NOTICE1, IDC_STA_NOTICE2, IDC_STA_FILELIST, IDC_LB_FILELIST, IDC_STA_NOTIFICATION,
        IDC_LB_NOTIFICATION, IDC_BITMAP_HOLDER}},
      {"Tiling selection", IDD_DLG_TILING_SELECTION, IDD_DLG_TILING_SELECTION_RTL, 320, 247, false,
       {IDC_STA_TILE_TEXT, IDC_TILE1,  IDC_TILE2,  IDC_TILE3,  IDC_TILE4,  IDC_TILE5,  IDC_TILE6,  IDC_TILE7,
        IDC_TILE8,         IDC_TILE9,  IDC_TILE10, IDC_TILE11, IDC_TILE12, IDC_TILE13, IDC_TILE14, IDC_TILE15,
        IDC_TILE16,        IDC_TILE17, IDC_TILE18, IDC_TILE19, IDC_TILE20, IDC_TILE21, IDC_TILE22, IDC_BUTTON23,
        IDC_TILE24,        IDC_TILE25, IDC_STA_TILE_SELECTED, IDOK, IDCANCEL, IDC_BTN_SELECTALL, IDC_BTN_REMOVEALL}},
      {"Media-type tree", IDD_DLG_MEDIATYPE_TREEVIEW_POPUP, IDD_DLG_MEDIATYPE_TREEVIEW_POPUP_RTL, 222, 178, false,
       {IDC_TREE_MEDIATYPE_POPUP, IDOK, IDCANCEL}},
      {"Paper-size tree", IDD_DLG_PAPERSIZE_TREEVIEW_POPUP, IDD_DLG_PAPERSIZE_TREEVIEW_POPUP_RTL, 329, 242, false,
       {IDC_TREE_PAPERSIZE_POPUP, IDOK, IDCANCEL, IDC_RB_METRIC, IDC_RB_ENGLISH, IDC_SB_DISPLAYIS}},
      {"Custom paper size", IDD_DLG_CUSTOM_PAPER, IDD_DLG_CUSTOM_PAPER_RTL, 260, 170, false,
       {IDC_TXT_CUSTOM_NAME, IDC_TXT_CUSTOM_WIDTH, IDC_TXT_CUSTOM_LENGTH, IDC_GB_CUSTOM_NAME, IDC_GB_CUSTOM_PAPER_SIZE,
        IDC_GB_CUSTOM_UNITS, IDC_CHK_CUSTOM_BORDERLESS, IDC_RB_CUSTOM_INCHES, IDC_RB_CUSTOM_MILLIMETERS,
        IDC_STA_CUSTOM_WIDTH, IDC_STA_CUSTOM_LENGTH, IDC_STA_CUSTOM_WIDTH_RANGE, IDC_STA_CUSTOM_LENGTH_RANGE,
        IDC_BTN_CUSTOM_SAVE_DELETE, IDOK, IDCANCEL, IDC_STA_CUSTOM_WARNING}},
      {"Margins", IDD_DLG_MARGINS, 0, 240, 178, false,
       {IDC_RB_NORMAL_MARGIN, IDC_RB_EXTENDED_MARGINS, IDC_RB_SMALL_MARGINS, IDC_RB_OVERSIZE_MARGINS, IDC_RB_MARGINS,
        IDC_GB_MARGINS, IDC_GB_USAGE, IDC_STA_USAGE_TEXT, IDOK, IDCANCEL}},
      {"Tree slider", IDD_DLG_TREEVIEWSLIDER, IDD_DLG_TREEVIEWSLIDER_RTL, 181, 79, false,
       {IDC_GB_TREEVIEWSLIDER, IDC_SLIDER_TREEVIEWSLIDER, IDC_STA_LESS, IDC_STA_MORE, IDOK, IDCANCEL}},
      {"Digital imaging", IDD_DLG_IMAGE_ENHANCEMENT, IDD_DLG_IMAGE_ENHANCEMENT_RTL, 527, 271, false,
       {IDC_RED_EYE,        IDC_REDEYE,           IDC_ONREDEYE,          IDC_OFFREDEYE,        IDC_CONTRAST_ENHANCEMENT,
        IDC_CONTRAST_AUTO,  IDC_CONTRAST,         IDC_SLIDER_CONTRAST,   IDC_CONTRAST_OFF,     IDC_CONTRAST_HIGH,
        IDC_DIGITAL_FLASH_NEW, IDC_DIGITALFLASH_AUTO, IDC_DIGITALFLASH,  IDC_SLIDER_DIGITAL,   IDC_DIGITAL_OFF,
        IDC_DIGITAL_HIGH,   IDC_SHARP_SENSE,      IDC_SHARPSENSE,        IDC_ONSHARPSENSE,     IDC_OFFSHARPSENSE,
        IDC_SHARP_NESS,     IDC_SHARPNESS_AUTO,   IDC_SHARPNESS,         IDC_SLIDER_SHARPNESS, IDC_SHARPNESS_OFF,
        IDC_SHARPNESS_HIGH, IDC_SMOOTHING,        IDC_SMOOTHING_AUTO,    IDC_SMOOTH,           IDC_SLIDER_SMOOTHING,
        IDC_SMOOTHING_OFF,  IDC_SMOOTHING_HIGH,   IDOK,                  IDCANCEL}},
      {"Advanced colour settings", IDD_DLG_ADV_COLORSETTING, IDD_DLG_ADV_COLORSETTING_RTL, 412, 269, false,
       {IDC_STA_BRIGHTNESS, IDC_EDIT_BRIGHTNESS, IDC_SLIDER_BRIGHTNESS, IDC_STA_DARKER,   IDC_STA_ZERO,
        IDC_STA_LIGHTER,    IDC_STA_SATURATION,  IDC_EDIT_SATURATION,   IDC_SLIDER_SATURATION, IDC_STA_MUTED,
        IDC_STA_ZERO1,      IDC_STA_VIBRANT,     IDC_STA_COLORTONE,     IDC_EDIT_COLORTONE, IDC_SLIDER_COLORTONE,
        IDC_STA_COOLER,     IDC_STA_ZERO2,       IDC_STA_WARMER,        IDC_STA_CYAN,       IDC_EDIT_CYAN,
        IDC_SLIDER_CYAN,    IDC_STA_CYAN_MIN,    IDC_STA_ZERO3,         IDC_STA_CYAN_MAX,   IDC_CYAN_BMP,
        IDC_STA_MAGENTA,    IDC_EDIT_MAGENTA,    IDC_SLIDER_MAGENTA,    IDC_STA_MAGENTA_MIN, IDC_STA_ZERO4,
        IDC_STA_MAGENTA_MAX, IDC_MAGENTA_BMP,    IDC_STA_YELLOW,        IDC_EDIT_YELLOW,    IDC_SLIDER_YELLOW,
        IDC_STA_YELLOW_MIN, IDC_STA_ZERO5,       IDC_STA_YELLOW_MAX,    IDC_YELLOW_BMP,     IDC_STA_BLACK,
        IDC_EDIT_BLACK,     IDC_SLIDER_BLACK,    IDC_STA_BLACK_MIN,     IDC_STA_ZERO6,      IDC_STA_BLACK_MAX,
        IDC_BLACK_BMP,      IDC_GB_ADV_COLORSETTING, IDC_GB_PREVIEW,    IDC_STA_BEFOREIMAGE, IDC_STA_AFTERIMAGE,
        IDC_PREVIEW_BEFORE, IDC_PREVIEW,         IDOK,                  IDCANCEL}},
      {"Watermark details", IDD_DLG_WATER_MARK, IDD_DLG_WATER_MARK_RTL, 341, 257, false,
       {IDC_GB_CURLIST,    IDC_LST_WM_NAMES,   IDC_BTN_NEW,        IDC_BTN_DEL,        IDC_GB_WM_MSG,
        IDC_TXT_WM_MSG,    IDC_GB_MSG_ANG,     IDC_RB_DIAG,        IDC_RB_HORZ,        IDC_RB_ANG,
        IDC_TXT_ANG,       IDC_SPIN_BTN_ANGLE, IDC_BTN_PREVIEW_PORT, IDC_BTN_PREVIEW_LAND, IDC_GB_FONT_ATTRIB,
        IDC_STA_FONT_NAME, IDC_CBO_FONT_NAME,  IDC_STA_FONT_COLOR, IDC_CBOEX_FONT_CLR, IDC_STA_FONT_SHADE,
        IDC_CBO_FONT_SHADE, IDC_STA_FONT_SIZE, IDC_TXT_FONT_SIZE,  IDC_SPIN_BTN_SIZE,  IDC_STA_FONT_STYLE,
        IDC_CBO_FONT_STYLE, IDOK,              IDCANCEL}},
      {"Quick-set name", IDD_DLG_PRESET_NAME, IDD_DLG_PRESET_NAME_RTL, 240, 86, false,
       {IDC_TXT_PRESET_NAME, IDC_STA_PRESET_NAME, IDC_GB_PRESET_NAME, IDOK, IDCANCEL}},
      {"Font installer", IDD_DLG_FONTINSTALL, IDD_DLG_FONTINSTALL_RTL, 330, 198, false,
       {IDC_EDIT1, IDC_BUTTON_BROWSE, IDC_BUTTON_ADD, IDC_BUTTON_REMOVE, IDC_LIST1, IDC_LIST2,
        IDC_STA_FONT_FILE_LOCATION, IDC_STA_ADD_FONT, IDC_STA_INSTALLED_FONTS, IDOK, IDCANCEL}},
  };
  return cases;
}

// Runs each TEST_P once for each row of Cases(). The module is loaded once for the suite and
// shared through a static member; gtest makes a new fixture object for every test, so a plain
// member would not carry the handle from one to the next.
class DialogTemplatesTest : public ::testing::TestWithParam<TemplateCase> {
 protected:
  static void SetUpTestSuite() { module_ = kvtest::LoadPluginResources(); }
  static void TearDownTestSuite() { FreeLibrary(module_); }
  static HMODULE module_;
};
HMODULE DialogTemplatesTest::module_ = nullptr;

// gtest needs parameter names that are unique and free of spaces and punctuation. Such characters
// are dropped, so "Paper/Quality" becomes PaperQuality and "Color, large format" becomes
// Colorlargeformat. Two rows that differ only in the dropped characters would clash.
std::string Name(const ::testing::TestParamInfo<TemplateCase>& info) {
  std::string out;
  // The cast is needed because isalnum is undefined for negative values other than EOF, which a
  // plain char above 127 can give.
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) out += *p;
  return out;
}

// Checks the parsed template of each form without making a window: first the dialog-wide values,
// then the geometry of every control, then the presence of the listed ids. The same lines run for
// both forms, so SCOPED_TRACE adds the template id to each failure message.
TEST_P(DialogTemplatesTest, HasItsSizeShapeAndControls) {
  const TemplateCase& c = GetParam();
  ASSERT_NE(module_, nullptr);
  // Holds one id for a dialog with no twin and two otherwise. The 0 in rtl_id is a marker and must
  // not be looked up as a template.
  std::vector<WORD> forms = {c.id};
  if (c.rtl_id) forms.push_back(c.rtl_id);
  for (WORD id : forms) {
    SCOPED_TRACE("template " + std::to_string(id));
    const auto t = kvtest::LoadDialogTemplate(module_, id);
    // The lines below dereference t, so a missing or unreadable template has to end the test here.
    // This also leaves the loop: when the first form fails, the twin is not looked at.
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->cx, c.cx);
    EXPECT_EQ(t->cy, c.cy);
    EXPECT_EQ(t->face, u"MS Shell Dlg");
    EXPECT_EQ(t->point_size, 8);
    // Compares two truth values: the flag must be set on the twin and clear on the other form.
    // With rtl_id 0 the right side is false, so the Margins dialog must not carry the flag.
    EXPECT_EQ((t->ex_style & WS_EX_LAYOUTRTL) != 0, id == c.rtl_id) << "only the twin lays out right to left";
    // Each masked style is compared with the whole mask, so every listed bit must be set while
    // other bits are free. A plain nonzero test would be too weak: WS_CAPTION alone is two bits,
    // WS_BORDER and WS_DLGFRAME, and either one would satisfy it.
    if (c.tab) {
      EXPECT_EQ(t->style & (WS_CHILD | WS_CAPTION | WS_SYSMENU), DWORD{WS_CHILD | WS_CAPTION | WS_SYSMENU});
    } else {
      EXPECT_EQ(t->style & (WS_POPUP | WS_CAPTION | DS_MODALFRAME), DWORD{WS_POPUP | WS_CAPTION | DS_MODALFRAME});
    }
    // Ids must be unique within a template because Find returns the first match, and a second
    // control with the same id could not be reached through it. Static labels count too.
    std::set<DWORD> seen;
    for (const auto& control : t->controls) {
      EXPECT_TRUE(seen.insert(control.id).second) << "control " << control.id << " appears twice";
      EXPECT_TRUE(control.style & WS_CHILD);
      EXPECT_GE(control.x, 0);
      EXPECT_GE(control.y, 0);
      // An edge may touch the dialog's edge but not pass it. On Paper/Quality the image
      // enhancement control at 226, 255, sized 154 by 14, reaches 380 of 395 across and 269 of 295
      // down.
      EXPECT_LE(control.x + control.cx, c.cx) << "control " << control.id << " leaves the dialog";
      // A combo box's height includes its drop-down list, which may leave the dialog.
      const bool combo = control.window_class == u"COMBOBOX" || control.window_class == u"COMBOBOXEX32";
      // A combo box counts as 12 units high whatever its template says: one at y 60 with cy 96 is
      // measured to 72, not to 156. This depends on the class being stored by name in upper case;
      // one stored as an ordinal reads as "#n" and is measured at full height.
      EXPECT_LE(control.y + (combo ? 12 : control.cy), c.cy) << "control " << control.id << " leaves the dialog";
    }
    // Only presence is asked here. Exact places and kinds are checked for chosen controls in
    // DialogDetailsTest.
    for (DWORD want : c.controls) EXPECT_TRUE(t->Find(want)) << "control " << want << " is missing";
  }
}

// Compares the two parsed templates position by position: the same count, then the same ids,
// classes and style bits in the same order. Order matters because the dialog manager creates
// controls in template order and the Tab key follows it. Geometry, text and extended styles are
// left out, since the forms may differ there: the margins button is 57 by 16 in one and 50 by 14
// in the other.
TEST_P(DialogTemplatesTest, TheTwinHasTheSameControlsOfTheSameKinds) {
  const TemplateCase& c = GetParam();
  // GTEST_SKIP returns from the body, so the Margins row is reported as skipped rather than
  // passed.
  if (!c.rtl_id) GTEST_SKIP() << "no right-to-left twin to compare";
  const auto ltr = kvtest::LoadDialogTemplate(module_, c.id);
  const auto rtl = kvtest::LoadDialogTemplate(module_, c.rtl_id);
  ASSERT_TRUE(ltr && rtl);
  // Has to be fatal, because the loop runs to the size of ltr and uses the same index on rtl.
  ASSERT_EQ(ltr->controls.size(), rtl->controls.size());
  for (size_t i = 0; i < ltr->controls.size(); ++i) {
    const auto& a = ltr->controls[i];
    const auto& b = rtl->controls[i];
    // A control moved in one form shows up as mismatches at every index between its old and its
    // new place, so the first message is the one to start from.
    EXPECT_EQ(a.id, b.id) << "tab order differs at " << i;
    EXPECT_EQ(a.window_class, b.window_class) << "control " << a.id;
    EXPECT_EQ(a.style, b.style) << "control " << a.id;
  }
}

// Returning TRUE for WM_INITDIALOG lets the dialog manager set the initial focus; 0 for everything
// else leaves the message to default handling. The procedure never calls EndDialog, so a modal
// dialog run with it would not be closed by it.
INT_PTR CALLBACK AcceptingDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Hands each template to the window manager and looks for live child windows, which parsing alone
// cannot show. This covers the window classes too: CreateDialogParamW fails when a control's class
// is not registered, unless the template has DS_NOFAILCREATE.
TEST_P(DialogTemplatesTest, TheWindowManagerMakesEveryFormWithItsControls) {
  const TemplateCase& c = GetParam();
  kv::host::ResetUi();
  // A tab is a child: the sheet's frame stands in as its parent.
  static const ATOM frame_class = [] {
    // Runs once for the process, on the first row to get here. The test body runs again for every
    // row, and registering the same class name a second time would fail and return 0. Fields not
    // set below stay zero from the braces.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"KvTemplateTestFrame";
    return RegisterClassExW(&wc);
  }();
  ASSERT_NE(frame_class, 0);
  // One window serves both kinds of dialog: it is the parent of a WS_CHILD tab, which cannot exist
  // without one, and the owner of a WS_POPUP dialog. It has no WS_VISIBLE, so it is created
  // hidden.
  HWND frame = CreateWindowExW(0, u"KvTemplateTestFrame", u"sheet", WS_OVERLAPPEDWINDOW, 0, 0, 800, 700, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  std::vector<WORD> forms = {c.id};
  if (c.rtl_id) forms.push_back(c.rtl_id);
  for (WORD id : forms) {
    SCOPED_TRACE("template " + std::to_string(id));
    // This makes a modeless dialog and returns at once, so the test needs no message loop.
    // DialogBoxParamW would stay inside its own loop until something ended the dialog.
    HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(id), frame, AcceptingDialogProc, 0);
    ASSERT_NE(dialog, nullptr) << GetLastError();
    // The same rule as for the parsed template, now asked of the style the window really has.
    EXPECT_EQ((GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, id == c.rtl_id);
    // GetDlgItem takes an int, hence the cast. The check is not fatal, so all missing ids are
    // reported and DestroyWindow is still reached.
    for (DWORD want : c.controls) EXPECT_NE(GetDlgItem(dialog, static_cast<int>(want)), nullptr) << want;
    DestroyWindow(dialog);
  }
  // A fatal failure above returns early and skips this call; the one at the top of the body still
  // runs before the next row's work.
  kv::host::ResetUi();
}

// Three TEST_Ps over 21 rows give 63 tests. Name supplies the last part, as in
// Plugin/DialogTemplatesTest.HasItsSizeShapeAndControls/PaperQuality, which is also what a test
// filter has to match.
INSTANTIATE_TEST_SUITE_P(Plugin, DialogTemplatesTest, ::testing::ValuesIn(Cases()), Name);

// For facts about single dialogs that do not fit the table. The module is loaded and freed around
// every test, so the handle can be an ordinary member.
class DialogDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = kvtest::LoadPluginResources();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use module_ without
    // checking it again.
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }
  // Records a failure and still returns a template, because the ASSERT macros need a function that
  // returns void. On an empty template Find gives null, so callers that look up a control stop at
  // their own ASSERT_NE.
  DialogTemplate Load(WORD id) {
    auto t = kvtest::LoadDialogTemplate(module_, id);
    EXPECT_TRUE(t.has_value()) << id;
    return t.value_or(DialogTemplate{});
  }
  HMODULE module_ = nullptr;
};

// Holds down that the id is defined while the module has no template for it, which agrees with the
// 0 in the Margins row of Cases(). If a twin is ever added, this test and that row have to change
// together.
TEST_F(DialogDetailsTest, TheMarginsDialogHasNoRightToLeftForm) {
  EXPECT_EQ(FindResourceW(module_, MAKEINTRESOURCEW(IDD_DLG_MARGINS_RTL), RT_DIALOG), nullptr);
  // Must come straight after the lookup, before another call can replace the error. The name
  // error, rather than the one for a missing type, means that the module does have dialogs but
  // none with this id.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // A right-to-left sheet asks for it, and the dialog does not open.
  kv::host::ResetUi();
  // DialogBoxParamW returns -1 when it cannot create the dialog. As creation fails, no modal loop
  // starts and the call comes back by itself.
  EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(IDD_DLG_MARGINS_RTL), nullptr, AcceptingDialogProc, 0), -1);
  kv::host::ResetUi();
}

// Exact places for a sample of controls, where the table test asks only that they lie inside the
// dialog. The media-size combo box is listed for both forms with equal numbers, so a change to
// just one of them fails.
TEST_F(DialogDetailsTest, PaperQualityPlacesAsGiven) {
  // The numbers are dialog units as the template stores them, not pixels, so they do not depend on
  // the font or the screen. The row written 79 + 27 * 6 expects a y of 241.
  struct Case {
    WORD dialog;
    DWORD control;
    short x, y, cx, cy;
  } cases[] = {
      {IDD_DLG_PAPER_MEDIA, IDC_CBO_MEDIA_SIZE_IS, 18, 60, 166, 96},
      {IDD_DLG_PAPER_MEDIA, IDC_BTN_MARGINS, 18, 79, 57, 16},
      {IDD_DLG_PAPER_MEDIA, IDC_IMAGE_ENHANCEMENT, 226, 255, 154, 14},
      {IDD_DLG_PAPER_MEDIA, IDC_BTN_PREVIEW_PORT, 250, 37, 93, 86},
      {IDD_DLG_PAPER_MEDIA, IDC_GB_PRINT_QUALITY, 204, 136, 190, 129},
      // The right-to-left twin differs in two places only.
      {IDD_DLG_PAPER_MEDIA_RTL, IDC_BTN_MARGINS, 18, 79, 50, 14},
      {IDD_DLG_PAPER_MEDIA_RTL, IDC_IMAGE_ENHANCEMENT, 245, 256, 113, 15},
      {IDD_DLG_PAPER_MEDIA_RTL, IDC_CBO_MEDIA_SIZE_IS, 18, 60, 166, 96},
      {IDD_DLG_SHORTCUTS, IDC_DC_CTL_HOLDER7, 45, 79 + 27 * 6, 140, 22},
      {IDD_DLG_SHORTCUTS, IDC_DC_BMP_HOLDER10, 214, 193, 24, 22},
      {IDD_DLG_TILING_SELECTION, IDC_TILE25, 185, 180, 43, 39},
      {IDD_DLG_TREEVIEWSLIDER, IDC_SLIDER_TREEVIEWSLIDER, 10, 14, 161, 19},
      {IDD_DLG_PAPERSIZE_TREEVIEW_POPUP, IDC_TREE_PAPERSIZE_POPUP, 7, 42, 315, 169},
  };
  for (const auto& c : cases) {
    // The template needs a name of its own: Find returns a pointer into it, which would dangle if
    // it were called on the temporary that Load returns.
    const DialogTemplate t = Load(c.dialog);
    const auto* control = t.Find(c.control);
    ASSERT_NE(control, nullptr) << c.dialog << "/" << c.control;
    // Comparing vectors makes a failure print all four numbers of both sides. The extra
    // parentheses keep the preprocessor from splitting the braced lists at their commas.
    EXPECT_EQ((std::vector<short>{control->x, control->y, control->cx, control->cy}),
              (std::vector<short>{c.x, c.y, c.cx, c.cy}))
        << c.dialog << "/" << c.control;
  }
}

// Checks the window class and chosen style bits of single controls. These decide which messages a
// control understands and how it is drawn, and the table test does not look at them.
TEST_F(DialogDetailsTest, ControlsAreOfTheKindsTheirCodeExpects) {
  // style_mask selects the bits that count and style is their expected value, so a style bit
  // outside the mask would make a row fail whatever the template holds. A bit in the mask but not
  // in style must be clear: the tile row masks WS_VISIBLE and expects only WS_DISABLED |
  // BS_OWNERDRAW, so the tile must start hidden. The row with 0 and 0, for the scaling spin
  // control, checks the class alone.
  struct Case {
    WORD dialog;
    DWORD control;
    const char16_t* window_class;
    DWORD style_mask;
    DWORD style;
  } cases[] = {
      {IDD_DLG_PAPER_MEDIA, IDC_STA_MEDIA_SIZE_DIMENSIONS, u"BUTTON", BS_TYPEMASK, BS_OWNERDRAW},
      {IDD_DLG_PAPER_MEDIA, IDC_BTN_MEDIA_SIZE_DIMENSIONS_ALTX, u"BUTTON", WS_VISIBLE, 0},
      {IDD_DLG_PAPER_MEDIA, IDC_CBO_MEDIA_SIZE_IS, u"COMBOBOX", 0x3 | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT,
       CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT},
      {IDD_DLG_PAPER_MEDIA, IDC_CBO_PRESET, u"COMBOBOX", 0x3, CBS_DROPDOWN},
      {IDD_DLG_PAPER_MEDIA, IDC_LB_MEDIA_PAPER_OPTIONS, u"LISTBOX",
       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER | WS_VSCROLL,
       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER | WS_VSCROLL},
      {IDD_DLG_PAPER_MEDIA, IDC_PREVIEW_DIMENSIONS, u"STATIC", WS_VISIBLE | SS_NOTIFY | SS_TYPEMASK,
       SS_NOTIFY | SS_CENTER},
      {IDD_DLG_PAPER_MEDIA, IDC_STA_ROLL_INFO, u"STATIC", WS_VISIBLE, 0},
      {IDD_DLG_PAPER_MEDIA, IDC_STA_CURRENTLY_LOADED_INFO, u"BUTTON", WS_VISIBLE | BS_TYPEMASK, BS_OWNERDRAW},
      {IDD_DLG_PAPER_MEDIA, IDC_RB_DRAWING_TEXT, u"BUTTON", BS_TYPEMASK | WS_GROUP, BS_AUTORADIOBUTTON | WS_GROUP},
      {IDD_DLG_PAPER_MEDIA, IDC_CHK_ECONOMODE, u"BUTTON", BS_TYPEMASK | BS_MULTILINE, BS_AUTOCHECKBOX | BS_MULTILINE},
      {IDD_DLG_PAPER_MEDIA, IDC_BTN_PREVIEW_LAND, u"BUTTON", BS_TYPEMASK, BS_OWNERDRAW},
      {IDD_DLG_EFFECTS, IDC_TXT_NORMAL_SIZE, u"EDIT", ES_NUMBER, ES_NUMBER},
      {IDD_DLG_EFFECTS, IDC_CTL_HSCROLL, u"SCROLLBAR", SBS_VERT, SBS_HORZ},
      {IDD_DLG_EFFECTS, IDC_PREVIEW_DIMENSIONS, u"STATIC", WS_VISIBLE, 0},
      {IDD_DLG_SHORTCUTS, IDC_DC_CTL_HOLDER1, u"BUTTON", BS_TYPEMASK | WS_TABSTOP, BS_OWNERDRAW | WS_TABSTOP},
      {IDD_DLG_SHORTCUTS, IDC_SPIN_SCALING, u"MSCTLS_UPDOWN32", 0, 0},
      {IDD_DLG_TILING_SELECTION, IDC_TILE1, u"BUTTON", WS_VISIBLE | WS_DISABLED | BS_TYPEMASK,
       WS_DISABLED | BS_OWNERDRAW},
      {IDD_DLG_TREEVIEWSLIDER, IDC_SLIDER_TREEVIEWSLIDER, u"BUTTON", WS_VISIBLE, 0},
      {IDD_DLG_TREEVIEWSLIDER, IDC_STA_MORE, u"STATIC", SS_TYPEMASK, SS_RIGHT},
      {IDD_DLG_MEDIATYPE_TREEVIEW_POPUP, IDC_TREE_MEDIATYPE_POPUP, u"SYSTREEVIEW32",
       TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
       TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
      {IDD_DLG_IMAGE_ENHANCEMENT, IDC_SLIDER_CONTRAST, u"MSCTLS_TRACKBAR32", TBS_AUTOTICKS, TBS_AUTOTICKS},
      {IDD_DLG_ADV_COLORSETTING, IDC_SLIDER_BLACK, u"BUTTON", WS_VISIBLE, 0},
      {IDD_DLG_WATER_MARK, IDC_CBOEX_FONT_CLR, u"COMBOBOXEX32", 0x3, CBS_DROPDOWNLIST},
      {IDD_DLG_WATER_MARK, IDC_LST_WM_NAMES, u"LISTBOX", LBS_SORT, LBS_SORT},
      {IDD_DLG_WATER_MARK, IDC_BTN_DEL, u"BUTTON", WS_DISABLED, WS_DISABLED},
      {IDD_DLG_WATER_MARK, IDC_TXT_ANG, u"EDIT", ES_NUMBER, ES_NUMBER},
      {IDD_DLG_PRESET_NAME, IDOK, u"BUTTON", WS_DISABLED, WS_DISABLED},
      {IDD_DLG_FONTINSTALL, IDC_LIST1, u"LISTBOX", LBS_EXTENDEDSEL, LBS_EXTENDEDSEL},
  };
  // Button types are numbers, not separate flags, so their rows mask with BS_TYPEMASK:
  // BS_OWNERDRAW (0xB) contains every bit of BS_AUTORADIOBUTTON (0x9), and testing for those bits
  // alone would confuse the two. The 0x3 in the combo box rows works alike, telling CBS_DROPDOWN
  // (2) from CBS_DROPDOWNLIST (3). SBS_HORZ is 0, so the scroll bar row really asks that SBS_VERT
  // be clear.
  for (const auto& c : cases) {
    const DialogTemplate t = Load(c.dialog);
    const auto* control = t.Find(c.control);
    ASSERT_NE(control, nullptr) << c.dialog << "/" << c.control;
    // An exact comparison of text, so the names in the table have to be in upper case, as the
    // templates store them.
    EXPECT_EQ(control->window_class, c.window_class) << c.dialog << "/" << c.control;
    EXPECT_EQ(control->style & c.style_mask, c.style) << c.dialog << "/" << c.control;
  }
}

// DS_CONTEXTHELP, which puts the question mark button in the title bar, is not covered by the
// table test, so both forms are checked for it here. If Load fails, style is 0 and this comparison
// fails as well.
TEST_F(DialogDetailsTest, TheSliderDialogIsAModalFrameWithContextHelp) {
  for (WORD id : {IDD_DLG_TREEVIEWSLIDER, IDD_DLG_TREEVIEWSLIDER_RTL}) {
    const DialogTemplate t = Load(id);
    EXPECT_EQ(t.style & (DS_MODALFRAME | DS_CONTEXTHELP), DWORD{DS_MODALFRAME | DS_CONTEXTHELP});
  }
}

}  // namespace
