// KVEVTLIB: what its dialogs receive, and the answers they give from the script.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "maker/kvevtlib/include/kvevtlib/control.h"
#include "maker/kvevtlib/include/kvevtlib/warning_dialog_info.h"
#include "platform/modules.h"

namespace {

typedef DWORD(WINAPI* PFN_VJobStorageDialog)(LPVOID pRequest);
typedef DWORD(WINAPI* PFN_VDisplayDialog)(LPVOID pRequest, DWORD dwArgument);

std::u16string ModulePath() {
  const std::string path = std::string(KV_BUILD_MODULE_DIR) + "/KVEVTLIB.DLL";
  return std::u16string(path.begin(), path.end());
}

DWORD ReadU32(const BYTE* bytes, size_t offset) {
  return static_cast<DWORD>(bytes[offset]) | static_cast<DWORD>(bytes[offset + 1]) << 8 |
         static_cast<DWORD>(bytes[offset + 2]) << 16 | static_cast<DWORD>(bytes[offset + 3]) << 24;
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

template <typename T>
void CopyText(T& field, const std::u16string& text) {
  std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

class KvEvtLibTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's own reference keeps the module, its script and its log.
    module_ = LoadLibraryW(ModulePath().c_str());
    ASSERT_NE(module_, nullptr);
    show_warning_ = Get<PFN_IShowWarningDialog>("IShowWarningDialog");
    job_storage_ = Get<PFN_VJobStorageDialog>("VJobStorageDialog");
    display_ = Get<PFN_VDisplayDialog>("VDisplayDialog");
    set_answers_ = Get<PFN_KvEvtSetAnswers>("KvEvtSetAnswers");
    take_log_ = Get<PFN_KvEvtTakeLog>("KvEvtTakeLog");
    reset_ = Get<PFN_KvEvtReset>("KvEvtReset");
    ASSERT_TRUE(show_warning_ && job_storage_ && display_ && set_answers_ && take_log_ && reset_);
    reset_();
  }
  void TearDown() override {
    if (reset_) reset_();
    if (module_) FreeLibrary(module_);
  }

  template <typename F>
  F Get(const char* name) {
    return reinterpret_cast<F>(GetProcAddress(module_, name));
  }
  std::vector<KVEVT_CALL> TakeLog() {
    std::vector<KVEVT_CALL> calls(take_log_(nullptr, 0));
    calls.resize(take_log_(calls.data(), static_cast<DWORD>(calls.size())));
    return calls;
  }

  HMODULE module_ = nullptr;
  PFN_IShowWarningDialog show_warning_ = nullptr;
  PFN_VJobStorageDialog job_storage_ = nullptr;
  PFN_VDisplayDialog display_ = nullptr;
  PFN_KvEvtSetAnswers set_answers_ = nullptr;
  PFN_KvEvtTakeLog take_log_ = nullptr;
  PFN_KvEvtReset reset_ = nullptr;
};

TEST_F(KvEvtLibTest, TheWarningDialogReceivesTheDescriptionByValue) {
  WarningDialogInfo info{};
  info.dwShow = 1;
  info.dwTitleId = 0x11223344;
  info.dwIconFlags = 48;
  info.dwKind = WARNING_KIND_MODAL_DIALOG;
  info.dwButtonFlags = 4;
  CopyText(info.szMessage, u"Minimise the margins?\nThe page may be cut.");
  info.szMessage[kWarningMessageChars - 1] = u'Z';  // the last unit travels too
  info.dwHelpId = 0x55667788;
  info.dwCheckBox = 1;
  info.dwDialogId = 0x99AABBCC;
  info.dwButton1Id = 0x0000DDEE;
  info.dwButton2Id = 0xFF000001;
  CopyText(info.szModule, u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\KVDLGLIB.DLL");
  info.szModule[kWarningModuleChars - 1] = u'Y';
  const HANDLE printer = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x123456789ABCull));

  EXPECT_EQ(show_warning_(printer, info), 1u);
  const auto calls = TakeLog();
  ASSERT_EQ(calls.size(), 1u);
  const KVEVT_CALL& call = calls[0];
  EXPECT_EQ(call.dwEntry, static_cast<DWORD>(KVEVT_WARNING_DIALOG));
  EXPECT_EQ(call.hPrinter, printer);
  ASSERT_EQ(call.cbRecord, 2600u);
  EXPECT_EQ(std::memcmp(call.record, &info, sizeof(info)), 0);

  // The record read as raw little-endian bytes at the documented offsets.
  struct Field {
    size_t offset;
    DWORD value;
  };
  for (const Field& f : {Field{0, 1}, Field{4, 0x11223344}, Field{8, 48}, Field{12, 1}, Field{16, 4},
                         Field{2068, 0x55667788}, Field{2072, 1}, Field{2076, 0x99AABBCC}, Field{2080, 0x0000DDEE},
                         Field{2084, 0xFF000001}}) {
    SCOPED_TRACE(f.offset);
    EXPECT_EQ(ReadU32(call.record, f.offset), f.value);
  }
  EXPECT_EQ(ReadText(call.record, 20, 1023), u"Minimise the margins?\nThe page may be cut.");
  EXPECT_EQ(ReadText(call.record, 20 + 2 * 1023, 1), u"Z");
  EXPECT_EQ(ReadText(call.record, 2088, 255), u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\KVDLGLIB.DLL");
  EXPECT_EQ(ReadText(call.record, 2088 + 2 * 255, 1), u"Y");
}

TEST_F(KvEvtLibTest, EachDialogAnswersFromItsOwnScript) {
  const DWORD warning_answers[] = {2, 7};
  set_answers_(KVEVT_WARNING_DIALOG, warning_answers, 2, 6);
  set_answers_(KVEVT_DISPLAY_DIALOG, nullptr, 0, 0);
  WarningDialogInfo info{};
  std::vector<BYTE> display(kKvEvtDisplayRecordBytes);
  std::vector<BYTE> job(kKvEvtJobStorageRecordBytes);

  std::vector<DWORD> answers;
  for (int i = 0; i < 3; ++i) answers.push_back(show_warning_(nullptr, info));
  answers.push_back(display_(display.data(), 0));
  answers.push_back(job_storage_(job.data()));  // unscripted
  EXPECT_EQ(answers, (std::vector<DWORD>{2, 7, 6, 0, 1}));

  const auto calls = TakeLog();
  ASSERT_EQ(calls.size(), 5u);
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].dwAnswer, answers[i]);
  EXPECT_EQ(take_log_(nullptr, 0), 0u) << "taking the log empties it";

  reset_();
  EXPECT_EQ(show_warning_(nullptr, info), 1u);
}

TEST_F(KvEvtLibTest, TheJobDialogsReceiveTheirRequests) {
  std::vector<BYTE> display(kKvEvtDisplayRecordBytes);
  std::vector<BYTE> job(kKvEvtJobStorageRecordBytes);
  for (size_t i = 0; i < display.size(); ++i) display[i] = static_cast<BYTE>(i * 7 + 1);
  for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<BYTE>(i * 13 + 5);

  display_(display.data(), 0);
  job_storage_(job.data());
  display_(nullptr, 3);

  const auto calls = TakeLog();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].dwEntry, static_cast<DWORD>(KVEVT_DISPLAY_DIALOG));
  EXPECT_EQ(calls[0].dwArgument, 0u);
  ASSERT_EQ(calls[0].cbRecord, kKvEvtDisplayRecordBytes);
  EXPECT_EQ(std::memcmp(calls[0].record, display.data(), display.size()), 0);
  EXPECT_EQ(calls[1].dwEntry, static_cast<DWORD>(KVEVT_JOB_STORAGE_DIALOG));
  ASSERT_EQ(calls[1].cbRecord, kKvEvtJobStorageRecordBytes);
  EXPECT_EQ(std::memcmp(calls[1].record, job.data(), job.size()), 0);
  // A missing request is recorded as such.
  EXPECT_EQ(calls[2].cbRecord, 0u);
  EXPECT_EQ(calls[2].dwArgument, 3u);
}

}  // namespace
