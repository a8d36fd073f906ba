// Reading a pop-up description into the warning record: the message from resource
// strings, the tokens, the fields each description starts afresh, and calls between
// descriptions.
#include <gtest/gtest.h>

#include "tests/rules/popup_test_support.h"

namespace kvtest::rules {
namespace {

using PopupDescription = PopupTest;

// Each letter after the id adds one separator behind the string: N a line break, T a tab, another
// letter a space. Only the first character of a part counts, so "2:Next" gives "Two" and a line
// break. An id without a string adds nothing, and other elements in between do not disturb the
// message.
TEST_F(PopupDescription, MessageFromStringsAndSeparators) {
  struct Case {
    const char* elements;
    std::u16string message;
  } cases[] = {
      {"<string_id>1:N:N</string_id><string_id>2</string_id>", u"One\n\nTwo"},
      {"<string_id>17:T:x</string_id><string_id>2:Next</string_id>", u"Seventeen\t Two\n"},
      {"<string_id>3</string_id><string_id>1</string_id>", u"One"},  // 3 has no string
      {"<string_id>2</string_id><title>5</title><string_id>1</string_id>", u"TwoOne"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements);
    ASSERT_TRUE(Load(Description("", Macro("macro_Test", c.elements))));
    ReadDescription(u"macro_Test");
    EXPECT_EQ(Message(), c.message);
  }
}

TEST_F(PopupDescription, MessageIsCutToItsField) {
  std::string elements;
  for (int i = 0; i < 120; ++i) elements += "<string_id>17:N</string_id>";  // 10 characters each
  ASSERT_TRUE(Load(Description("", Macro("macro_Test", elements))));
  ReadDescription(u"macro_Test");
  // 120 strings of 10 characters make 1200, more than the field holds; its last place stays with
  // the terminating zero. The next check shows that the end is cut and the beginning kept.
  EXPECT_EQ(Message().size(), kWarningMessageChars - 1);
  EXPECT_EQ(Message().substr(0, 20), u"Seventeen\nSeventeen\n");
}

// Message type and icon tokens work through a last value that starts at 0 with the description. A
// kind token sets dwKind and leaves that value alone, yet the element still stores it in its own
// field: MSG_BOX alone turns the buttons from 7 to 0, and MODELESS_DLG after a TRUE check box
// gives buttons 1. The check box does not take over an earlier value: after MB_YESNO it becomes 0,
// not 4.
TEST_F(PopupDescription, Tokens) {
  struct Case {
    const char* what;
    const char* elements;
    DWORD kind, buttons, icon, checkbox;
  } cases[] = {
      {"buttons and icon", "<message_type>MB_OKCANCEL</message_type><icon>mb_iconwarning</icon>", 9, 1, 48, 0},
      {"a kind token gives the last value, 0 at first", "<message_type>MSG_BOX</message_type>", 0, 0, 7, 0},
      {"a kind token in icon sets the kind", "<icon>MB_ICONINFORMATION</icon><icon>MODAL_DLG</icon>", 1, 7, 64, 0},
      {"an unknown token keeps the value", "<message_type>MB_YESNO</message_type><message_type>MB_HELP</message_type>",
       9, 4, 7, 0},
      {"buttons and check box share the last value", "<checkbox_present>TRUE</checkbox_present>"
       "<message_type>MODELESS_DLG</message_type>", 2, 1, 7, 1},
      {"the check box starts from 0", "<message_type>MB_YESNO</message_type><checkbox_present>MODAL_DLG"
       "</checkbox_present>", 1, 4, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Load(Description("", Macro("macro_Test", c.elements))));
    WarningDialogInfo& info = engine_.m_WarningInfo;
    // No token in the cases yields 9 or 7, so a field that still has its number afterwards was not
    // written.
    info.dwKind = 9;
    info.dwButtonFlags = 7;
    info.dwIconFlags = 7;
    info.dwCheckBox = 7;
    ReadDescription(u"macro_Test");
    EXPECT_EQ(info.dwKind, c.kind);
    EXPECT_EQ(info.dwButtonFlags, c.buttons);
    EXPECT_EQ(info.dwIconFlags, c.icon);
    EXPECT_EQ(info.dwCheckBox, c.checkbox);
  }
}

// The message, both buttons, the help id and the check box start afresh with every
// description; the title, kind, buttons, icon and dialog id carry over.
TEST_F(PopupDescription, WhatADescriptionStartsAfresh) {
  ASSERT_TRUE(Load(Description(
      "", Macro("macro_First", "<title>17</title><string_id>1</string_id><message_type>MB_OKCANCEL</message_type>"
                               "<icon>MB_ICONWARNING</icon><checkbox_present>TRUE</checkbox_present>"
                               "<help_id>4310</help_id><dialog_id>301</dialog_id><butt1>5313</butt1>"
                               "<butt2>5314</butt2><reg_name>Key</reg_name><feature_name>MediaType</feature_name>"
                               "<showpopup>MODAL_DLG</showpopup>") +
              Macro("macro_Second", "<frobnicate>1</frobnicate>"))));
  // Fills every field checked below with a value other than zero, so that the second reading can
  // show which ones are reset.
  ReadDescription(u"macro_First");
  WarningDialogInfo& info = engine_.m_WarningInfo;
  EXPECT_EQ(info.dwTitleId, 17u);
  EXPECT_EQ(info.dwHelpId, 4310u);
  EXPECT_EQ(info.dwCheckBox, 1u);
  EXPECT_EQ(info.dwDialogId, 301u);
  EXPECT_EQ(info.dwButton1Id, 5313u);
  EXPECT_EQ(info.dwButton2Id, 5314u);
  EXPECT_EQ(Message(), u"One");

  // This description has only an element the reader does not know, which it passes over. The
  // changes below therefore come from the start of a reading alone.
  ReadDescription(u"macro_Second");
  EXPECT_EQ(info.dwTitleId, 17u);
  // Still the kind that the showpopup element of macro_First set.
  EXPECT_EQ(info.dwKind, static_cast<DWORD>(WARNING_KIND_MODAL_DIALOG));
  EXPECT_EQ(info.dwButtonFlags, 1u);
  EXPECT_EQ(info.dwIconFlags, 48u);
  EXPECT_EQ(info.dwDialogId, 301u);
  EXPECT_EQ(info.dwHelpId, 0u);
  EXPECT_EQ(info.dwCheckBox, 0u);
  EXPECT_EQ(info.dwButton1Id, 0u);
  EXPECT_EQ(info.dwButton2Id, 0u);
  EXPECT_EQ(Message(), u"");
}

// What was read before the empty help_id stays, and the title after it is never reached. An empty
// element in the middle of a description thus hides all that follows it.
TEST_F(PopupDescription, AnEmptyElementEndsTheReading) {
  ASSERT_TRUE(Load(Description("", Macro("macro_Test", "<string_id>1</string_id><help_id/><title>2</title>"))));
  // Neither 0 nor the 2 of the description, so an unchanged 5 means that the title was not
  // touched.
  engine_.m_WarningInfo.dwTitleId = 5;
  ReadDescription(u"macro_Test");
  EXPECT_EQ(Message(), u"One");
  EXPECT_EQ(engine_.m_WarningInfo.dwTitleId, 5u);
}

// A call reads the named macro's description into the same record; descriptions that
// call each other in a cycle end after a few levels.
TEST_F(PopupDescription, CallsReadOtherDescriptions) {
  ASSERT_TRUE(Load(Description(
      "", Macro("macro_Test", "<string_id>2</string_id><call>macro_POP_UP_Inner</call><help_id>9</help_id>") +
              Macro("macro_POP_UP_Inner", "<title>17</title><string_id>1</string_id>") +
              Macro("macro_POP_UP_Ping", "<string_id>1</string_id><call>macro_POP_UP_Pong</call>") +
              Macro("macro_POP_UP_Pong", "<string_id>2</string_id><call>macro_POP_UP_Ping</call>"))));
  engine_.m_WarningInfo.dwShow = 0;
  // The outer description writes "Two", then the call starts the message afresh and leaves "One".
  // Reading goes on after the call, so help id 9 is set last and survives; the title 17 of the
  // inner one carries over.
  ReadDescription(u"macro_Test");
  EXPECT_EQ(engine_.m_WarningInfo.dwShow, 1u);
  EXPECT_EQ(engine_.m_WarningInfo.dwTitleId, 17u);
  EXPECT_EQ(Message(), u"One");
  EXPECT_EQ(engine_.m_WarningInfo.dwHelpId, 9u);

  engine_.CallPopupMacro(u"macro_POP_UP_Ping", printer_);
  // The depth must be back at 0 once the outermost call returns, or later calls would start closer
  // to the limit.
  EXPECT_EQ(engine_.m_wPopupDepth, 0);
  // Each level clears the message and writes its own, so the text left is that of the deepest
  // level read. Which of the two that is depends on the limit, and the test leaves it open.
  EXPECT_TRUE(Message() == u"One" || Message() == u"Two");
}

}  // namespace
}  // namespace kvtest::rules
