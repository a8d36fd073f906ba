// The callback that reads the user's answer from the print system's reply.
#include "core/async_ui_callback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/debug_output.h"
#include "platform/host/kobject.h"
#include "platform/threads.h"

namespace {

// A reply as the print system lends it: exactly its bytes, so that reading past them
// shows under the address sanitizer.
class Reply final : public IPrintAsyncNotifyDataObject {
 public:
  // A new reply has one reference, owned by the test. A failing status makes AcquireData refuse,
  // whatever bytes are given.
  explicit Reply(std::optional<std::vector<BYTE>> bytes, HRESULT status = S_OK)
      : bytes_(std::move(bytes)), status_(status) {}
  // The size includes the terminator when there is one: an empty terminated text is 2 bytes, not
  // 0. Without it the buffer ends at the last character.
  static Reply* Text(const std::u16string& text, bool terminated = true) {
    std::vector<BYTE> bytes((text.size() + (terminated ? 1 : 0)) * sizeof(char16_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return new Reply(std::move(bytes));
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied first because refs_ is gone once the object has deleted itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE AcquireData(BYTE** data, ULONG* size, PrintAsyncNotificationType** type) override {
    // A refused acquire leaves the out-pointers alone and is not counted, so the caller owes no
    // ReleaseData for it.
    if (FAILED(status_)) return status_;
    *data = bytes_ ? bytes_->data() : nullptr;
    *size = bytes_ ? static_cast<ULONG>(bytes_->size()) : 0;
    *type = &type_;
    // Acquires and releases are counted apart from references, so a test can see whether the
    // callback gave the data back. Lending adds no reference here.
    ++acquired_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReleaseData() override {
    --acquired_;
    return S_OK;
  }
  int acquired() const { return acquired_; }

 private:
  // Private, so that a reply lives on the heap and ends through Release.
  ~Reply() = default;
  ULONG refs_ = 1;
  int acquired_ = 0;
  // No value lends a null pointer with size 0, whereas an empty vector is a present reply of 0
  // bytes.
  std::optional<std::vector<BYTE>> bytes_;
  HRESULT status_;
  GUID type_ = NOTIFICATION_ASYNC_UI_REQUEST;
};

// Only its address matters to the callback.
struct NoChannel final : IPrintAsyncNotifyChannel {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The counts are constants because the fixture owns the channel as a member, and no release may
  // destroy it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SendNotification(IPrintAsyncNotifyDataObject*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE CloseChannel(IPrintAsyncNotifyDataObject*) override { return E_FAIL; }
};

// A timeout of 0 polls the event, so a missing signal fails the test at once instead of hanging
// it.
bool Signalled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// Each test gets a callback whose event exists already. TearDown expects its release to be the
// last one, so a test or a callback method that keeps an extra reference fails there.
class AsyncUICallbackTest : public testing::Test {
 protected:
  void SetUp() override {
    callback_ = new CAsyncUICallback();
    ASSERT_TRUE(callback_->CreateAnswerEvent());
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the callback is still
    // released then.
    if (callback_) {
      EXPECT_EQ(callback_->Release(), 0u);
    }
  }
  CAsyncUICallback* callback_ = nullptr;
  NoChannel channel_;
};

struct ReplyCase {
  const char* name;
  std::u16string text;
  DWORD answer;
};

class AsyncUIReplyTest : public AsyncUICallbackTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(AsyncUIReplyTest, ReadsTheAnswerAndSignals) {
  // Each text goes through both entry points. A fresh callback for each keeps the answer and
  // signal of the first from passing for those of the second.
  for (bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "ChannelClosed" : "OnEventNotify");
    auto* callback = new CAsyncUICallback();
    ASSERT_TRUE(callback->CreateAnswerEvent());
    Reply* reply = Reply::Text(GetParam().text);
    const HRESULT hr = closing ? callback->ChannelClosed(&channel_, reply) : callback->OnEventNotify(&channel_, reply);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(callback->Answer(), GetParam().answer);
    EXPECT_TRUE(Signalled(callback->AnswerEvent()));
    // Zero means that the callback has returned the lent data by the time it answers.
    EXPECT_EQ(reply->acquired(), 0);
    reply->Release();
    callback->Release();
  }
}

// The opening part ends just inside the message box marker, so whatever a row inserts between the
// two halves comes after it, as the callback requires.
const std::u16string kBox = u"<asyncPrintUIResponse><v1><requestClose><messageBoxUI>";
const std::u16string kBoxEnd = u"</messageBoxUI></requestClose></v1></asyncPrintUIResponse>";

// Replies are searched for markers, so some rows are only fragments. After the message box marker,
// button 1 confirms and button 2 does not; after a custom marker, OK confirms. Text with no such
// match still counts as an answer, ASYNCUI_ANSWER_OTHER, and still signals.
INSTANTIATE_TEST_SUITE_P(
    Replies, AsyncUIReplyTest,
    testing::Values(ReplyCase{"MessageBoxOk", kBox + u"<buttonID>1</buttonID>" + kBoxEnd, ASYNCUI_ANSWER_CONFIRMED},
                    ReplyCase{"MessageBoxCancel", kBox + u"<buttonID>2</buttonID>" + kBoxEnd, ASYNCUI_ANSWER_OTHER},
                    // The button must follow the marker.
                    ReplyCase{"ButtonBeforeMarker", u"<buttonID>1</buttonID><messageBoxUI/>", ASYNCUI_ANSWER_OTHER},
                    ReplyCase{"Unknown", u"<asyncPrintUIResponse><v1/></asyncPrintUIResponse>",
                              ASYNCUI_ANSWER_OTHER},
                    ReplyCase{"CustomUiOk", u"<CustomUI><result>OK</result></CustomUI>", ASYNCUI_ANSWER_CONFIRMED},
                    ReplyCase{"CustomUiOther", u"<CustomUI><result>Cancel</result></CustomUI>", ASYNCUI_ANSWER_OTHER},
                    ReplyCase{"OkBeforeCustomUi", u"OK<CustomUI/>", ASYNCUI_ANSWER_OTHER},
                    ReplyCase{"CustomDataOk", u"<CustomData>OK</CustomData>", ASYNCUI_ANSWER_CONFIRMED},
                    // A custom dialog's reply is read as such even when it mentions a message box.
                    ReplyCase{"CustomUiFirst", u"<CustomUI/><messageBoxUI><buttonID>1</buttonID></messageBoxUI>",
                              ASYNCUI_ANSWER_OTHER}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(AsyncUICallbackTest, AReplyWithoutTextSignalsAndLeavesTheAnswer) {
  // Three forms of no text: a null pointer, 0 bytes, and a terminator alone, which is 2 bytes.
  // Unlike unrecognised text, they leave the answer at ASYNCUI_ANSWER_NONE.
  for (Reply* reply : {new Reply(std::nullopt), new Reply(std::vector<BYTE>{}), Reply::Text(u"")}) {
    EXPECT_EQ(callback_->OnEventNotify(&channel_, reply), S_OK);
    EXPECT_EQ(callback_->Answer(), ASYNCUI_ANSWER_NONE);
    EXPECT_TRUE(Signalled(callback_->AnswerEvent()));
    reply->Release();
  }
  // A later reply with text still gives its answer.
  Reply* reply = Reply::Text(u"<messageBoxUI><buttonID>1</buttonID></messageBoxUI>");
  EXPECT_EQ(callback_->OnEventNotify(&channel_, reply), S_OK);
  EXPECT_EQ(callback_->Answer(), ASYNCUI_ANSWER_CONFIRMED);
  reply->Release();
}

TEST_F(AsyncUICallbackTest, AnUnterminatedReplyIsReadWithinItsSize) {
  // The 36 characters fill 72 bytes with no zero after them, so the callback has to take the end
  // from the size. The closing marker is absent as well, which does not prevent the match.
  Reply* reply = Reply::Text(u"<messageBoxUI><buttonID>1</buttonID>", false);
  EXPECT_EQ(callback_->OnEventNotify(&channel_, reply), S_OK);
  EXPECT_EQ(callback_->Answer(), ASYNCUI_ANSWER_CONFIRMED);
  reply->Release();
}

TEST_F(AsyncUICallbackTest, MissingArgumentsAndUnreadableRepliesSignalNothing) {
  // This text would confirm if it were read, so an answer of ASYNCUI_ANSWER_NONE at the end shows
  // that the refused call did not use it.
  Reply* ok = Reply::Text(u"<messageBoxUI><buttonID>1</buttonID></messageBoxUI>");
  Reply* unreadable = new Reply(std::vector<BYTE>{}, E_ACCESSDENIED);
  struct Case {
    const char* name;
    HRESULT hr;
    HRESULT expected;
  };
  // All five calls run while the list is built, in the order written. The loop only compares their
  // stored results, and the event is checked once after it for all of them.
  for (const Case& c : {
           Case{"notify without data", callback_->OnEventNotify(&channel_, nullptr), E_FAIL},
           Case{"close without channel", callback_->ChannelClosed(nullptr, ok), E_FAIL},
           Case{"close without data", callback_->ChannelClosed(&channel_, nullptr), S_OK},
           Case{"notify, acquire fails", callback_->OnEventNotify(&channel_, unreadable), E_ACCESSDENIED},
           Case{"close, acquire fails", callback_->ChannelClosed(&channel_, unreadable), E_ACCESSDENIED},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.hr, c.expected);
  }
  EXPECT_FALSE(Signalled(callback_->AnswerEvent()));
  EXPECT_EQ(callback_->Answer(), ASYNCUI_ANSWER_NONE);
  // The close without a channel took no data, or gave back what it took.
  EXPECT_EQ(ok->acquired(), 0);
  ok->Release();
  unreadable->Release();
}

TEST_F(AsyncUICallbackTest, AFailedSignalIsWrittenToTheDebuggerOutput) {
  // With no event to set, the signal fails, but the answer is already stored and the call still
  // returns S_OK. The debugger text is the sign of the failure.
  auto* callback = new CAsyncUICallback();  // no event created
  // Drains earlier output, so the search below sees only what this call writes.
  kv::host::TakeDebugOutput();
  Reply* reply = Reply::Text(u"<messageBoxUI><buttonID>2</buttonID></messageBoxUI>");
  EXPECT_EQ(callback->OnEventNotify(&channel_, reply), S_OK);
  EXPECT_EQ(callback->Answer(), ASYNCUI_ANSWER_OTHER);
  EXPECT_NE(kv::host::TakeDebugOutput().find("OnEventNotify: SetEvent failed !!!\n"), std::string::npos);
  reply->Release();
  callback->Release();
}

TEST_F(AsyncUICallbackTest, CountsReferencesAndClosesItsEventAtTheLastRelease) {
  // The fixture's own event is already in this count, so the differences below belong to the
  // second callback alone.
  const size_t handles = kv::host::OpenHandleCount();
  auto* callback = new CAsyncUICallback();
  ASSERT_TRUE(callback->CreateAnswerEvent());
  EXPECT_EQ(kv::host::OpenHandleCount(), handles + 1);
  EXPECT_EQ(callback->AddRef(), 2u);
  EXPECT_EQ(callback->Release(), 1u);
  // The event has to outlive the release that leaves one reference and go with this one, which
  // brings the handle count back to its start.
  EXPECT_EQ(callback->Release(), 0u);
  EXPECT_EQ(kv::host::OpenHandleCount(), handles);
}

TEST_F(AsyncUICallbackTest, AnswersItsTwoInterfacesOnly) {
  struct Case {
    const IID* iid;
    HRESULT hr;
  };
  for (const Case& c : {Case{&IID_IUnknown, S_OK}, Case{&IID_IPrintAsyncNotifyCallback, S_OK},
                        Case{&IID_IPrintAsyncNotifyDataObject, E_NOINTERFACE}}) {
    // Starts non-null, so that a null afterwards proves that the refused query cleared it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(callback_->QueryInterface(*c.iid, &out), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(out, static_cast<IPrintAsyncNotifyCallback*>(callback_));
      // A successful query adds a reference, 1 to 2, and the caller has to give it back.
      EXPECT_EQ(callback_->Release(), 1u);
    } else {
      EXPECT_EQ(out, nullptr);
    }
  }
  EXPECT_EQ(callback_->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

// The print system calls through the table: OnEventNotify, then ChannelClosed, after
// the three IUnknown slots.
TEST_F(AsyncUICallbackTest, TableSlotsAreInTheInterfaceOrder) {
  using Notify = HRESULT (*)(void*, IPrintAsyncNotifyChannel*, IPrintAsyncNotifyDataObject*);
  // The conversion comes first so that the table read below is the one belonging to this
  // interface.
  IPrintAsyncNotifyCallback* callback = callback_;
  void** table = *reinterpret_cast<void***>(callback);
  // Only OnEventNotify refuses a missing reply; only ChannelClosed a missing channel.
  EXPECT_EQ(reinterpret_cast<Notify>(table[3])(callback, &channel_, nullptr), E_FAIL);
  // The same arguments gave E_FAIL from slot 3, so swapped slots would fail both checks.
  EXPECT_EQ(reinterpret_cast<Notify>(table[4])(callback, &channel_, nullptr), S_OK);
}

}  // namespace
