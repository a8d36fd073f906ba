// Sending an asynchronous user-interface request and waiting for the user's answer,
// against the platform's scripted print system, on the manual clock.
#include "core/async_ui_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/async_channel.h"
#include "platform/host/clock.h"
#include "platform/host/debug_output.h"
#include "platform/host/kobject.h"
#include "platform/host/modules.h"
#include "platform/modules.h"
#include "platform/systime.h"
#include "platform/threads.h"

namespace {

using namespace std::chrono_literals;
using kv::host::AsyncChannelRoad;
using kv::host::AsyncChannelScript;
constexpr auto kLimit = 10s;  // real time allowed for a thread to reach its wait

const std::u16string kPrinter = u"Kelvane Sample PCL 6";
const std::u16string kDocument =
    u"<?xml version=\"1.0\" ?><asyncPrintUIRequest><v1><requestOpen><messageBoxUI><title>T</title>"
    u"<body>B</body></messageBoxUI></requestOpen></v1></asyncPrintUIRequest>";

std::vector<BYTE> Bytes(const std::u16string& text) {
  std::vector<BYTE> bytes((text.size() + 1) * sizeof(char16_t));
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  return bytes;
}

// SendAsyncUIRequest on a thread of its own, as the sheet's thread would call it.
class Request {
 public:
  explicit Request(std::vector<BYTE> document = Bytes(kDocument)) : document_(std::move(document)) {
    thread_ = std::thread([this] {
      thread_id_ = GetCurrentThreadId();
      result_ = SendAsyncUIRequest(kPrinter.c_str(), u"bidi", document_.empty() ? nullptr : document_.data(),
                                   static_cast<DWORD>(document_.size()));
      ticks_ = GetTickCount();
      done_ = true;
    });
  }
  ~Request() {
    if (thread_.joinable()) thread_.join();
  }

  // Moves the clock on through every wait until the request has returned; never
  // while a reply is on its way, so that the clock does not overtake it.
  BOOL Finish() {
    while (!done_) {
      if (!kv::host::WaitForTimedWaiters(1, 20ms)) continue;
      kv::host::WaitForAsyncReplies();
      kv::host::AdvanceClock(1000);
    }
    return Join();
  }
  // Waits for the request to return without moving the clock.
  BOOL Join() {
    thread_.join();
    return result_;
  }
  DWORD ticks() const { return ticks_; }
  DWORD thread_id() const { return thread_id_; }

 private:
  std::vector<BYTE> document_;
  std::atomic<bool> done_{false};
  BOOL result_ = -1;
  DWORD ticks_ = 0;
  DWORD thread_id_ = 0;
  std::thread thread_;
};

class AsyncUIRequestTest : public testing::Test {
 protected:
  void SetUp() override {
    kv::host::ResetAsyncChannel();
    kv::host::UseManualClock();
    kv::host::TakeDebugOutput();
  }
  void TearDown() override {
    kv::host::UseRealClock();
    kv::host::ResetAsyncChannel();
  }
  static void Script(AsyncChannelRoad road, std::optional<std::u16string> reply = kv::host::AsyncUIMessageBoxReply(1)) {
    AsyncChannelScript script;
    script.road = road;
    script.reply = std::move(reply);
    kv::host::SetAsyncChannelScript(script);
  }
};

TEST_F(AsyncUIRequestTest, SendsTheDocumentOnATwoWayChannelForTheUser) {
  const size_t handles = kv::host::OpenHandleCount();
  Request request;
  EXPECT_TRUE(request.Finish());

  const auto log = kv::host::AsyncChannelLog();
  ASSERT_EQ(log.size(), 1u);
  const auto& channel = log[0];
  EXPECT_EQ(channel.name, kPrinter);
  EXPECT_TRUE(IsEqualGUID(channel.type, NOTIFICATION_ASYNC_UI_REQUEST));
  EXPECT_EQ(channel.user_filter, kPerUser);
  EXPECT_EQ(channel.style, kBiDirectional);
  EXPECT_TRUE(channel.had_callback);
  ASSERT_EQ(channel.sent.size(), 1u);
  EXPECT_EQ(channel.sent[0].data, Bytes(kDocument));
  EXPECT_TRUE(IsEqualGUID(channel.sent[0].type, NOTIFICATION_ASYNC_UI_REQUEST));
  // The answer came on a thread of the notification system.
  ASSERT_TRUE(channel.replied);
  EXPECT_EQ(channel.sent[0].thread_id, request.thread_id());
  EXPECT_NE(channel.reply_thread_id, request.thread_id());
  // Nothing is left behind: the channel, the callback it held and the event are gone.
  EXPECT_TRUE(channel.released);
  EXPECT_TRUE(channel.callback_released);
  EXPECT_EQ(kv::host::OpenHandleCount(), handles);
  const HMODULE spooler = GetModuleHandleW(u"winspool.drv");
  ASSERT_NE(spooler, nullptr);
  EXPECT_EQ(kv::host::ModuleRefCount(spooler), 1);
}

TEST_F(AsyncUIRequestTest, AnEmptyRequestIsSentWithoutData) {
  Request request(std::vector<BYTE>{});
  request.Finish();
  const auto log = kv::host::AsyncChannelLog();
  ASSERT_EQ(log.size(), 1u);
  ASSERT_EQ(log[0].sent.size(), 1u);
  EXPECT_TRUE(log[0].sent[0].data.empty());
}

// Blocks its caller until the answer arrives, however long that takes, and 5000 ms more.
TEST_F(AsyncUIRequestTest, ReturnsFiveSecondsAfterTheAnswer) {
  Script(AsyncChannelRoad::kHold);
  Request request;
  ASSERT_TRUE(kv::host::WaitForHeldAsyncNotifications(1, kLimit));
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  kv::host::AdvanceClock(90000);  // the user takes a while
  ASSERT_TRUE(kv::host::AnswerHeldAsyncNotification(kv::host::AsyncUIMessageBoxReply(1)));

  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  kv::host::AdvanceClock(kAsyncUIAfterAnswerMs - 1);
  EXPECT_EQ(kv::host::TimedWaiterCount(), 1u) << "returned before 5000 ms had passed";
  kv::host::AdvanceClock(1);
  EXPECT_TRUE(request.Join());
  EXPECT_EQ(request.ticks(), 90000u + kAsyncUIAfterAnswerMs);
  EXPECT_EQ(kv::host::AsyncChannelLog()[0].reply_ticks, 90000u);
}

// Without an answer the wait ends at its bound: the request answers 0 at once and
// withdraws itself by closing the channel.
TEST_F(AsyncUIRequestTest, AnAnswerThatNeverComesEndsAtTheBound) {
  struct Case {
    const char* name;
    AsyncChannelScript script;
  };
  AsyncChannelScript never;
  never.road = AsyncChannelRoad::kNeverAnswer;
  AsyncChannelScript unreadable;  // the callback cannot read the reply and signals nothing
  unreadable.reply_status = E_ACCESSDENIED;
  for (const Case& c : {Case{"never answers", never}, Case{"unreadable reply", unreadable}}) {
    SCOPED_TRACE(c.name);
    kv::host::ResetAsyncChannel();
    kv::host::UseManualClock();
    kv::host::SetAsyncChannelScript(c.script);
    Request request;
    ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
    kv::host::AdvanceClock(kAsyncUIAnswerWaitMs - 1);
    EXPECT_EQ(kv::host::TimedWaiterCount(), 1u);
    kv::host::AdvanceClock(1);
    EXPECT_FALSE(request.Join());
    EXPECT_EQ(request.ticks(), kAsyncUIAnswerWaitMs);
    const auto log = kv::host::AsyncChannelLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].closed_by_client);
    EXPECT_TRUE(log[0].released);
    EXPECT_TRUE(log[0].callback_released);
  }
}

struct RoadCase {
  const char* name;
  bool present;
  AsyncChannelScript script;
  BOOL result;
  bool waits;  // for an answer, and 5000 ms after it
};

AsyncChannelScript Road(AsyncChannelRoad road, std::optional<std::u16string> reply = std::nullopt) {
  AsyncChannelScript script;
  script.road = road;
  if (reply) script.reply = reply;
  return script;
}
AsyncChannelScript ReplyText(std::optional<std::u16string> reply, bool on_close = false, bool close_after = false) {
  AsyncChannelScript script;
  script.reply = std::move(reply);
  script.reply_on_close = on_close;
  script.close_after_reply = close_after;
  return script;
}

class AsyncUIRoadTest : public AsyncUIRequestTest, public testing::WithParamInterface<RoadCase> {};

TEST_P(AsyncUIRoadTest, AnswersAsTheUserDid) {
  const RoadCase& c = GetParam();
  kv::host::SetAsyncChannelPresent(c.present);
  kv::host::SetAsyncChannelScript(c.script);
  const size_t handles = kv::host::OpenHandleCount();
  Request request;
  EXPECT_EQ(request.Finish(), c.result);
  if (c.waits) {
    EXPECT_GE(request.ticks(), kAsyncUIAfterAnswerMs);
  } else {
    EXPECT_EQ(request.ticks(), 0u);
  }
  const auto log = kv::host::AsyncChannelLog();
  for (const auto& channel : log) {
    if (SUCCEEDED(channel.result)) {
      EXPECT_TRUE(channel.released);
    }
  }
  EXPECT_EQ(kv::host::OpenHandleCount(), handles);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, AsyncUIRoadTest,
    testing::Values(
        RoadCase{"Ok", true, ReplyText(kv::host::AsyncUIMessageBoxReply(1)), TRUE, true},
        RoadCase{"Cancel", true, ReplyText(kv::host::AsyncUIMessageBoxReply(2)), FALSE, true},
        RoadCase{"NeitherReply", true, ReplyText(u"<asyncPrintUIResponse/>"), FALSE, true},
        RoadCase{"NoReplyText", true, ReplyText(std::nullopt), FALSE, true},
        RoadCase{"OkClosingTheChannel", true, ReplyText(kv::host::AsyncUIMessageBoxReply(1), true), TRUE, true},
        RoadCase{"OkThenClosed", true, ReplyText(kv::host::AsyncUIMessageBoxReply(1), false, true), TRUE, true},
        RoadCase{"CustomUiOk", true, ReplyText(u"<CustomUI>OK</CustomUI>"), TRUE, true},
        // Before Windows Vista the spooler's module has no channel function.
        RoadCase{"NoChannelFunction", false, Road(AsyncChannelRoad::kAnswer), FALSE, false},
        RoadCase{"ChannelDoesNotOpen", true, Road(AsyncChannelRoad::kFailCreate), FALSE, false},
        // No answer will come for a request that was not sent.
        RoadCase{"SendFails", true, Road(AsyncChannelRoad::kFailSend), FALSE, false}),
    [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

TEST_F(AsyncUIRequestTest, AFailedSendIsWrittenToTheDebuggerOutput) {
  Script(AsyncChannelRoad::kFailSend);
  Request request;
  EXPECT_FALSE(request.Finish());
  const auto log = kv::host::AsyncChannelLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].sent.empty());
  EXPECT_NE(kv::host::TakeDebugOutput().find("SendNotification failed"), std::string::npos);
}

TEST_F(AsyncUIRequestTest, WithoutTheChannelFunctionNoChannelIsOpened) {
  kv::host::SetAsyncChannelPresent(false);
  Request request;
  EXPECT_FALSE(request.Finish());
  EXPECT_TRUE(kv::host::AsyncChannelLog().empty());
  // The spooler's module itself is there and was given back.
  const HMODULE spooler = GetModuleHandleW(u"winspool.drv");
  ASSERT_NE(spooler, nullptr);
  EXPECT_EQ(kv::host::ModuleRefCount(spooler), 1);
}

}  // namespace
