// Each kind of pop-up reaches its road: KVEVTLIB's dialogs receive the warning record, a
// message box goes as a request on the printer's notification channel (Windows Vista
// and later) or to the message box of the window system, and the answer comes back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/host/async_channel.h"
#include "platform/host/clock.h"
#include "platform/host/process.h"
#include "platform/host/ui.h"
#include "rules/xml_popup_request.h"
#include "tests/rules/popup_test_support.h"

namespace kvtest::rules {
namespace {

using namespace std::chrono_literals;

DWORD ReadU32(const BYTE* bytes, size_t offset) {
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes[offset + static_cast<size_t>(i)];
  return value;
}

std::u16string ReadText(const BYTE* bytes, size_t offset, size_t max_chars) {
  std::u16string text;
  for (size_t i = 0; i < max_chars; ++i) {
    const char16_t c = static_cast<char16_t>(bytes[offset + 2 * i] | bytes[offset + 2 * i + 1] << 8);
    if (!c) break;
    text += c;
  }
  return text;
}

std::u16string Document(const std::vector<uint8_t>& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

// A pop-up whose message is "One", the Seventeen title and the given elements.
std::string Popup(const std::string& elements) {
  return Macro("macro_POP_UP_Test", "<title>17</title><string_id>1:T</string_id>" + elements);
}

class PopupRoads : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    kv::host::ResetAsyncChannel();
    kv::host::ClearMessageBoxScript();
    kv::host::ClearMessageBoxLog();
  }
  void TearDown() override {
    kv::host::ClearMessageBoxScript();
    kv::host::ClearMessageBoxLog();
    kv::host::SetOsVersion(10, 0, 19045);
    kv::host::UseRealClock();
    kv::host::ResetAsyncChannel();
    PopupTest::TearDown();
  }

  // Runs the macro on a thread of its own, as the sheet's thread would, moving the
  // manual clock through the waits of the channel's request until it returns.
  void RunBlocking(const char16_t* macro) {
    kv::host::UseManualClock();
    std::atomic<bool> done{false};
    std::thread sheet([&] {
      engine_.RunMacro(macro, nullptr, param_);
      done = true;
    });
    while (!done) {
      if (!kv::host::WaitForTimedWaiters(1, 20ms)) continue;
      kv::host::WaitForAsyncReplies();
      kv::host::AdvanceClock(1000);
    }
    sheet.join();
  }
};

TEST_F(PopupRoads, DialogsReceiveTheRecordFromKVEVTLIB) {
  struct Case {
    const char* token;
    DWORD kind;
  } cases[] = {{"MODAL_DLG", WARNING_KIND_MODAL_DIALOG}, {"MODELESS_DLG", WARNING_KIND_MODELESS_DIALOG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    ASSERT_TRUE(Load(Description(
        "", Popup("<message_type>MB_YESNO</message_type><icon>MB_ICONWARNING</icon>"
                  "<checkbox_present>TRUE</checkbox_present><help_id>4310</help_id><dialog_id>301</dialog_id>"
                  "<butt1>5313</butt1><butt2>5314</butt2><showpopup>" +
                  std::string(c.token) + "</showpopup>"))));
    const DWORD answers[] = {7};  // IDNO
    set_answers_(KVEVT_WARNING_DIALOG, answers, 1, 1);
    engine_.RunMacro(u"macro_POP_UP_Test", nullptr, param_);

    const auto calls = TakeDialogs();
    ASSERT_EQ(calls.size(), 1u);
    const KVEVT_CALL& call = calls[0];
    EXPECT_EQ(call.dwEntry, static_cast<DWORD>(KVEVT_WARNING_DIALOG));
    EXPECT_EQ(call.hPrinter, printer_);
    ASSERT_EQ(call.cbRecord, kKvEvtWarningRecordBytes);
    const BYTE* r = call.record;
    EXPECT_EQ(ReadU32(r, 0), 1u);        // show
    EXPECT_EQ(ReadU32(r, 4), 17u);       // title id
    EXPECT_EQ(ReadU32(r, 8), 48u);       // MB_ICONWARNING
    EXPECT_EQ(ReadU32(r, 12), c.kind);
    EXPECT_EQ(ReadU32(r, 16), 4u);       // MB_YESNO
    EXPECT_EQ(ReadText(r, 20, 1024), u"One\t");
    EXPECT_EQ(ReadU32(r, 2068), 4310u);  // help id
    EXPECT_EQ(ReadU32(r, 2072), 1u);     // check box
    EXPECT_EQ(ReadU32(r, 2076), 301u);   // dialog id
    EXPECT_EQ(ReadU32(r, 2080), 5313u);
    EXPECT_EQ(ReadU32(r, 2084), 5314u);
    EXPECT_EQ(ReadText(r, 2088, 256), std::u16string(kDriverDirectory) + u"\\KVDLGLIB.DLL");
    EXPECT_EQ(engine_.m_dwLastPopupAnswer, 7u);
  }
}

// The channel's request: the title and message of the record, its buttons, and the
// user's answer as IDOK or IDCANCEL.
TEST_F(PopupRoads, MessageBoxGoesOnTheChannel) {
  struct Case {
    const char* buttons;
    DWORD flags;
    int pressed;
    DWORD answer;
  } cases[] = {
      {"MB_OKCANCEL", kPopupButtonsOkCancel, 1, kPopupAnswerOk},
      {"MB_OKCANCEL", kPopupButtonsOkCancel, 2, kPopupAnswerCancel},
      {"MB_OK", kPopupButtonsOk, 1, kPopupAnswerOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buttons) + " " + std::to_string(c.pressed));
    kv::host::ResetAsyncChannel();
    kv::host::AsyncChannelScript script;
    script.reply = kv::host::AsyncUIMessageBoxReply(c.pressed);
    kv::host::SetAsyncChannelScript(script);
    ASSERT_TRUE(Load(Description("", Popup(std::string("<message_type>") + c.buttons +
                                           "</message_type><showpopup>MSG_BOX</showpopup>"))));
    engine_.m_dwLastPopupAnswer = 99;
    RunBlocking(u"macro_POP_UP_Test");

    const auto log = kv::host::AsyncChannelLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].name, kPrinterName);
    ASSERT_EQ(log[0].sent.size(), 1u);
    std::u16string expected(kPopupRequestChars + 1, u'\0');
    expected.resize(BuildPopupRequestDocument(u"Seventeen", u"One\t", c.flags, expected.data()));
    // The document with its terminating zero.
    EXPECT_EQ(log[0].sent[0].data.size(), (expected.size() + 1) * sizeof(char16_t));
    EXPECT_EQ(Document(log[0].sent[0].data), expected + u'\0');
    EXPECT_EQ(engine_.m_dwLastPopupAnswer, c.answer);
  }
}

TEST_F(PopupRoads, MessageBoxBeforeWindowsVista) {
  kv::host::SetOsVersion(5, 1, 2600);
  kv::host::QueueMessageBoxAnswer(2);  // IDCANCEL
  ASSERT_TRUE(Load(Description("", Popup("<message_type>MB_OKCANCEL</message_type><icon>MB_ICONINFORMATION</icon>"
                                         "<showpopup>MSG_BOX</showpopup>"))));
  engine_.RunMacro(u"macro_POP_UP_Test", nullptr, param_);
  const auto boxes = kv::host::MessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, GetForegroundWindow());
  EXPECT_EQ(boxes[0].text, u"One\t");
  EXPECT_EQ(boxes[0].caption, u"Seventeen");
  EXPECT_EQ(boxes[0].type, kPopupButtonsOkCancel | kPopupIconInformation);
  EXPECT_EQ(engine_.m_dwLastPopupAnswer, 2u);
  EXPECT_TRUE(kv::host::AsyncChannelLog().empty());
}

// Nothing is shown for another kind or for a record that is no pop-up; the last answer
// stays.
TEST_F(PopupRoads, NothingShownKeepsTheLastAnswer) {
  kv::host::SetOsVersion(5, 1, 2600);
  ASSERT_TRUE(Load(Description("", Popup("<showpopup>SHOW</showpopup>") +
                                       Macro("macro_Plain", "<showpopup>MSG_BOX</showpopup>"))));
  engine_.m_dwLastPopupAnswer = 42;
  engine_.m_WarningInfo.dwKind = 3;  // kept: the token names no kind
  engine_.RunMacro(u"macro_POP_UP_Test", nullptr, param_);
  // A description read while the record is not marked as a pop-up.
  engine_.m_WarningInfo.dwShow = 0;
  ReadDescription(u"macro_Plain");
  EXPECT_EQ(engine_.m_WarningInfo.dwKind, static_cast<DWORD>(WARNING_KIND_MESSAGE_BOX));
  EXPECT_TRUE(kv::host::MessageBoxLog().empty());
  EXPECT_EQ(engine_.m_dwLastPopupAnswer, 42u);
  EXPECT_TRUE(TakeDialogs().empty());
}

// The pop-up flag of a macro run in a case carries to the case's description.
TEST_F(PopupRoads, SampleModelWarnsAboutTransparencies) {
  ASSERT_TRUE(LoadSample());
  Choose("MediaType", "TRANSPARENCY");
  const DWORD answers[] = {1};
  set_answers_(KVEVT_WARNING_DIALOG, answers, 1, 1);
  engine_.RunFeatureMacros(u"MediaType", u"TRANSPARENCY", param_);
  const auto calls = TakeDialogs();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(ReadU32(calls[0].record, 0), 1u);
  EXPECT_EQ(ReadU32(calls[0].record, 4), 6210u);   // its title
  EXPECT_EQ(ReadU32(calls[0].record, 12), static_cast<DWORD>(WARNING_KIND_MODAL_DIALOG));
  EXPECT_EQ(ReadU32(calls[0].record, 16), 4u);     // MB_YESNO
  EXPECT_EQ(ReadU32(calls[0].record, 2076), 301u);
  EXPECT_EQ(Current("InputBin"), "Tray1");
}

class PopupWithoutEventLibrary : public PopupRoads {
 protected:
  void SetUp() override {
    with_event_library_ = false;
    PopupRoads::SetUp();
  }
};

TEST_F(PopupWithoutEventLibrary, DialogShowsNothing) {
  ASSERT_TRUE(Load(Description("", Popup("<showpopup>MODAL_DLG</showpopup>"))));
  engine_.m_dwLastPopupAnswer = 42;
  engine_.RunMacro(u"macro_POP_UP_Test", nullptr, param_);
  EXPECT_EQ(engine_.m_dwLastPopupAnswer, 42u);
}

}  // namespace
}  // namespace kvtest::rules
