// Asynchronous notification channels on the print system's side: what clients send is
// recorded, and two-way channels answer as the host's script says.
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

#include "platform/host/async_channel.h"
#include "platform/systime.h"
#include "platform/threads.h"
#include "prnasnot_internal.h"

namespace kv::prnasnot {
namespace {

using host::AsyncChannelRecord;
using host::AsyncChannelRoad;
using host::AsyncChannelScript;

class Channel;

// A notification that waits for AnswerHeldAsyncNotification. The reference keeps the channel alive
// even if the client lets go of it in the meantime; whoever takes the entry out of the queue has
// to release it.
struct Held {
  Channel* channel;  // holds a reference
  AsyncChannelScript script;
};

// What the channels and the host's functions share, guarded by mutex. No thread holds this mutex
// and a channel's own at the same time, so the two have no order to respect.
struct State {
  std::mutex mutex;
  // Signalled both when a delivery ends and when a notification is held, so each waiter tests its
  // own condition again after waking.
  std::condition_variable idle;
  AsyncChannelScript script;
  std::vector<AsyncChannelRecord> log;
  unsigned generation = 0;  // a reset starts a new log; older channels no longer write to it
  std::deque<Held> held;
  size_t deliveries = 0;  // replies being given on threads of their own
};

State& Shared() {
  // Never destroyed: reply threads may still finish while the process shuts down.
  static State* state = new State;
  return *state;
}

// The reply: bytes the print system lends to the client's callback.
class ReplyData final : public IPrintAsyncNotifyDataObject {
 public:
  ReplyData(const std::optional<std::u16string>& text, HRESULT status, const GUID& type)
      : status_(status), type_(type) {
    // No text gives a null pointer and size 0. Text is sent with its terminator, so "OK" takes 6
    // bytes and an empty text 2.
    if (text) {
      has_data_ = true;
      bytes_.resize((text->size() + 1) * sizeof(char16_t));
      std::memcpy(bytes_.data(), text->c_str(), bytes_.size());
    }
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintAsyncNotifyDataObject)) {
      *ppv = static_cast<IPrintAsyncNotifyDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // Lends pointers into this object. Each success adds a reference that ReleaseData gives back, so
  // the bytes outlive Reply's own reference if the client holds on to them. A failing status lends
  // nothing and leaves nothing to release.
  HRESULT STDMETHODCALLTYPE AcquireData(BYTE** ppData, ULONG* pSize, PrintAsyncNotificationType** ppType) override {
    if (!ppData || !pSize || !ppType) return E_INVALIDARG;
    if (FAILED(status_)) return status_;
    *ppData = has_data_ ? bytes_.data() : nullptr;
    *pSize = static_cast<ULONG>(bytes_.size());
    *ppType = &type_;
    ++acquired_;
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReleaseData() override {
    // Only what was acquired is given back: an extra call cannot free the object.
    LONG n = acquired_.load();
    // A failed exchange loads the current count into n, so the loop tries again until it has taken
    // one acquisition or none is left.
    while (n > 0 && !acquired_.compare_exchange_weak(n, n - 1)) {
    }
    if (n <= 0) return E_FAIL;
    // This may delete the object, so no member is touched afterwards.
    Release();
    return S_OK;
  }

 private:
  ~ReplyData() = default;
  std::atomic<ULONG> refs_{1};
  std::atomic<LONG> acquired_{0};
  std::vector<BYTE> bytes_;
  bool has_data_ = false;
  HRESULT status_;
  GUID type_;
};

class Channel final : public IPrintAsyncNotifyChannel {
 public:
  Channel(IPrintAsyncNotifyCallback* callback, PrintAsyncNotifyConversationStyle style, const GUID& type,
          const AsyncChannelScript& script, unsigned generation, size_t index)
      : callback_(callback), style_(style), type_(type), script_(script), generation_(generation), index_(index) {
    // This reference is given back by Close, whichever of client, server or last Release gets
    // there first.
    if (callback_) callback_->AddRef();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintAsyncNotifyChannel)) {
      *ppv = static_cast<IPrintAsyncNotifyChannel*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) {
      // An open channel still holds its callback here. After an earlier close the answer is false,
      // and the log entry for the callback is left as that close wrote it.
      const bool had_callback = Close();
      Record([had_callback](AsyncChannelRecord& r) {
        r.released = true;
        if (had_callback) r.callback_released = true;
      });
      delete this;
    }
    return left;
  }

  // Refuses a closed channel, then applies a scripted failure before the data is touched, so a
  // failed send leaves no entry in the log. Otherwise it copies and records the notification, and
  // on two-way channels answers it or queues it.
  HRESULT STDMETHODCALLTYPE SendNotification(IPrintAsyncNotifyDataObject* pData) override {
    if (!pData) return E_INVALIDARG;
    {
      std::lock_guard lock(mutex_);
      if (closed_) return E_FAIL;
    }
    if (script_.road == AsyncChannelRoad::kFailSend) return script_.failure;

    BYTE* data = nullptr;
    ULONG size = 0;
    PrintAsyncNotificationType* type = nullptr;
    HRESULT hr = pData->AcquireData(&data, &size, &type);
    if (FAILED(hr)) return hr;
    host::AsyncNotificationRecord sent;
    // The bytes are only lent until ReleaseData, so they are copied first.
    if (data && size) sent.data.assign(data, data + size);
    if (type) sent.type = *type;
    pData->ReleaseData();
    sent.thread_id = GetCurrentThreadId();
    sent.ticks = GetTickCount();
    // Recorded before any reply is started, so the log has the notification by the time the
    // callback runs.
    Record([&sent](AsyncChannelRecord& r) { r.sent.push_back(sent); });

    if (style_ != kBiDirectional) return S_OK;
    switch (script_.road) {
      case AsyncChannelRoad::kAnswer:
        ReplyOnThread();
        break;
      case AsyncChannelRoad::kHold: {
        // The reference that the queue entry holds.
        AddRef();
        State& s = Shared();
        std::lock_guard lock(s.mutex);
        s.held.push_back({this, script_});
        s.idle.notify_all();
        break;
      }
      default:
        break;
    }
    return S_OK;
  }

  // The test for an open channel and the closing happen under one lock inside Close, so of several
  // callers only one succeeds and the rest get E_FAIL.
  HRESULT STDMETHODCALLTYPE CloseChannel(IPrintAsyncNotifyDataObject* /*pData*/) override {
    bool was_open = false;
    const bool had_callback = Close(&was_open);
    if (!was_open) return E_FAIL;
    Record([had_callback](AsyncChannelRecord& r) {
      r.closed_by_client = true;
      if (had_callback) r.callback_released = true;
    });
    return S_OK;
  }

  // Gives the reply to the client's callback on the calling thread. False when the
  // channel is closed.
  bool Reply(const AsyncChannelScript& script, const std::optional<std::u16string>& text) {
    IPrintAsyncNotifyCallback* callback = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (closed_ || !callback_) return false;
      callback = callback_;
      // Taken under the lock, since another thread may close the channel and drop its reference at
      // any moment after that. The callback then runs with no lock held, so it may send on or
      // close this channel itself.
      callback->AddRef();
    }
    ReplyData* reply = new (std::nothrow) ReplyData(text, script.reply_status, type_);
    if (!reply) {
      callback->Release();
      return false;
    }
    Record([](AsyncChannelRecord& r) {
      r.replied = true;
      r.reply_thread_id = GetCurrentThreadId();
      r.reply_ticks = GetTickCount();
    });
    HRESULT hr;
    if (script.reply_on_close) {
      // Closed before the call, so a client that sends from within ChannelClosed gets E_FAIL.
      CloseByServer();
      hr = callback->ChannelClosed(this, reply);
    } else {
      hr = callback->OnEventNotify(this, reply);
      // The reply goes out on the open channel first and the closing follows as a second call
      // without data. Only the result of OnEventNotify is recorded.
      if (script.close_after_reply) {
        CloseByServer();
        callback->ChannelClosed(this, nullptr);
      }
    }
    Record([hr](AsyncChannelRecord& r) { r.reply_result = hr; });
    reply->Release();
    callback->Release();
    return true;
  }

 private:
  ~Channel() = default;

  template <typename F>
  void Record(F&& change) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (generation_ == s.generation && index_ < s.log.size()) change(s.log[index_]);
  }

  // Marks the channel closed and lets go of the callback; answers whether it held one.
  bool Close(bool* was_open = nullptr) {
    IPrintAsyncNotifyCallback* callback = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (was_open) *was_open = !closed_;
      closed_ = true;
      callback = callback_;
      callback_ = nullptr;
    }
    // Released outside the lock, because the client's code may run here and call back into the
    // channel.
    if (callback) callback->Release();
    return callback != nullptr;
  }
  void CloseByServer() {
    if (Close()) Record([](AsyncChannelRecord& r) { r.callback_released = true; });
  }

  void ReplyOnThread() {
    State& s = Shared();
    {
      std::lock_guard lock(s.mutex);
      // Counted before the thread exists, so a log request made right after SendNotification
      // already waits for this reply.
      ++s.deliveries;
    }
    // Keeps the channel alive for the thread, even if the client releases it at once.
    AddRef();
    AsyncChannelScript script = script_;
    std::thread([this, script] {
      Reply(script, script.reply);
      // Comes before the count goes down: if this is the last reference, the log shows the channel
      // as released before any waiter wakes. The channel may be gone from here on, so the rest
      // uses only the shared state.
      Release();
      State& shared = Shared();
      std::lock_guard lock(shared.mutex);
      --shared.deliveries;
      shared.idle.notify_all();
    }).detach();
  }

  std::atomic<ULONG> refs_{1};
  std::mutex mutex_;  // guards callback_ and closed_
  IPrintAsyncNotifyCallback* callback_;
  bool closed_ = false;
  PrintAsyncNotifyConversationStyle style_;
  GUID type_;
  AsyncChannelScript script_;
  unsigned generation_;
  size_t index_;
};

}  // namespace

HRESULT WINAPI CreateChannel(PCWSTR pszName, PrintAsyncNotificationType* pNotificationType,
                             PrintAsyncNotifyUserFilter eUserFilter,
                             PrintAsyncNotifyConversationStyle eConversationStyle,
                             IPrintAsyncNotifyCallback* pCallback, IPrintAsyncNotifyChannel** ppIAsynchNotification) {
  if (!ppIAsynchNotification) return E_INVALIDARG;
  *ppIAsynchNotification = nullptr;
  if (!pszName || !pNotificationType) return E_INVALIDARG;
  if (eUserFilter != kPerUser && eUserFilter != kAllUsers) return E_INVALIDARG;
  if (eConversationStyle != kBiDirectional && eConversationStyle != kUniDirectional) return E_INVALIDARG;
  // Answers need somewhere to go.
  if (eConversationStyle == kBiDirectional && !pCallback) return E_INVALIDARG;

  State& s = Shared();
  std::unique_lock lock(s.mutex);
  AsyncChannelRecord record;
  record.name = pszName;
  record.type = *pNotificationType;
  record.user_filter = eUserFilter;
  record.style = eConversationStyle;
  record.had_callback = pCallback != nullptr;
  // Each channel keeps the script in force when it was created; a later SetAsyncChannelScript
  // affects new channels only.
  const AsyncChannelScript script = s.script;
  if (script.road == AsyncChannelRoad::kFailCreate) {
    record.result = script.failure;
    // A scripted refusal is logged too, with its result.
    s.log.push_back(std::move(record));
    return script.failure;
  }
  s.log.push_back(std::move(record));
  // Index and generation are read under the same lock as the insertion, so they belong to this
  // very entry.
  const size_t index = s.log.size() - 1;
  const unsigned generation = s.generation;
  lock.unlock();

  Channel* channel = new (std::nothrow)
      Channel(pCallback, eConversationStyle, *pNotificationType, script, generation, index);
  if (!channel) return E_OUTOFMEMORY;
  *ppIAsynchNotification = channel;
  return S_OK;
}

}  // namespace kv::prnasnot

namespace kv::host {

using prnasnot::Shared;

std::u16string AsyncUIMessageBoxReply(int button_id) {
  const std::string number = std::to_string(button_id);
  // The digits are ASCII and can be widened one by one; button 6 gives <buttonID>6</buttonID>.
  return u"<?xml version=\"1.0\" ?><asyncPrintUIResponse><v1><requestClose><messageBoxUI><buttonID>" +
         std::u16string(number.begin(), number.end()) +
         u"</buttonID></messageBoxUI></requestClose></v1></asyncPrintUIResponse>";
}

void SetAsyncChannelScript(const AsyncChannelScript& script) {
  auto& s = Shared();
  std::lock_guard lock(s.mutex);
  s.script = script;
}

AsyncChannelScript GetAsyncChannelScript() {
  auto& s = Shared();
  std::lock_guard lock(s.mutex);
  return s.script;
}

// Returns a copy. It must not be called from a client callback on a reply thread: that delivery
// counts until the callback returns, so the call would wait for itself. Held notifications are not
// waited for.
std::vector<AsyncChannelRecord> AsyncChannelLog() {
  auto& s = Shared();
  std::unique_lock lock(s.mutex);
  // A reply on its way is part of what happened: the log shows it complete.
  s.idle.wait(lock, [&s] { return s.deliveries == 0; });
  return s.log;
}

void WaitForAsyncReplies() {
  auto& s = Shared();
  std::unique_lock lock(s.mutex);
  s.idle.wait(lock, [&s] { return s.deliveries == 0; });
}

size_t HeldAsyncNotifications() {
  auto& s = Shared();
  std::lock_guard lock(s.mutex);
  return s.held.size();
}

// True as soon as at least n are queued, false when real_limit passes first.
bool WaitForHeldAsyncNotifications(size_t n, std::chrono::milliseconds real_limit) {
  auto& s = Shared();
  std::unique_lock lock(s.mutex);
  return s.idle.wait_for(lock, real_limit, [&s, n] { return s.held.size() >= n; });
}

// Answers the oldest held notification on the calling thread. False means that nothing was held or
// that the reply could not be given, for instance because the channel was closed; the entry is
// used up in that case too.
bool AnswerHeldAsyncNotification(const std::optional<std::u16string>& reply) {
  auto& s = Shared();
  std::unique_lock lock(s.mutex);
  if (s.held.empty()) return false;
  prnasnot::Held held = std::move(s.held.front());
  s.held.pop_front();
  // Reply and Release take this mutex again when they record, so it has to be free by then.
  lock.unlock();
  const bool replied = held.channel->Reply(held.script, reply);
  held.channel->Release();
  return replied;
}

void ResetAsyncChannel() {
  auto& s = Shared();
  std::deque<prnasnot::Held> held;
  {
    std::unique_lock lock(s.mutex);
    // Lets running replies finish first, so none of them reaches a client after the reset.
    s.idle.wait(lock, [&s] { return s.deliveries == 0; });
    held.swap(s.held);
    s.log.clear();
    ++s.generation;
    s.script = AsyncChannelScript{};
  }
  // Done after unlocking, since a last Release records under the same mutex. The new generation
  // keeps that record out of the fresh log.
  for (auto& h : held) h.channel->Release();
  SetAsyncChannelPresent(true);
}

}  // namespace kv::host
