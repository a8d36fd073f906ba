// The common controls' initialisation and classes, extended combo boxes, image lists,
// tooltips, and the dump of a window tree.
#include <map>

#include <nlohmann/json.hpp>

#include "tests/platform/controls_test_support.h"

namespace {

using ctltest::H;
using ctltest::Lines;
using ctltest::Take;

// Exercises the common controls' registration, extended combo boxes, image lists and tooltips, and
// ends with a dump of the whole dialog. The controls are driven with their own messages and
// functions, and the results are read back three ways: from return values, from the parent's lines
// through Take(), and from the kv::host descriptions. The image list and tooltip tests make their
// own objects, while the extended combo box and the dump use the controls of the fixture's dialog.
// Index checks build on the insertions before them, so the steps within a test can't be reordered
// freely.
class ControlsCommonTest : public ctltest::ControlsTest {
 protected:
  // Inserts one item with the same image for its normal and selected look, and returns the
  // message's answer: the new index, or -1 when refused. An index of -1 appends. The const_cast
  // only satisfies the structure's writable pointer type.
  LRESULT InsertEx(int index, const std::u16string& text, int image, LPARAM param) {
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    item.iImage = item.iSelectedImage = image;
    item.lParam = param;
    return Send(IDC_COMBOEX, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  HBITMAP Strip() const { return LoadBitmapW(ctltest::ControlsModule(), MAKEINTRESOURCEW(IDB_STRIP)); }
};

TEST_F(ControlsCommonTest, EveryClassIsThereAndInitialisationChecksItsRecord) {
  for (LPCWSTR name : {WC_BUTTONW, WC_STATICW, WC_EDITW, WC_LISTBOXW, WC_COMBOBOXW, WC_SCROLLBARW, TRACKBAR_CLASSW,
                       UPDOWN_CLASSW, WC_TREEVIEWW, WC_COMBOBOXEXW, TOOLTIPS_CLASSW}) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    EXPECT_NE(GetClassInfoExW(nullptr, name, &wc), 0);
  }
  INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&init));
  // The structure is two DWORDs, 8 bytes, so a size of 4 can't be a valid record.
  init.dwSize = 4;
  EXPECT_FALSE(InitCommonControlsEx(&init));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

TEST_F(ControlsCommonTest, AnExtendedComboBoxKeepsImagesAndValuesWithItsItems) {
  EXPECT_EQ(InsertEx(-1, u"Grey", 0, 100), 0);
  EXPECT_EQ(InsertEx(-1, u"Red", 1, 101), 1);
  // Inserting at the front moves the others down: Black 99, Grey 100, Red 101.
  EXPECT_EQ(InsertEx(0, u"Black", 2, 99), 0);
  // With three items index 9 lies past the end. The refusal also sends no CBEN_INSERTITEM, hence
  // three lines and not four.
  EXPECT_EQ(InsertEx(9, u"Far", 0, 0), -1);
  EXPECT_EQ(Take(), (Lines{"notify 1061 CBEN_INSERTITEM", "notify 1061 CBEN_INSERTITEM", "notify 1061 CBEN_INSERTITEM"}));
  // The list messages go to the combo box inside; item data is the items' lParam.
  EXPECT_EQ(Send(IDC_COMBOEX, CB_GETCOUNT), 3);
  EXPECT_EQ(Send(IDC_COMBOEX, CB_GETITEMDATA, 2), 101);
  EXPECT_EQ(Send(IDC_COMBOEX, CB_SETCURSEL, 1), 1);
  EXPECT_EQ(Text(IDC_COMBOEX), u"Grey");
  COMBOBOXEXITEMW item{};
  WCHAR text[16] = {};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_LPARAM;
  item.iItem = -1;  // the selection
  item.pszText = text;
  item.cchTextMax = 16;
  ASSERT_TRUE(Send(IDC_COMBOEX, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(text), u"Grey");
  EXPECT_EQ(item.iImage, 0);
  EXPECT_EQ(item.lParam, 100);

  HIMAGELIST images = ImageList_Create(41, 11, ILC_COLOR16, 7, 0);
  // The answer is the image list set before, and 0 means there was none.
  EXPECT_EQ(Send(IDC_COMBOEX, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)), 0);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(IDC_COMBOEX, CBEM_GETIMAGELIST)), images);

  // The combo box's notifications come from the extended combo box.
  ASSERT_TRUE(kv::host::ChooseEntryByText(dialog_, IDC_COMBOEX, u"red"));
  // The prefix keeps the selection change, CBN_SELCHANGE, and leaves out the rest of the dropping
  // and closing.
  EXPECT_EQ(Take("command 1061 1"), (Lines{"command 1061 1"}));
  EXPECT_EQ(Send(IDC_COMBOEX, CB_GETCURSEL), 2);
  HWND inner = reinterpret_cast<HWND>(Send(IDC_COMBOEX, CBEM_GETCOMBOCONTROL));
  EXPECT_EQ(GetParent(inner), Item(IDC_COMBOEX));

  // Answers the count left, 2. Grey then moves up to index 0 and brings its value 100 along.
  EXPECT_EQ(Send(IDC_COMBOEX, CBEM_DELETEITEM, 0), 2);
  EXPECT_EQ(Take(), (Lines{"notify 1061 CBEN_DELETEITEM"}));
  EXPECT_EQ(Send(IDC_COMBOEX, CB_GETITEMDATA, 0), 100);
  // The test made the image list and destroys it itself; the control was merely lent the handle.
  ImageList_Destroy(images);
}

TEST_F(ControlsCommonTest, ImageListsCutBitmapsIntoImages) {
  HIMAGELIST list = ImageList_Create(8, 4, ILC_COLOR24 | ILC_MASK, 4, 4);
  ASSERT_NE(list, nullptr);
  HBITMAP strip = Strip();
  ASSERT_NE(strip, nullptr);
  // Adding answers the index of the first new image. The strip yields three images of width 8, so
  // the masked copy starts at 3, the icon lands at 6 and the count comes to 7.
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), 0);
  EXPECT_EQ(ImageList_AddMasked(list, strip, 0x00FF00FF), 3);
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  EXPECT_EQ(ImageList_AddIcon(list, icon), 6);
  // Replacing keeps the index and the count, while index 9 is neither an existing image nor a
  // request to append.
  EXPECT_EQ(ImageList_ReplaceIcon(list, 1, icon), 1);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 9, icon), -1);
  EXPECT_EQ(ImageList_GetImageCount(list), 7);
  auto info = kv::host::DescribeImageList(list);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->images[2].kind, kv::host::ImageListImage::Kind::kBitmap);
  // Columns count within the strip, so the third image cut from it has column 2.
  EXPECT_EQ(info->images[2].column, 2);
  EXPECT_EQ(info->images[1].kind, kv::host::ImageListImage::Kind::kIcon);
  // Index 5 is the last image of the masked copy, which covers 3 to 5.
  EXPECT_EQ(info->images[5].mask_color, 0x00FF00FFu);
  EXPECT_TRUE(ImageList_Draw(list, 5, nullptr, 3, 4, ILD_TRANSPARENT));
  // With seven images, index 7 is the first invalid one. The failed call leaves no record, so one
  // draw is taken below.
  EXPECT_FALSE(ImageList_Draw(list, 7, nullptr, 0, 0, ILD_NORMAL));
  auto draws = kv::host::TakeImageListDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].index, 5);
  EXPECT_EQ(draws[0].x, 3);

  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 6);
  EXPECT_TRUE(ImageList_RemoveAll(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  // A wider image than the strip gives none.
  HIMAGELIST wide = ImageList_Create(32, 4, ILC_COLOR24, 1, 1);
  EXPECT_EQ(ImageList_Add(wide, strip, nullptr), -1);

  EXPECT_TRUE(ImageList_Destroy(list));
  // A destroyed handle is recognised as such: destroying it again, adding to it, counting it and
  // describing it all answer failure or zero.
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), -1);
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_FALSE(kv::host::DescribeImageList(list));
  EXPECT_EQ(ImageList_Create(0, 4, ILC_COLOR, 1, 1), nullptr);
  ImageList_Destroy(wide);
}

TEST_F(ControlsCommonTest, ImageListsLoadFromAModule) {
  // The width of 8 is given and the height comes from the bitmap, which makes three images of 8 by
  // 4.
  HIMAGELIST list = ImageList_LoadImageW(ctltest::ControlsModule(), MAKEINTRESOURCEW(IDB_STRIP), 8, 1, CLR_NONE,
                                         IMAGE_BITMAP, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  int cx = 0;
  int cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(std::make_pair(cx, cy), std::make_pair(8, 4));
  ImageList_Destroy(list);
}

TEST_F(ControlsCommonTest, TooltipsRecordTheirTools) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
  InitCommonControlsEx(&init);
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog_, nullptr, nullptr,
                             nullptr);
  ASSERT_NE(tip, nullptr);
  // The creation call asks for WS_EX_TOPMOST alone; the tool window style is added by the control.
  EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  TTTOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  // With TTF_IDISHWND the uId below is a window handle, not a number chosen by the owner.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = dialog_;
  ti.uId = reinterpret_cast<UINT_PTR>(Item(IDC_EDIT));
  ti.lpszText = const_cast<LPWSTR>(u"Enter the account");
  EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  // A copy with the flag cleared, so that its uId of 7 is a plain id. LPSTR_TEXTCALLBACKW is a
  // marker and not a string to be read.
  TTTOOLINFOW callback = ti;
  callback.uFlags = 0;
  callback.uId = 7;
  callback.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&callback));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  // Answers the former width, where -1 stands for no limit.
  EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 270), -1);
  EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 270);
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 13568);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 13568);

  WCHAR buffer[80] = {};
  // The copy keeps hwnd and uId, by which the tool is found, and swaps the text pointer for a
  // buffer of 80 characters.
  TTTOOLINFOW query = ti;
  query.lpszText = buffer;
  SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&query));
  EXPECT_EQ(std::u16string(buffer), u"Enter the account");
  ti.lpszText = const_cast<LPWSTR>(u"Updated");
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&query));
  EXPECT_EQ(std::u16string(buffer), u"Updated");
  // A callback's text comes from the tool's window.
  query = callback;
  query.lpszText = buffer;
  SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&query));
  // The unfiltered Take() also shows that adding, reading and updating the first tool sent the
  // dialog nothing.
  EXPECT_EQ(Take(), (Lines{"notify 7 TTN_GETDISPINFO"}));

  SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
  auto dump = kv::host::DumpWindowTree(tip);
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->kind, "tooltip");
  EXPECT_FALSE(dump->active);
  ASSERT_EQ(dump->tools.size(), 2u);
  EXPECT_EQ(dump->tools[0].text, u"Updated");
  SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  // Too small for any form of the structure, so the tool is refused.
  ti.cbSize = 20;
  EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

TEST_F(ControlsCommonTest, TheDumpShowsEachControlWithWhatItHolds) {
  SendMessageW(Item(IDC_SORTED_LIST), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Letter"));
  SendMessageW(Item(IDC_SORTED_LIST), CB_SETCURSEL, 0, 0);
  CheckDlgButton(dialog_, IDC_AUTO_CHECK, BST_CHECKED);
  SendMessageW(Item(IDC_TRACK), TBM_SETPOS, TRUE, 40);
  TVINSERTSTRUCTW in{};
  in.hParent = TVI_ROOT;
  in.hInsertAfter = TVI_LAST;
  in.item.mask = TVIF_TEXT;
  in.item.pszText = const_cast<LPWSTR>(u"Größe");
  SendMessageW(Item(IDC_TREE), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in));

  // Taken after all the changes above, since the dump is a snapshot.
  auto dump = kv::host::DumpWindowTree(dialog_);
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->kind, "dialog");
  // The map points into the dump's children, so the dump has to stay alive and unchanged while the
  // map is used.
  std::map<int, const kv::host::ControlDump*> by_id;
  for (const auto& c : dump->children) by_id[c.id] = &c;
  struct Row {
    int id;
    std::string kind;
  } rows[] = {{IDC_TEXT, "static"},        {IDC_PUSH, "button"},           {IDC_OWNER_BUTTON, "owner-drawn button"},
              {IDC_AUTO_CHECK, "check box"}, {IDC_RADIO_A, "radio button"}, {IDC_GROUP, "group box"},
              {IDC_EDIT, "edit"},          {IDC_SORTED_LIST, "combo box"}, {IDC_LIST, "list box"},
              {IDC_HSCROLL, "scroll bar"}, {IDC_TRACK, "trackbar"},        {IDC_SPIN, "up-down"},
              {IDC_TREE, "tree view"},     {IDC_COMBOEX, "extended combo box"}};
  for (const Row& row : rows) {
    // Asserted first because operator[] would add a null pointer for a missing id, which the next
    // line would follow.
    ASSERT_TRUE(by_id.count(row.id)) << row.id;
    EXPECT_EQ(by_id[row.id]->kind, row.kind) << row.id;
  }
  EXPECT_EQ(by_id[IDC_AUTO_CHECK]->check, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(by_id[IDC_SORTED_LIST]->selection, 0);
  EXPECT_TRUE(by_id[IDC_DROP_EDIT]->children.empty());  // its edit is part of it
  EXPECT_EQ(by_id[IDC_TRACK]->range->pos, 40);
  EXPECT_EQ(by_id[IDC_SPIN]->buddy_id, IDC_BUDDY);

  const auto json = nlohmann::json::parse(kv::host::DumpToJson(*dump));
  EXPECT_EQ(json["text"], "Controls");
  // The checks in the loop run only for ids that turn up, so a missing tree would pass unnoticed
  // without this flag.
  bool found_tree = false;
  for (const auto& c : json["children"]) {
    if (c["id"] == IDC_SORTED_LIST) {
      EXPECT_EQ(c["items"][0]["text"], "Letter");
      EXPECT_EQ(c["text"], "Letter");
    }
    if (c["id"] == IDC_TREE) {
      found_tree = true;
      // The JSON text is UTF-8. The literal is split because the e is itself a hexadecimal digit
      // and would be read as part of \x9F.
      EXPECT_EQ(c["items"][0]["text"], "Gr\xC3\xB6\xC3\x9F" "e");
    }
    if (c["id"] == IDC_AUTO_CHECK) {
      // WS_CHILD 0x40000000, WS_VISIBLE 0x10000000, WS_TABSTOP 0x00010000 and BS_AUTOCHECKBOX 3
      // add up to this.
      EXPECT_EQ(c["style"], "0x50010003");
    }
  }
  EXPECT_TRUE(found_tree);
  EXPECT_FALSE(kv::host::DumpWindowTree(reinterpret_cast<HWND>(0x42)));
}

}  // namespace
