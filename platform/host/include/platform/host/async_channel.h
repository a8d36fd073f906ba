// The print system's side of asynchronous notification channels, scripted by tests and
// kvhost: whether "winspool.drv" offers CreatePrintAsyncNotifyChannel at all, how a
// channel answers what is sent on it, and a log of every channel and notification.
//
// "winspool.drv" is a module of the platform (LoadLibraryW by that name or by its path
// in the system directory). A two-way channel answers each notification sent on it
// from the script in force when it was sent:
//   kAnswer       from a thread of the notification system, right after the send;
//   kHold         when the host calls AnswerHeldAsyncNotification (from the host's thread);
//   kNeverAnswer  never; the channel stays open until its client closes or releases it;
//   kFailCreate   opening the channel fails with `failure`;
//   kFailSend     the channel opens, sending fails with `failure`.
// The answer is a notification data object of the same type carrying the reply text
// (UTF-16 with its terminating zero), given to the client's callback by OnEventNotify,
// or by ChannelClosed when the reply closes the channel.
//
// Tests: call ResetAsyncChannel in SetUp and TearDown (the state is process-wide).
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_PRNASNOT)
#error "the host's hands on prnasnot: for host/, tests and the platform modules that import prnasnot"
#endif

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/base.h"
#include "platform/prnasnot.h"

namespace kv::host {

enum class AsyncChannelRoad { kAnswer, kHold, kNeverAnswer, kFailCreate, kFailSend };

// A reply of the message-box request kind: the button the user pressed (IDOK 1,
// IDCANCEL 2, ...).
std::u16string AsyncUIMessageBoxReply(int button_id);

struct AsyncChannelScript {
  AsyncChannelRoad road = AsyncChannelRoad::kAnswer;
  // The reply text; none: a data object without data.
  std::optional<std::u16string> reply = AsyncUIMessageBoxReply(1);
  // What the reply's AcquireData answers; a failure hands out nothing.
  HRESULT reply_status = S_OK;
  // The reply comes through ChannelClosed (the print system closes the channel with it).
  bool reply_on_close = false;
  // After an OnEventNotify reply, the print system also closes the channel, with a
  // ChannelClosed that carries no data.
  bool close_after_reply = false;
  // The result of kFailCreate and kFailSend.
  HRESULT failure = E_FAIL;
};

// The script for channels opened from now on (the default script answers OK at once).
void SetAsyncChannelScript(const AsyncChannelScript& script);
AsyncChannelScript GetAsyncChannelScript();

// Whether "winspool.drv" exports CreatePrintAsyncNotifyChannel (true by default);
// false stands for the systems before Windows Vista, whose module lacks it. Changing it
// re-registers the module, so handles taken before are no longer valid.
void SetAsyncChannelPresent(bool present);
bool AsyncChannelPresent();

struct AsyncNotificationRecord {
  std::vector<uint8_t> data;  // the bytes the data object lent
  GUID type{};                // the type it carried
  DWORD thread_id = 0;        // the sender's thread
  DWORD ticks = 0;            // GetTickCount when it was sent
};

struct AsyncChannelRecord {
  // CreatePrintAsyncNotifyChannel's arguments and result.
  std::u16string name;
  GUID type{};
  PrintAsyncNotifyUserFilter user_filter = kPerUser;
  PrintAsyncNotifyConversationStyle style = kBiDirectional;
  bool had_callback = false;
  HRESULT result = S_OK;
  // Notifications that were sent successfully.
  std::vector<AsyncNotificationRecord> sent;
  // The reply given to the client's callback, when one was.
  bool replied = false;
  DWORD reply_thread_id = 0;
  DWORD reply_ticks = 0;
  HRESULT reply_result = S_OK;  // what the callback answered
  bool closed_by_client = false;  // CloseChannel
  bool released = false;          // the last reference is gone
  bool callback_released = false; // the channel no longer holds the callback
};

// One record per CreatePrintAsyncNotifyChannel call since the last reset, in order,
// once no reply is on its way (WaitForAsyncReplies).
std::vector<AsyncChannelRecord> AsyncChannelLog();

// Blocks until no reply is being given on a thread of the notification system. A reply
// is on its way from the moment a kAnswer notification was sent, so a client that
// waits after sending has been answered (or, for an unreadable reply, will not be)
// when this returns.
void WaitForAsyncReplies();

// kHold: notifications waiting for an answer, oldest first.
size_t HeldAsyncNotifications();
// Blocks, for at most real_limit of real time, until at least n notifications are held.
bool WaitForHeldAsyncNotifications(size_t n, std::chrono::milliseconds real_limit);
// Answers the oldest held notification from the calling thread, as the script of its
// channel says but with this reply. False when none is held or its channel was closed
// or released meanwhile (the notification is dropped all the same).
bool AnswerHeldAsyncNotification(const std::optional<std::u16string>& reply);

// Waits until no reply is being delivered, drops the held notifications, clears the
// log and restores the default script and presence.
void ResetAsyncChannel();

}  // namespace kv::host
