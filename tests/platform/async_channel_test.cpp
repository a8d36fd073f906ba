// The print system's side of asynchronous notification channels: the spooler module
// that offers them, and the scripted channel.
#include "platform/host/async_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/modules.h"
#include "platform/prnasnot.h"
#include "platform/threads.h"

namespace {

using namespace std::chrono_literals;
using kv::host::AsyncChannelRoad;

PFN_CreatePrintAsyncNotifyChannel LookUp() {
  HMODULE spooler = GetModuleHandleW(u"winspool.drv");
  return spooler ? reinterpret_cast<PFN_CreatePrintAsyncNotifyChannel>(
                       GetProcAddress(spooler, "CreatePrintAsyncNotifyChannel"))
                 : nullptr;
}

// Counts what the channel gives it.
class Callback final : public IPrintAsyncNotifyCallback {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE OnEventNotify(IPrintAsyncNotifyChannel*, IPrintAsyncNotifyDataObject*) override {
    ++notified;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ChannelClosed(IPrintAsyncNotifyChannel*, IPrintAsyncNotifyDataObject*) override {
    ++closed;
    return S_OK;
  }
  std::atomic<ULONG> refs{1};
  std::atomic<int> notified{0};
  std::atomic<int> closed{0};
};

// A request of a few bytes.
class Data final : public IPrintAsyncNotifyDataObject {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE AcquireData(BYTE** data, ULONG* size, PrintAsyncNotificationType** type) override {
    *data = bytes;
    *size = sizeof(bytes);
    *type = &type_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReleaseData() override { return S_OK; }
  BYTE bytes[4] = {1, 2, 3, 4};

 private:
  GUID type_ = NOTIFICATION_ASYNC_UI_REQUEST;
};

class AsyncChannelTest : public testing::Test {
 protected:
  void SetUp() override { kv::host::ResetAsyncChannel(); }
  void TearDown() override { kv::host::ResetAsyncChannel(); }
  IPrintAsyncNotifyChannel* Open(PrintAsyncNotifyConversationStyle style = kBiDirectional) {
    GUID type = NOTIFICATION_ASYNC_UI_REQUEST;
    IPrintAsyncNotifyChannel* channel = nullptr;
    auto create = LookUp();
    EXPECT_NE(create, nullptr);
    if (create) {
      EXPECT_EQ(create(u"Printer", &type, kPerUser, style, &callback_, &channel), S_OK);
    }
    return channel;
  }
  Callback callback_;
  Data data_;
};

TEST_F(AsyncChannelTest, TheSpoolerModuleOffersTheFunctionUnlessAbsent) {
  const HMODULE by_name = LoadLibraryW(u"winspool.drv");
  const HMODULE by_path = LoadLibraryW(u"C:\\Windows\\System32\\WINSPOOL.DRV");
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(by_path, by_name);
  EXPECT_NE(GetProcAddress(by_name, "CreatePrintAsyncNotifyChannel"), nullptr);
  FreeLibrary(by_path);
  FreeLibrary(by_name);

  // As before Windows Vista: the module is there, the function is not.
  kv::host::SetAsyncChannelPresent(false);
  const HMODULE old = LoadLibraryW(u"winspool.drv");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(GetProcAddress(old, "CreatePrintAsyncNotifyChannel"), nullptr);
  FreeLibrary(old);

  kv::host::SetAsyncChannelPresent(true);
  EXPECT_NE(LookUp(), nullptr);
}

TEST_F(AsyncChannelTest, CreationRefusesMissingArguments) {
  auto create = LookUp();
  ASSERT_NE(create, nullptr);
  GUID type = NOTIFICATION_ASYNC_UI_REQUEST;
  IPrintAsyncNotifyChannel* channel = reinterpret_cast<IPrintAsyncNotifyChannel*>(1);
  struct Case {
    const char* name;
    HRESULT hr;
  };
  for (const Case& c : {
           Case{"no name", create(nullptr, &type, kPerUser, kBiDirectional, &callback_, &channel)},
           Case{"no type", create(u"P", nullptr, kPerUser, kBiDirectional, &callback_, &channel)},
           Case{"two-way without callback", create(u"P", &type, kPerUser, kBiDirectional, nullptr, &channel)},
           Case{"bad filter", create(u"P", &type, static_cast<PrintAsyncNotifyUserFilter>(7), kBiDirectional,
                                     &callback_, &channel)},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.hr, E_INVALIDARG);
  }
  EXPECT_EQ(channel, nullptr);
  EXPECT_EQ(create(u"P", &type, kPerUser, kBiDirectional, &callback_, nullptr), E_INVALIDARG);
  EXPECT_TRUE(kv::host::AsyncChannelLog().empty());
  EXPECT_EQ(callback_.refs, 1u);
}

TEST_F(AsyncChannelTest, AOneWayChannelRecordsAndNeverAnswers) {
  IPrintAsyncNotifyChannel* channel = Open(kUniDirectional);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->SendNotification(&data_), S_OK);
  EXPECT_EQ(channel->Release(), 0u);
  const auto log = kv::host::AsyncChannelLog();
  ASSERT_EQ(log.size(), 1u);
  ASSERT_EQ(log[0].sent.size(), 1u);
  EXPECT_EQ(log[0].sent[0].data, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_FALSE(log[0].replied);
  EXPECT_EQ(callback_.notified, 0);
  EXPECT_EQ(callback_.refs, 1u);
}

TEST_F(AsyncChannelTest, AClosedChannelTakesNothingMoreAndGetsNoAnswer) {
  kv::host::AsyncChannelScript script;
  script.road = AsyncChannelRoad::kHold;
  kv::host::SetAsyncChannelScript(script);
  IPrintAsyncNotifyChannel* channel = Open();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(callback_.refs, 2u);
  EXPECT_EQ(channel->SendNotification(&data_), S_OK);
  EXPECT_EQ(kv::host::HeldAsyncNotifications(), 1u);

  EXPECT_EQ(channel->CloseChannel(nullptr), S_OK);
  EXPECT_EQ(callback_.refs, 1u) << "closing lets go of the callback";
  EXPECT_EQ(channel->CloseChannel(nullptr), E_FAIL);
  EXPECT_EQ(channel->SendNotification(&data_), E_FAIL);
  EXPECT_FALSE(kv::host::AnswerHeldAsyncNotification(kv::host::AsyncUIMessageBoxReply(1)));
  EXPECT_EQ(callback_.notified, 0);
  // The held notification was the last other holder of the channel.
  EXPECT_EQ(channel->Release(), 0u);
  const auto log = kv::host::AsyncChannelLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].closed_by_client);
  EXPECT_TRUE(log[0].released);
  EXPECT_FALSE(log[0].replied);
}

TEST_F(AsyncChannelTest, AHeldNotificationIsAnsweredOnTheHostsThread) {
  kv::host::AsyncChannelScript script;
  script.road = AsyncChannelRoad::kHold;
  script.reply_on_close = true;
  kv::host::SetAsyncChannelScript(script);
  IPrintAsyncNotifyChannel* channel = Open();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->SendNotification(&data_), S_OK);
  EXPECT_TRUE(kv::host::AnswerHeldAsyncNotification(u"reply"));
  // The reply closed the channel: it came through ChannelClosed, and the channel let
  // go of the callback.
  EXPECT_EQ(callback_.closed, 1);
  EXPECT_EQ(callback_.notified, 0);
  EXPECT_EQ(callback_.refs, 1u);
  EXPECT_EQ(channel->SendNotification(&data_), E_FAIL);
  EXPECT_EQ(channel->Release(), 0u);
  EXPECT_EQ(kv::host::AsyncChannelLog()[0].reply_thread_id, GetCurrentThreadId());
}

}  // namespace
